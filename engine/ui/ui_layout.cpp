/*
 * Turns the tree of UI objects into a flat list of screen rectangles, back to front. Run empties
 * the previous results and hands the live root canvases to LayOutCanvas; from there Visit and
 * VisitChildren call each other down the tree, passing on a Frame with the pivot, scale, rectangle
 * and colour that children build on. Classify has to run on a node before its children are
 * visited, because it appends to the shared graphics list and the node's element keeps an index
 * range into it. Record stores the outcome both in the current layer and in the RectTransform. At
 * the end Run sorts the layers and joins them.
 */
#include "engine/ui/ui_layout.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"

namespace engine::ui {

// The toolkit's live components on one object, found with one pass over its components.
struct UiLayout::Parts {
    // The first live animator and the first live group on the object are kept, but the last live
    // canvas. Disabled ones count as absent and leave null.
    Animator* animator = nullptr;
    Canvas* canvas = nullptr;
    LayoutGroup* group = nullptr;
    size_t graphicsBegin = 0;
    size_t graphicsEnd = 0;
};

namespace {
// Where a child's pivot sits in its parent's units, and its own rectangle about that pivot.
struct Placed {
    glm::vec2 pivotPosition;
    glm::vec2 rectMin;
    glm::vec2 rectSize;
};

// Works in the parent's units. With both anchors on one point their span is zero and sizeDelta is
// the size itself. With anchors apart it is added to the span: anchors at x 0 and 1 in a parent
// 1080 wide and a sizeDelta of -40 give a width of 1040.
Placed PlaceRect(const RectTransform& child, glm::vec2 parentMin, glm::vec2 parentSize) {
    const glm::vec2 anchorLow = parentMin + child.anchorMin * parentSize;
    const glm::vec2 anchorHigh = parentMin + child.anchorMax * parentSize;
    // A negative sizeDelta larger than the anchors' span would turn the rectangle inside out, so
    // the size stops at zero.
    const glm::vec2 size = glm::max(anchorHigh - anchorLow + child.sizeDelta, glm::vec2(0));
    // The pivot sits between the anchors by its own share. With a parent from -540 to 540, anchors
    // at 0 and 1 and a pivot of 0.5, that is -540 + 1080 * 0.5 = 0, plus the anchored position.
    const glm::vec2 pivotPosition =
        anchorLow + (anchorHigh - anchorLow) * child.pivot + child.anchoredPosition;
    // The rectangle is kept relative to the pivot, which makes a scale applied later work about
    // the pivot.
    return {pivotPosition, -child.pivot * size, size};
}

// A plain transform spans its parent's rectangle, shifted by its local position.
Placed PlacePlain(const Transform& child, glm::vec2 parentMin, glm::vec2 parentSize) {
    return {glm::vec2(child.localPosition()), parentMin, parentSize};
}
}  // namespace

void UiLayout::Run(const std::vector<Canvas*>& canvases, glm::vec2 screenSize) {
    layers_.clear();
    elements_.clear();
    graphics_.clear();
    animators_.clear();
    buttons_.clear();
    for (Canvas* canvas : canvases) {
        // Nested canvases are passed over here, as Visit reaches them from their root.
        if (canvas->isActiveAndEnabled() && canvas->isRootCanvas()) {
            LayOutCanvas(canvas, screenSize);
        }
    }
    // The sort must be stable: layers with equal sorting order keep the order in which they were
    // opened.
    std::stable_sort(layers_.begin(), layers_.end(), [](const Layer& a, const Layer& b) {
        return a.sortingOrder < b.sortingOrder;
    });
    // Only the elements change places. graphics_ stays in the order of the visit, so the index
    // ranges in the elements remain valid.
    for (Layer& layer : layers_) {
        std::move(layer.elements.begin(), layer.elements.end(), std::back_inserter(elements_));
    }
}

void UiLayout::LayOutCanvas(Canvas* canvas, glm::vec2 screenSize) {
    layers_.push_back({canvas->sortingOrder, {}});
    const float scale = canvas->ScaleFor(screenSize);
    auto* rect = dynamic_cast<RectTransform*>(canvas->transform());
    // A canvas on a plain transform is treated as if its pivot were in the middle.
    const glm::vec2 pivot = rect ? rect->pivot : glm::vec2(0.5f);
    Frame frame;
    frame.scale = glm::vec2(scale);
    // The rectangle is in reference units: a screen of 540 by 960 at scale 0.5 gives 1080 by 1920.
    // Whatever the pivot, origin and rectMin cancel out, so the canvas covers the screen from 0 to
    // screenSize.
    frame.rectSize = screenSize / scale;
    frame.rectMin = -pivot * frame.rectSize;
    frame.origin = pivot * screenSize;
    const Parts parts = Classify(canvas->gameObject());
    // Layers are passed on by index, not by reference, because a nested canvas may add one and so
    // move the vector's contents.
    Record(canvas->transform(), rect, frame, parts, layers_.size() - 1);
    VisitChildren(canvas->transform(), parts, frame, layers_.size() - 1);
}

// More than a lookup: it appends to graphics_, animators_ and buttons_ and refreshes sliders, so
// it may run only once per object in a run.
UiLayout::Parts UiLayout::Classify(GameObject* object) {
    Parts parts;
    parts.graphicsBegin = graphics_.size();
    const Component* transform = object->transform();
    for (const auto& component : object->components()) {
        if (component.get() == transform) {
            continue;
        }
        auto* ui = dynamic_cast<UiBehaviour*>(component.get());
        if (!ui || !ui->isActiveAndEnabled()) {
            continue;
        }
        switch (ui->uiRole()) {
            case UiBehaviour::Role::Graphic:
                // The static casts here rely on uiRole() matching the component's real class.
                graphics_.push_back(static_cast<Graphic*>(ui));
                break;
            case UiBehaviour::Role::Animator:
                // Only the first animator poses the object, but each live one is listed.
                parts.animator = parts.animator ? parts.animator : static_cast<Animator*>(ui);
                animators_.emplace_back(static_cast<Animator*>(ui));
                break;
            case UiBehaviour::Role::Button:
                buttons_.push_back(static_cast<Button*>(ui));
                break;
            case UiBehaviour::Role::Slider:
                // Done before the slider's children are visited, so anything it changes on them
                // counts in this same run.
                static_cast<Slider*>(ui)->RefreshVisuals();
                break;
            case UiBehaviour::Role::Canvas:
                parts.canvas = static_cast<Canvas*>(ui);
                break;
            case UiBehaviour::Role::LayoutGroup:
                parts.group = parts.group ? parts.group : static_cast<LayoutGroup*>(ui);
                break;
            case UiBehaviour::Role::TapReceiver:
                break;
        }
    }
    parts.graphicsEnd = graphics_.size();
    return parts;
}

void UiLayout::VisitChildren(Transform* node, const Parts& parts, const Frame& frame,
                             size_t layer) {
    // The group must arrange first, since the children's placement is computed from their
    // transforms right after.
    if (parts.group) {
        parts.group->Arrange(frame.rectMin, frame.rectSize);
    }
    for (int i = 0; i < node->childCount(); ++i) {
        Transform* child = node->GetChild(i);
        // activeSelf is enough, because nothing below an inactive object is ever visited.
        if (child->gameObject()->activeSelf()) {
            Visit(child, frame, layer);
        }
    }
}

void UiLayout::Visit(Transform* node, const Frame& parent, size_t layer) {
    const Parts parts = Classify(node->gameObject());
    auto* rect = dynamic_cast<RectTransform*>(node);
    const Placed placed = rect ? PlaceRect(*rect, parent.rectMin, parent.rectSize)
                               : PlacePlain(*node, parent.rectMin, parent.rectSize);
    if (rect) {
        // The position is written back without the animator's pose, and z is kept. The pose goes
        // only into the frame, so it does not build up from run to run.
        rect->SetLocalPosition(glm::vec3(placed.pivotPosition, rect->localPosition().z));
    }
    const UiPose pose = parts.animator ? parts.animator->pose() : UiPose{};
    const glm::vec2 pivotPosition = placed.pivotPosition + pose.offset;
    Frame frame;
    // The pivot position is in the parent's units, hence the parent's scale; the node's own scale
    // applies only to its rectangle and to what lies below.
    frame.origin = parent.origin + parent.scale * pivotPosition;
    frame.scale = parent.scale * glm::vec2(node->localScale()) * pose.scale;
    frame.rectMin = placed.rectMin;
    frame.rectSize = placed.rectSize;
    // Colours multiply down the tree: a pose with alpha 0.5 inside another with 0.5 shows at 0.25.
    frame.groupColor = parent.groupColor * pose.color;

    size_t own = layer;
    // A canvas with its own sorting opens a new layer for itself and what lies below it, so the
    // sort can move that subtree in front of or behind the rest.
    if (parts.canvas && parts.canvas->overrideSorting) {
        layers_.push_back({parts.canvas->sortingOrder, {}});
        own = layers_.size() - 1;
    }
    if (parts.animator && parts.animator->posesChildrenOnly) {
        // Faded out, it covers nothing: a window closing or not yet open lets taps through.
        Frame still = frame;
        // The object's own rectangle leaves out the pose's offset and scale, while its children
        // still get the posed frame below.
        still.origin = parent.origin + parent.scale * placed.pivotPosition;
        still.scale = parent.scale * glm::vec2(node->localScale());
        if (frame.groupColor.a <= 0) {
            // Zero scale shrinks the rectangle to a point at the pivot.
            still.scale = glm::vec2(0);
        }
        Record(node, rect, still, parts, own);
    } else {
        Record(node, rect, frame, parts, own);
    }
    VisitChildren(node, parts, frame, own);
}

void UiLayout::Record(Transform* node, RectTransform* rect, const Frame& frame, const Parts& parts,
                      size_t layer) {
    const glm::vec2 a = frame.origin + frame.scale * frame.rectMin;
    const glm::vec2 b = frame.origin + frame.scale * (frame.rectMin + frame.rectSize);
    UiElement element;
    element.object = node->gameObject();
    // A negative scale swaps the corners, so min and max are sorted out again here.
    element.min = glm::min(a, b);
    element.max = glm::max(a, b);
    element.scale = std::abs(frame.scale.y);
    element.groupColor = frame.groupColor;
    element.graphicsBegin = parts.graphicsBegin;
    element.graphicsEnd = parts.graphicsEnd;
    if (rect) {
        rect->rectMin_ = frame.rectMin;
        rect->rectSize_ = frame.rectSize;
        rect->screenMin_ = element.min;
        rect->screenMax_ = element.max;
    }
    layers_[layer].elements.push_back(std::move(element));
}

}  // namespace engine::ui
