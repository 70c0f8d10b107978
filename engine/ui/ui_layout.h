#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace engine::ui {

class Animator;
class Button;
class Canvas;
class Graphic;
class RectTransform;

// One laid-out UI object: its screen rectangle and what it draws with.
struct UiElement {
    Ref<GameObject> object;
    glm::vec2 min{0};  // screen pixels
    glm::vec2 max{0};
    float scale = 1;          // screen pixels per reference unit, vertically
    glm::vec4 groupColor{1};  // the animators' colours above it, itself included
    // Its graphics, in component order: UiLayout::graphics()[graphicsBegin, graphicsEnd).
    size_t graphicsBegin = 0;
    size_t graphicsEnd = 0;
};

// Lays out every active UI object below the root canvases, top-down: canvas rectangles from the
// screen, each element from its parent's rectangle, layout groups before their children,
// animator poses on top. Objects with a plain Transform inside a canvas (the roots of templates)
// cover their parent's rectangle, moved by their local position. The result lists the elements
// in drawing order, back to front: canvas layers by sorting order (ties in the order the
// canvases were made), and within one the hierarchy depth first, parents before children and
// siblings in order. Running it again gives the same result until something changes. What it
// lists stays valid until the end of the frame (destroyed objects go then).
class UiLayout {
public:
    void Run(const std::vector<Canvas*>& canvases, glm::vec2 screenSize);

    const std::vector<UiElement>& elements() const { return elements_; }
    const std::vector<Graphic*>& graphics() const { return graphics_; }
    // The live animators and buttons met on the way, in drawing order. Like the graphics, the
    // buttons are raw pointers for use right after the run; the animators outlive the frame.
    const std::vector<Ref<Animator>>& animators() const { return animators_; }
    const std::vector<Button*>& buttons() const { return buttons_; }

private:
    struct Frame {
        glm::vec2 origin{0};  // screen pixels of the element's pivot
        glm::vec2 scale{1};   // screen pixels per own unit
        glm::vec2 rectMin{0};
        glm::vec2 rectSize{0};
        glm::vec4 groupColor{1};
    };
    struct Layer {
        int sortingOrder = 0;
        std::vector<UiElement> elements;
    };
    struct Parts;

    void LayOutCanvas(Canvas* canvas, glm::vec2 screenSize);
    void Visit(Transform* node, const Frame& parent, size_t layer);
    void VisitChildren(Transform* node, const Parts& parts, const Frame& frame, size_t layer);
    Parts Classify(GameObject* object);
    void Record(Transform* node, RectTransform* rect, const Frame& frame, const Parts& parts,
                size_t layer);

    std::vector<Layer> layers_;
    std::vector<UiElement> elements_;
    std::vector<Graphic*> graphics_;
    std::vector<Ref<Animator>> animators_;
    std::vector<Button*> buttons_;
};

}  // namespace engine::ui
