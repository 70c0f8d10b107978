/*
 * Works out how a canvas scales to the screen and keeps it listed with the UI system from Awake
 * until OnDestroy.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent()) {
        if (t->gameObject()->GetComponent<Canvas>()) {
            return false;
        }
    }
    return true;
}

float Canvas::ScaleFor(glm::vec2 screenSize) const {
    // At least 1 keeps both logarithms finite.
    const glm::vec2 size = glm::max(screenSize, glm::vec2(1));
    const glm::vec2 reference = glm::max(referenceResolution, glm::vec2(1));
    const float logWidth = std::log(size.x / reference.x);
    const float logHeight = std::log(size.y / reference.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Interpolating logarithms blends the two ratios by multiplication: at match 0.5, ratios 2 and
    // 0.5 give exp(0) = 1, where a plain average would give 1.25.
    return std::exp(logWidth + (logHeight - logWidth) * match);
}

void Canvas::Awake() {
    // The UI phase only runs once something asks for the UI system.
    engine().Service<UiSystem>().AddCanvas(this);
}

void Canvas::OnDestroy() {
    if (UiSystem* system = engine().FindService<UiSystem>()) {
        system->RemoveCanvas(this);
    }
}

}  // namespace engine::ui
