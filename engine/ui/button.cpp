/*
 * Turns a button's state into clicks and into a tint on one graphic, which Awake looks up on the
 * button's own object when none was set.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

void Button::Awake() {
    if (!targetGraphic) {
        targetGraphic = gameObject()->GetComponent<Graphic>();
    }
}

void Button::OnDisable() {
    // Dropping the press along with the tint keeps a re-enabled button from starting out pressed.
    pressed_ = false;
    if (Graphic* graphic = targetGraphic.get()) {
        graphic->SetTint(glm::vec4(1));
    }
}

void Button::Click() {
    if (interactable && isActiveAndEnabled()) {
        onClick.Invoke();
    }
}

void Button::ApplyTint() {
    Graphic* graphic = targetGraphic.get();
    if (!graphic) {
        return;
    }
    if (!interactable) {
        graphic->SetTint(colors.disabledColor);
    } else if (pressed_) {
        graphic->SetTint(colors.pressedColor);
    } else {
        graphic->SetTint(colors.normalColor);
    }
}

}  // namespace engine::ui
