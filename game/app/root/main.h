#pragma once

#include <memory>
#include <string>

#include "game/app/abstract_main.h"
#include "game/app/game_events_controller.h"
#include "game/app/services.h"
#include "game/app/util.h"

namespace game {

class GameController;
class UIController;
class AdManager;
class BlackScreen;

// The application root of the game scene: it owns the component record of the shared services,
// which every part reaches by type through Services (game/app/services.h), read from
// `Main::instance()->components`. It is created first in the game scene, survives scene loads
// and exists at most once; a later copy logs its line and removes itself.
class Main : public AbstractMain, public Services::Provider {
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
    static GameEventsController* gameEventsController();

    // Deferred actions hosted by the live root.
    static engine::RoutineHandle WaitUntil(Util::Action action, Util::Condition condition);
    static engine::RoutineHandle WaitTime(Util::Action action, float seconds);

    GameFlow* ProvidedGameFlow() const override;
    GameSettings* ProvidedSettings() const override;
    GameEventsController* ProvidedHub() const override;
    UIController* ProvidedUi() const override;
    AdManager* ProvidedAdManager() const override;
    BlackScreen* ProvidedBlackScreen() const override;

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    engine::Routine StartSequence();
};

}  // namespace game
