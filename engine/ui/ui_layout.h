#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace engine::ui {

class Canvas;

// One laid-out UI object: its screen rectangle and what it draws with.
struct UiElement {
    Ref<GameObject> object;
    glm::vec2 min{0};  // screen pixels
    glm::vec2 max{0};
    float scale = 1;          // screen pixels per reference unit, vertically
    glm::vec4 groupColor{1};  // the animators' colours above it, itself included
};

// Lays out every active UI object below the root canvases, top-down: canvas rectangles from the
// screen, each element from its parent's rectangle, layout groups before their children,
// animator poses on top. Objects with a plain Transform inside a canvas (the roots of templates)
// cover their parent's rectangle, moved by their local position. The result lists the elements
// in drawing order, back to front: canvas layers by sorting order (ties in the order the
// canvases were found), and within one the hierarchy depth first, parents before children and
// siblings in order. Running it again gives the same result until something changes.
class UiLayout {
public:
    void Run(glm::vec2 screenSize);
    const std::vector<UiElement>& elements() const { return elements_; }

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

    void VisitChildren(Transform* parent, const Frame& frame, size_t layer);
    void Visit(Transform* node, const Frame& frame, size_t layer);
    size_t LayerFor(GameObject* object, size_t current);
    static void Record(Transform* node, const Frame& frame, std::vector<UiElement>& out);

    std::vector<Layer> layers_;
    std::vector<UiElement> elements_;
};

}  // namespace engine::ui
