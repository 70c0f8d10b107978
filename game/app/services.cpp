/*
 * Finds the game's shared services afresh on each call, by asking the live application root
 * through the provider interface. The progress record lies one step further, behind the game flow.
 * The deferred subscribe parks a routine on the root until the hub can be reached.
 */
#include "game/app/services.h"

#include <utility>

#include "game/app/abstract_main.h"
#include "game/app/game_flow.h"
#include "game/app/util.h"

namespace game {

namespace {

// The live root's answer, or nullptr without a live root.
template <class T>
T* Ask(T* (Services::Provider::*service)() const) {
    // The cast gives nullptr both when no root is live and when the live root is not a Provider,
    // so the one check below covers both.
    const auto* provider = dynamic_cast<const Services::Provider*>(AbstractMain::Live());
    return provider ? (provider->*service)() : nullptr;
}

}  // namespace

GameData* Services::gameData() {
    GameFlow* flow = gameFlow();
    return flow ? &flow->gameData() : nullptr;
}

GameSettings* Services::settings() {
    return Ask(&Provider::ProvidedSettings);
}

GameEventsController* Services::hub() {
    return Ask(&Provider::ProvidedHub);
}

GameFlow* Services::gameFlow() {
    return Ask(&Provider::ProvidedGameFlow);
}

UIController* Services::ui() {
    return Ask(&Provider::ProvidedUi);
}

AdManager* Services::adManager() {
    return Ask(&Provider::ProvidedAdManager);
}

BlackScreen* Services::blackScreen() {
    return Ask(&Provider::ProvidedBlackScreen);
}

engine::Behaviour* Services::root() {
    return AbstractMain::Live();
}

bool Services::SubscribeWhenHubReady(const engine::Component* subscriber,
                                     std::function<void(GameEventsController&)> subscribe) {
    engine::Behaviour* host = root();
    if (!host) {
        return false;
    }
    // The root outlives scene loads and may outlive the subscriber: check it is still there.
    const bool bound = subscriber != nullptr;
    // `bound` tells a nullptr subscriber, which must still be called, from one destroyed during
    // the wait: in both cases `alive` is empty by then.
    Util::WaitUntil(
        host,
        [bound, alive = engine::Ref<const engine::Component>(subscriber),
         subscribe = std::move(subscribe)] {
            GameEventsController* ready = hub();
            if (ready && (!bound || alive)) {
                subscribe(*ready);
            }
        },
        [] { return hub() != nullptr; });
    return true;
}

}  // namespace game
