#pragma once

#include "app/script_driver.h"

namespace engine {
class Engine;
class Platform;
}  // namespace engine

namespace app {

// Connects the driver's game-facing commands (the game's part of `state`, `ui`, `tapui`,
// `events`, `ads`, `screenshot`) to the parts of the game that answer them.
DriverHooks MakeDriverHooks(engine::Engine& engine, engine::Platform& platform);

}  // namespace app
