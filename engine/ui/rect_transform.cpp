/*
 * Presets that write a rectangle's layout inputs in one go; Stretch leaves the pivot alone, while
 * Pin sets it to the anchor.
 */
#include "engine/ui/rect_transform.h"

namespace engine::ui {

void RectTransform::Stretch() {
    anchorMin = glm::vec2(0);
    anchorMax = glm::vec2(1);
    anchoredPosition = glm::vec2(0);
    sizeDelta = glm::vec2(0);
}

void RectTransform::Pin(glm::vec2 anchor, glm::vec2 size, glm::vec2 position) {
    anchorMin = anchorMax = pivot = anchor;
    sizeDelta = size;
    anchoredPosition = position;
}

}  // namespace engine::ui
