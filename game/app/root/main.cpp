#include "game/app/root/main.h"

#include <utility>

#include "game/app/black_screen.h"
#include "game/app/debug.h"
#include "game/gameplay/game_controller.h"
#include "game/services/ad_manager.h"
#include "game/ui/ui_controller.h"

namespace game {

Main* Main::instance() {
    return dynamic_cast<Main*>(AbstractMain::instance.get());
}

GameController* Main::gameController() {
    Main* root = instance();
    return root && root->components ? root->components->gameController.get() : nullptr;
}

AdManager* Main::adManager() {
    return Services::adManager();
}

GameEventsController* Main::gameEventsController() {
    return Services::hub();
}

GameFlow* Main::ProvidedGameFlow() const {
    return components ? components->gameController.get() : nullptr;
}

GameSettings* Main::ProvidedSettings() const {
    GameController* flow = components ? components->gameController.get() : nullptr;
    return flow ? flow->gameData().gameSettings.get() : nullptr;
}

GameEventsController* Main::ProvidedHub() const {
    return components ? components->gameEventsController.get() : nullptr;
}

UIController* Main::ProvidedUi() const {
    return components ? components->uiContoller.get() : nullptr;
}

AdManager* Main::ProvidedAdManager() const {
    return components ? components->adManager.get() : nullptr;
}

BlackScreen* Main::ProvidedBlackScreen() const {
    return components ? components->blackScreen.get() : nullptr;
}

engine::RoutineHandle Main::WaitUntil(Util::Action action, Util::Condition condition) {
    return Util::WaitUntil(instance(), std::move(action), std::move(condition));
}

engine::RoutineHandle Main::WaitTime(Util::Action action, float seconds) {
    return Util::WaitTime(instance(), std::move(action), seconds);
}

void Main::Awake() {
    // Every root says so, the one about to remove itself too.
    Debug::Log("scene was loaded", true);
    AbstractMain::Awake();
}

void Main::Start() {
    if (IsTheLiveRoot()) {
        StartRoutine(StartSequence());
    }
}

engine::Routine Main::StartSequence() {
    co_await engine::WaitForEndOfFrame();
    Debug::Log("started app ver " + engine::Application::version() + minorV, false);
    // The first building's parts are made meanwhile, so that building it does not wait for them.
    if (components && components->gameController) {
        components->gameController->PrepareStart();
    }
    // The scene's cover keeps the screen black meanwhile (content's game scene); the fade-in
    // starts once the building or the map is there, so it never shows the bare stage.
    co_await engine::WaitForSecondsRealtime(0.1f);
    if (components && components->gameController) {
        components->gameController->Start();
    }
    // One more frame under the cover, which readies what drawing the new building needs, so
    // that the fade-in's first frame does not wait for it.
    co_await engine::NextFrame();
    // A fade already under way (started meanwhile) covers the screen itself and keeps its
    // callbacks.
    BlackScreen* fader = components ? components->blackScreen.get() : nullptr;
    if (fader && !fader->enabled()) {
        fader->ForceSetBlackScreen(nullptr, nullptr);
    }
}

void Main::OnApplicationFocus(bool hasFocus) {
    if (IsTheLiveRoot() && components && components->gameEventsController) {
        components->gameEventsController->ApplicationFocus(hasFocus);
    }
}

}  // namespace game
