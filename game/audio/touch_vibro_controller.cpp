#include "game/audio/touch_vibro_controller.h"

#include "engine/core/input.h"
#include "engine/engine.h"
#include "game/app/main.h"
#include "game/audio/device_vibration_manager.h"

namespace game {

void TouchVibroController::Awake() {
    if (!Main::instance()) {
        engine::Log::Error("TouchVibroController on " + gameObject()->name +
                           " found no root to wait on: it never hears the controls");
        return;
    }
    // The handler is never removed: once this controller is gone it finds its Ref empty.
    engine::Ref<TouchVibroController> self(this);
    Main::WaitUntil(
        [self] {
            if (self) {
                Main::gameEventsController()->OnControllsTurnEvent.AddListener([self](bool v) {
                    if (self) {
                        self->controlsAvailable = v;
                    }
                });
            }
        },
        [] { return Main::gameEventsController() != nullptr; });
}

void TouchVibroController::Update() {
    if (engine::Input::GetMouseButton(0) && controlsAvailable) {
        DeviceVibrationManager::Vibrate();
    }
}

}  // namespace game
