#pragma once

#include <functional>

#include "engine/engine.h"

namespace game {

class AdManager;
class BlackScreen;
class GameData;
class GameEventsController;
class GameFlow;
class GameSettings;
class UIController;

// The game scene's shared services, each reached by its type. The live application root provides
// them from its component record; every accessor returns nullptr while its service is not there
// yet: before the game scene's root exists (the entry screen), while its initializer has not made
// that service, or in a scene that lacks it. None of them logs: a caller that cannot do without a
// service says so itself, with its own object's name.
class Services {
public:
    // What the live root answers with; the root implements it over its component record.
    class Provider {
    public:
        virtual ~Provider() = default;
        virtual GameFlow* ProvidedGameFlow() const = 0;
        virtual GameSettings* ProvidedSettings() const = 0;
        virtual GameEventsController* ProvidedHub() const = 0;
        virtual UIController* ProvidedUi() const = 0;
        virtual AdManager* ProvidedAdManager() const = 0;
        virtual BlackScreen* ProvidedBlackScreen() const = 0;
    };

    // The player's progress record, the one the game flow owns.
    static GameData* gameData();
    // The player's settings in that record.
    static GameSettings* settings();
    // The event hub.
    static GameEventsController* hub();
    // The game flow: the controls' state, the next building, the sale's booking.
    static GameFlow* gameFlow();
    // The UI switchboard that opens the screens and dialogs.
    static UIController* ui();
    // The adverts.
    static AdManager* adManager();
    // The full-screen fader.
    static BlackScreen* blackScreen();
    // The live root, which hosts the deferred actions that must outlive a screen or a scene.
    static engine::Behaviour* root();

    // The deferred subscribe, for a part that may be made before the hub: a deferred action hosted
    // by the root runs `subscribe` with the hub in the first frame step in which the hub is set,
    // never inside this call, so subscribers made in one step are added in the order they asked.
    // A `subscriber` destroyed meanwhile is skipped; nullptr stands for one that lives as long as
    // the root (the game flow). Returns false, and does nothing, when there is no root to wait on.
    static bool SubscribeWhenHubReady(const engine::Component* subscriber,
                                      std::function<void(GameEventsController&)> subscribe);
};

}  // namespace game
