#pragma once

#include "engine/core/component.h"

namespace engine::ui {

// The base of the toolkit's components. The layout visits every UI object every time it runs;
// one cast to this base and a virtual role tell it what a component is, which keeps that visit
// cheap on objects with many components.
class UiBehaviour : public Behaviour {
public:
    enum class Role { Graphic, Button, Slider, TapReceiver, Animator, Canvas, LayoutGroup };
    virtual Role uiRole() const = 0;
};

}  // namespace engine::ui
