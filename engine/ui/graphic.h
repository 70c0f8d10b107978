#pragma once

#include <glm/vec4.hpp>

#include "engine/render/ui_draw_list.h"
#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

class RectTransform;

// Where the layout put an element this frame, handed to a graphic when it draws.
struct Placement {
    glm::vec2 min{0};  // screen pixels, bottom-left corner
    glm::vec2 max{0};  // top-right corner
    float scale = 1;   // screen pixels per reference unit (canvas scale times element scales)
    glm::vec4 groupColor{1};  // what the animators above it multiply in (alpha and colour)
};

// Something the UI draws inside its object's rectangle: an image or a text. Drawn only while
// enabled and active; it takes pointer input (blocks what is below it and hands taps to the
// nearest button, slider or tap receiver on it or above it) only while raycastTarget is set.
class Graphic : public UiBehaviour {
public:
    Role uiRole() const final { return Role::Graphic; }

    glm::vec4 color{1};
    bool raycastTarget = true;

    RectTransform* rectTransform() const;

    // The colour multiplier a button's tint puts on its target graphic; 1 otherwise.
    glm::vec4 tint() const { return tint_; }
    void SetTint(glm::vec4 value) { tint_ = value; }

    // Fills `item` for this frame; false when there is nothing to draw.
    virtual bool MakeDrawItem(const Placement& placement, UiDrawItem& item) const = 0;

private:
    glm::vec4 tint_{1};
};

}  // namespace engine::ui
