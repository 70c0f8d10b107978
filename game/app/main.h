#pragma once

#include <memory>
#include <string>

#include "game/app/abstract_main.h"
#include "game/app/game_events_controller.h"
#include "game/app/util.h"

namespace game {

class GameController;
class UIController;
class AdManager;
class BlackScreen;

// The application root of the game scene: every part reaches the shared services through
// `Main::instance()->components`. It is created first in the game scene, survives scene loads
// and exists at most once; a later copy logs its line and removes itself.
class Main : public AbstractMain {
public:
    static constexpr const char* minorV = ".1";

    // Filled by the initializer when the root is created; never replaced. Services whose part is
    // missing from the scene stay empty.
    struct Components {
        std::shared_ptr<GameController> gameController;
        engine::Ref<UIController> uiContoller;
        std::unique_ptr<GameEventsController> gameEventsController;
        engine::Ref<AdManager> adManager;
        engine::Ref<BlackScreen> blackScreen;
    };
    std::unique_ptr<Components> components;

    // The live root seen as a Main; nullptr when there is none or it is not a Main.
    static Main* instance();
    static GameController* gameController();
    static AdManager* adManager();
    // Asks for a rewarded advert; without an advert service the request fails at once.
    static void ShowRewarded(Util::Action success, Util::Action failure);
    static GameEventsController* gameEventsController();

    // Deferred actions hosted by the live root.
    static engine::RoutineHandle WaitUntil(Util::Action action, Util::Condition condition);
    static engine::RoutineHandle WaitTime(Util::Action action, float seconds);

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    engine::Routine StartSequence();
};

}  // namespace game
