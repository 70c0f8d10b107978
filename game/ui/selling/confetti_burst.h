#pragma once

#include "engine/engine.h"

namespace game {

// A short burst of the confetti's emitters on this object and below it: they emit for
// `burstSeconds` of game time from the first frame, and the object removes itself once the
// pieces have fallen. Objects below it that start inactive (the pop sound) are switched on in
// the first frame, so that whoever made the confetti can set them up first.
class ConfettiBurst : public engine::Behaviour {
public:
    float burstSeconds = 0.15f;
    float lifeSeconds = 3.0f;

protected:
    void Start() override;

private:
    engine::Routine Run();
};

}  // namespace game
