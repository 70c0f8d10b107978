#pragma once

#include "game/app/abstract_main.h"

namespace game {

class Main;

// Fills the component record of the game's root, in the order the services depend on each other.
// Works with a Main only.
class Initializer : public AbstractInitializer {
public:
    void Initalize(AbstractMain* root) override;

private:
    engine::Ref<Main> main;
};

}  // namespace game
