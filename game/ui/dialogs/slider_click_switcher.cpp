#include "game/ui/dialogs/slider_click_switcher.h"

#include "engine/ui/slider.h"

namespace game {

engine::ui::Slider* SliderClickSwitcher::slider() {
    if (!_slider.get()) {
        _slider = GetComponent<engine::ui::Slider>();
    }
    return _slider.get();
}

void SliderClickSwitcher::OnEnable() {
    if (engine::ui::Slider* s = slider()) {
        value = s->value();
    }
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): by value to match the onTap event
void SliderClickSwitcher::OnPointerClick(engine::ui::PointerEventData /*data*/) {
    engine::ui::Slider* s = slider();
    if (!s) {
        return;
    }
    // The menu sets the slider from the settings while this switch may be enabled already: the
    // slider's own position is the one the player sees.
    value = s->value();
    value = value == s->minValue() ? s->maxValue() : s->minValue();
    s->SetValue(value);
    clickEvent.Invoke(s->value());
}

}  // namespace game
