#pragma once

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

class RectTransform;

// A value between minValue and maxValue, shown left to right: the fill rectangle's right edge
// and the handle sit at the value's share of the range. A range given backwards (min above max)
// runs the other way. With wholeNumbers the value is rounded. Every change of the value (set
// from code, by a changed bound, or by dragging across an interactable slider) calls
// onValueChanged's handlers with the new value, at once; setting the same value again calls
// nothing. A non-interactable slider still blocks taps and passes them to a tap receiver on it.
class Slider : public UiBehaviour {
public:
    Role uiRole() const final { return Role::Slider; }

    bool interactable = true;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Event<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    float value() const { return value_; }
    // The value's share of the range, 0 at minValue and 1 at maxValue.
    float normalizedValue() const;

    void SetMinValue(float value);
    void SetMaxValue(float value);
    void SetWholeNumbers(bool value);
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    void SetNormalizedValue(float share);

    // Called by the event system while the pointer drags on it: the value under `screenX`.
    void DragTo(float screenX);
    // Puts the fill and the handle where the value says; the layout calls it every time.
    void RefreshVisuals() { UpdateVisuals(); }

protected:
    void Awake() override;

private:
    void Set(float value, bool notify);
    float Constrained(float value) const;
    void UpdateVisuals();

    float min_ = 0;
    float max_ = 1;
    bool whole_ = false;
    float value_ = 0;
};

}  // namespace engine::ui
