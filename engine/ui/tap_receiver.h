#pragma once

#include "engine/core/event.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

// Receives taps on its object (or on graphics below it that have no handler of their own) and
// hands each one, with the object that received it, to onTap's handlers in order of adding. A
// tap is a press and a release over the same object, as for a button.
class TapReceiver : public UiBehaviour {
public:
    Role uiRole() const final { return Role::TapReceiver; }

    Event<PointerEventData> onTap;

    void Tap(const PointerEventData& data) {
        if (isActiveAndEnabled()) {
            onTap.Invoke(data);
        }
    }
};

}  // namespace engine::ui
