#pragma once

#include <glm/vec2.hpp>

#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

// The root of a UI. A canvas with no canvas above it covers the whole screen and scales the
// reference layout (1080 x 1920, portrait) to it, matching width and height half and half:
//   scale = exp(lerp(ln(screen width / 1080), ln(screen height / 1920), matchWidthOrHeight))
// so its rectangle is the screen divided by that scale, in reference units. A canvas inside
// another one is laid out like any element; with overrideSorting it draws (and takes taps) in its
// own layer at sortingOrder, above every layer with a lower order whatever the hierarchy says.
// Objects outside every canvas are not part of the UI.
class Canvas : public UiBehaviour {
public:
    Role uiRole() const final { return Role::Canvas; }

    glm::vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;
    bool overrideSorting = false;

    bool isRootCanvas() const;
    // Screen pixels per reference unit for a screen of this size.
    float ScaleFor(glm::vec2 screenSize) const;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine::ui
