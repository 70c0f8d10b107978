#include "engine/ui/ui_layout.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/animator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"

namespace engine::ui {

namespace {
// Where a child's pivot sits in its parent's units, and its own rectangle about that pivot.
struct Placed {
    glm::vec2 pivotPosition;
    glm::vec2 rectMin;
    glm::vec2 rectSize;
};

Placed PlaceRect(const RectTransform& child, glm::vec2 parentMin, glm::vec2 parentSize) {
    const glm::vec2 anchorLow = parentMin + child.anchorMin * parentSize;
    const glm::vec2 anchorHigh = parentMin + child.anchorMax * parentSize;
    const glm::vec2 size = glm::max(anchorHigh - anchorLow + child.sizeDelta, glm::vec2(0));
    const glm::vec2 pivotPosition =
        anchorLow + (anchorHigh - anchorLow) * child.pivot + child.anchoredPosition;
    return {pivotPosition, -child.pivot * size, size};
}

// A plain transform spans its parent's rectangle, shifted by its local position.
Placed PlacePlain(const Transform& child, glm::vec2 parentMin, glm::vec2 parentSize) {
    return {glm::vec2(child.localPosition()), parentMin, parentSize};
}
}  // namespace

void UiLayout::Run(glm::vec2 screenSize) {
    layers_.clear();
    elements_.clear();
    for (Canvas* canvas : FindObjectsOfType<Canvas>()) {
        if (!canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) {
            continue;
        }
        layers_.push_back({canvas->sortingOrder, {}});
        const float scale = canvas->ScaleFor(screenSize);
        auto* rect = dynamic_cast<RectTransform*>(canvas->transform());
        const glm::vec2 pivot = rect ? rect->pivot : glm::vec2(0.5f);
        Frame frame;
        frame.scale = glm::vec2(scale);
        frame.rectSize = screenSize / scale;
        frame.rectMin = -pivot * frame.rectSize;
        frame.origin = pivot * screenSize;
        Record(canvas->transform(), frame, layers_.back().elements);
        VisitChildren(canvas->transform(), frame, layers_.size() - 1);
    }
    std::stable_sort(layers_.begin(), layers_.end(), [](const Layer& a, const Layer& b) {
        return a.sortingOrder < b.sortingOrder;
    });
    for (Layer& layer : layers_) {
        elements_.insert(elements_.end(), layer.elements.begin(), layer.elements.end());
    }
}

void UiLayout::VisitChildren(Transform* parent, const Frame& frame, size_t layer) {
    if (auto* group = parent->gameObject()->GetComponent<LayoutGroup>()) {
        if (group->isActiveAndEnabled()) {
            group->Arrange(frame.rectMin, frame.rectSize);
        }
    }
    for (int i = 0; i < parent->childCount(); ++i) {
        Transform* child = parent->GetChild(i);
        if (child->gameObject()->activeSelf()) {
            Visit(child, frame, layer);
        }
    }
}

void UiLayout::Visit(Transform* node, const Frame& parent, size_t layer) {
    GameObject* object = node->gameObject();
    if (auto* slider = object->GetComponent<Slider>()) {
        slider->RefreshVisuals();
    }
    auto* rect = dynamic_cast<RectTransform*>(node);
    const Placed placed = rect ? PlaceRect(*rect, parent.rectMin, parent.rectSize)
                               : PlacePlain(*node, parent.rectMin, parent.rectSize);
    if (rect) {
        rect->SetLocalPosition(glm::vec3(placed.pivotPosition, rect->localPosition().z));
    }

    UiPose pose;
    if (auto* animator = object->GetComponent<Animator>()) {
        if (animator->isActiveAndEnabled()) {
            pose = animator->pose();
        }
    }
    const glm::vec2 pivotPosition = placed.pivotPosition + pose.offset;
    Frame frame;
    frame.origin = parent.origin + parent.scale * pivotPosition;
    frame.scale = parent.scale * glm::vec2(node->localScale()) * pose.scale;
    frame.rectMin = placed.rectMin;
    frame.rectSize = placed.rectSize;
    frame.groupColor = parent.groupColor * pose.color;

    const size_t own = LayerFor(object, layer);
    Record(node, frame, layers_[own].elements);
    VisitChildren(node, frame, own);
}

size_t UiLayout::LayerFor(GameObject* object, size_t current) {
    auto* canvas = object->GetComponent<Canvas>();
    if (!canvas || !canvas->isActiveAndEnabled() || !canvas->overrideSorting) {
        return current;
    }
    layers_.push_back({canvas->sortingOrder, {}});
    return layers_.size() - 1;
}

void UiLayout::Record(Transform* node, const Frame& frame, std::vector<UiElement>& out) {
    const glm::vec2 a = frame.origin + frame.scale * frame.rectMin;
    const glm::vec2 b = frame.origin + frame.scale * (frame.rectMin + frame.rectSize);
    UiElement element;
    element.object = node->gameObject();
    element.min = glm::min(a, b);
    element.max = glm::max(a, b);
    element.scale = std::abs(frame.scale.y);
    element.groupColor = frame.groupColor;
    if (auto* rect = dynamic_cast<RectTransform*>(node)) {
        rect->rectMin_ = frame.rectMin;
        rect->rectSize_ = frame.rectSize;
        rect->screenMin_ = element.min;
        rect->screenMax_ = element.max;
    }
    out.push_back(std::move(element));
}

}  // namespace engine::ui
