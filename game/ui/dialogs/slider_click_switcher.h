#pragma once

#include "engine/engine.h"
#include "engine/ui/pointer_event_data.h"

namespace engine::ui {
class Slider;
}

namespace game {

// Makes a slider a two-position switch: a tap moves it to its maximum when it stands at its
// minimum, and to its minimum from anywhere else. After each flip clickEvent is raised with the
// slider's position. Bound to a tap receiver on the slider's object in the scene.
class SliderClickSwitcher : public engine::Behaviour {
public:
    using ClickEvent = engine::Event<float>;

    ClickEvent clickEvent;
    float value = 0;  // the position this switch last knew
    engine::Ref<engine::ui::Slider> _slider;

    // The slider of this object unless one was set; kept once found.
    engine::ui::Slider* slider();

    void OnPointerClick(engine::ui::PointerEventData data);

protected:
    void OnEnable() override;
};

}  // namespace game
