/*
 * Keeps a value within its range and mirrors it in the fill and handle anchors. Setters and drags
 * go through Set, which constrains the value and, if it changed, stores it and updates the visuals
 * before calling the handlers, so a handler sees the slider in its new state.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

void Slider::Awake() {
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (min_ == max_) {
        return 0;
    }
    // In a backwards range both differences are negative and the share still holds: from 5 to 4,
    // value 4 gives -1 / -1 = 1.
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

float Slider::Constrained(float value) const {
    // std::clamp needs the lower bound first, which a backwards range would break.
    float v = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
    if (whole_) {
        v = std::round(v);
    }
    return v;
}

void Slider::Set(float value, bool notify) {
    const float v = Constrained(value);
    if (v == value_) {
        return;
    }
    value_ = v;
    UpdateVisuals();
    if (notify) {
        onValueChanged.Invoke(value_);
    }
}

void Slider::SetValue(float value) {
    Set(value, true);
}
void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Slider::SetNormalizedValue(float share) {
    SetValue(min_ + (max_ - min_) * std::clamp(share, 0.0f, 1.0f));
}

// A changed bound or rounding can move the value, which then counts as a change.
void Slider::SetMinValue(float value) {
    min_ = value;
    Set(value_, true);
    // Set returns early when the value is unchanged, yet its share may have moved: 5 is 0.5 of 0
    // to 10 but 0.25 of 0 to 20.
    UpdateVisuals();
}
void Slider::SetMaxValue(float value) {
    max_ = value;
    Set(value_, true);
    UpdateVisuals();
}
void Slider::SetWholeNumbers(bool value) {
    whole_ = value;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::DragTo(float screenX) {
    auto* rect = dynamic_cast<RectTransform*>(transform());
    if (!rect || !interactable) {
        return;
    }
    const float width = rect->screenMax().x - rect->screenMin().x;
    if (width <= 0) {
        return;
    }
    SetNormalizedValue((screenX - rect->screenMin().x) / width);
}

void Slider::UpdateVisuals() {
    const float share = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        fill->anchorMin.x = 0;
        fill->anchorMax.x = share;
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin.x = handle->anchorMax.x = share;
    }
}

}  // namespace engine::ui
