/*
 * Keeps one application root alive across scene loads and hands it to its initializer.
 */
#include "game/app/abstract_main.h"

#include "game/app/debug.h"

namespace game {

engine::Ref<AbstractMain> AbstractMain::instance;

void AbstractMain::Awake() {
    // A later root destroys its own object and returns before its initializer runs, leaving the
    // live one untouched.
    if (instance) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
    InitComponents();
}

void AbstractMain::InitComponents() {
    if (initializer) {
        initializer->Initalize(this);
    }
}

void AbstractMain::Error(const std::string& message) {
    Debug::LogError(message, false);
}

void AbstractInitializer::Initalize(AbstractMain* /*root*/) {}

}  // namespace game
