#pragma once

#include <optional>

#include <glm/vec2.hpp>

#include "engine/engine.h"

namespace engine::ui {
class RectTransform;
}

namespace content {

// Keyboard play for the screens' buttons: Tab moves a gold ring to the next button a tap would
// reach now (top to bottom, then left to right; round to the first after the last), and Enter
// taps the ringed one through the same pointer a finger uses, so its sound, its busy flag and
// its dialog all act as for a tap. Enter with no ring shown rings the first button. The ring goes
// as soon as a finger or the mouse presses, and whenever its button is no longer there to tap.
class KeyboardFocus : public engine::Behaviour {
public:
    engine::ui::RectTransform* ring = nullptr;

    // The screen rectangle ringed now (pixels, origin bottom-left), if any.
    std::optional<std::pair<glm::vec2, glm::vec2>> focused() const;

protected:
    void Update() override;

private:
    // Moves to the button after the ringed one, or to the first; false when there is none.
    bool Next();
    // Follows the ringed button where it moved (an animation, a new layout); false when gone.
    bool Follow();
    void Place();

    bool shown_ = false;
    glm::vec2 min_{0}, max_{0};
    bool releaseNext_ = false;  // the tap of Enter lifts in the next frame
    glm::vec2 tapAt_{0};
};

// The ring, on a layer of its own above the dialogs, and its keyboard under `canvasRoot`.
void BuildKeyboardFocus(engine::Transform* canvasRoot);

}  // namespace content
