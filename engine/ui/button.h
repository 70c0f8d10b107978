#pragma once

#include <glm/vec4.hpp>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

class Graphic;

// A tappable control. A click is a press and a release over the same button (see UiSystem for
// the frame it runs in); onClick then calls its handlers in order of adding, unless the button is
// not interactable or not enabled. Its target graphic (the graphic on its own object unless set)
// takes the colours below as a tint, multiplied with the graphic's own colour, in the UI phase.
class Button : public UiBehaviour {
public:
    Role uiRole() const final { return Role::Button; }

    struct ColorBlock {
        glm::vec4 normalColor{1, 1, 1, 1};
        glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1};
        glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    };

    bool interactable = true;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;
    Event<> onClick;

    // True while the pointer that went down on this button is held over it.
    bool isPressed() const { return pressed_; }

    // Called by the event system.
    void SetPressed(bool pressed) { pressed_ = pressed; }
    void Click();
    void ApplyTint();

protected:
    void Awake() override;
    void OnDisable() override;

private:
    bool pressed_ = false;
};

}  // namespace engine::ui
