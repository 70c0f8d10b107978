#pragma once

#include "engine/engine.h"

namespace game {

// Mirrors its UI element across the parent's vertical middle while the left-handed option is on,
// so that a control laid out for a right thumb sits where a left thumb finds it: the x of the
// anchors and of the pivot become 1 - x (the two anchors trade places) and the x of the
// anchored position changes sign. The element's contents keep their own layout. The flip is its
// own inverse, so switching the option off puts the element back as designed.
class LeftHandedMirror : public engine::Behaviour {
public:
    // Whether the element stands mirrored now.
    bool mirrored() const { return mirrored_; }

protected:
    void Awake() override;

private:
    void OnOptionsChanged();
    void Flip();

    bool mirrored_ = false;
    engine::Subscription subscription_;
};

}  // namespace game
