#pragma once

// The game scene's frame for tests of the screens: a root with its record, hub, fader, advert
// facade and UI switchboard on a canvas of a phone's reference size, plus taps by element name.

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_query.h"
#include "game/app/black_screen.h"
#include "game/app/root/main.h"
#include "game/gameplay/game_controller.h"
#include "game/services/ad_manager.h"
#include "game/ui/ui_controller.h"
#include "packages/ads/ad_network.h"
#include "tests/support/gameplay_test_support.h"

namespace game::testing {

// Whether the next rewarded adverts are watched to the end (success, then the closing failure
// callback) or closed by the viewer before their reward (the failure callback only). Adverts
// load at once and end at once, so the callbacks come within the frames of the tap that asked.
// The one place tests reach the advert network's behaviour.
inline void WatchNextRewarded(bool watched) {
    ads::Settings& settings = ads::AdNetwork::Instance().settings;
    settings.mode = watched ? ads::Mode::Watch : ads::Mode::Skip;
    settings.instant = true;
    settings.loadLatency = 0;
}

class UiFlowTest : public GameplayTest {
protected:
    explicit UiFlowTest(glm::ivec2 screen = {1080, 1920}) {
        engine.screen.width = screen.x;
        engine.screen.height = screen.y;
        WatchNextRewarded(false);
        MakeAnchors();
        canvasRoot = static_cast<engine::ui::RectTransform*>(
            SceneRootContainer::Instance()->objectPositions().canvasRoot.get());
        canvasRoot->gameObject()->AddComponent<engine::ui::Canvas>();
        root = engine::GameObject::Create("Main")->AddComponent<Main>();
        root->components = std::make_unique<Main::Components>();
        root->components->gameController = std::make_shared<GameController>();
        root->components->gameEventsController = std::make_unique<GameEventsController>();
        root->components->adManager =
            engine::GameObject::Create("Adverts")->AddComponent<AdManager>();
        Frames(3);  // the advert network starts and loads its first adverts
    }

public:
    ~UiFlowTest() override { WatchNextRewarded(false); }

protected:
    // A switchboard with the given templates (none by default) under the canvas.
    UIController& MakeSwitchboard() {
        engine::GameObject* object =
            engine::GameObject::CreateWith<engine::ui::RectTransform>("UIController", canvasRoot);
        static_cast<engine::ui::RectTransform*>(object->transform())->Stretch();
        switchboard = object->AddComponent<UIController>();
        root->components->uiContoller = switchboard;
        return *switchboard;
    }
    void MakeFader() { root->components->blackScreen = BuildBlackScreen(canvasRoot); }

    GameController& controller() { return *root->components->gameController; }
    GameData& data() { return controller().gameData(); }
    GameEventsController& hub() { return *root->components->gameEventsController; }

    // Taps the element a script's `tapui NAME` would tap; false when there is none.
    bool TapUi(const std::string& name) {
        const auto at = engine::ui::LocateUi(name);
        if (!at) {
            return false;
        }
        engine.input.PushPrimaryDown(*at);
        Frame();
        engine.input.PushPrimaryUp(*at);
        Frame();
        return true;
    }
    void Frame(double seconds = 1.0 / 60) { engine.Step(seconds); }
    void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60))); }
    int Logged(const std::string& message) const {
        int n = 0;
        for (const engine::LogEntry& e : logged) {
            n += e.message == message ? 1 : 0;
        }
        return n;
    }

    Main* root = nullptr;
    engine::ui::RectTransform* canvasRoot = nullptr;
    UIController* switchboard = nullptr;
};

}  // namespace game::testing
