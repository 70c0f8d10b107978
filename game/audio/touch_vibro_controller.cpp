/*
 * Keeps a flag in step with the hub's controls event and vibrates on the frames where the flag is
 * true and the primary button is down. Awake registers through Services, which calls back when the
 * hub is ready. The flag starts true, so touches vibrate before the first event arrives.
 */
#include "game/audio/touch_vibro_controller.h"

#include "engine/core/input.h"
#include "engine/engine.h"
#include "game/app/game_events_controller.h"
#include "game/app/services.h"
#include "game/audio/device_vibration_manager.h"

namespace game {

void TouchVibroController::Awake() {
    // The handler is never removed: once this controller is gone it finds its Ref empty.
    const bool waits = Services::SubscribeWhenHubReady(this, [this](GameEventsController& hub) {
        hub.OnControllsTurnEvent.AddListener(
            [self = engine::Ref<TouchVibroController>(this)](bool v) {
                if (self) {
                    self->controlsAvailable = v;
                }
            });
    });
    // After this error the component keeps running: the flag stays at its initial true and Update
    // goes on vibrating.
    if (!waits) {
        engine::Log::Error("TouchVibroController on " + gameObject()->name +
                           " found no root to wait on: it never hears the controls");
    }
}

void TouchVibroController::Update() {
    if (engine::Input::GetMouseButton(0) && controlsAvailable) {
        DeviceVibrationManager::Vibrate();
    }
}

}  // namespace game
