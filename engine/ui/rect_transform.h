#pragma once

#include <glm/vec2.hpp>

#include "engine/core/transform.h"

namespace engine::ui {

// A rectangle in the UI, placed relative to its parent's rectangle (Unity's convention):
//   - anchorMin and anchorMax are points of the parent's rectangle, (0,0) its bottom-left and
//     (1,1) its top-right corner; equal anchors pin the element to one point, different ones
//     stretch it with the parent;
//   - sizeDelta is the size beyond the distance between the anchors (the plain size when the
//     anchors are equal), in canvas reference units (the 1080 x 1920 layout);
//   - pivot is the point of the element's own rectangle that sits at anchoredPosition, measured
//     from the anchors' reference point; scaling and the animator's zoom are about the pivot.
// Create UI objects with GameObject::CreateWith<RectTransform>(name, parent). The UI layout (in
// the UI phase of the frame, or whenever the UI is queried) writes the result into
// localPosition and into the rectangles below; rotation is not used by the UI.
class RectTransform : public Transform {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0};
    glm::vec2 sizeDelta{100, 100};

    // Fills the parent: anchors at its corners, no margins.
    void Stretch();
    // Pins the element to one point of the parent with the pivot there, at `position` from it.
    void Pin(glm::vec2 anchor, glm::vec2 size, glm::vec2 position = glm::vec2(0));

    // From the last layout: the rectangle in its own units relative to the pivot (min corner and
    // size), and in screen pixels (origin bottom-left, y up).
    glm::vec2 rectMin() const { return rectMin_; }
    glm::vec2 rectSize() const { return rectSize_; }
    glm::vec2 screenMin() const { return screenMin_; }
    glm::vec2 screenMax() const { return screenMax_; }
    glm::vec2 screenCenter() const { return (screenMin_ + screenMax_) * 0.5f; }

private:
    friend class UiLayout;
    glm::vec2 rectMin_{0};
    glm::vec2 rectSize_{0};
    glm::vec2 screenMin_{0};
    glm::vec2 screenMax_{0};
};

}  // namespace engine::ui
