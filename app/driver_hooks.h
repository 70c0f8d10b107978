#pragma once

#include "app/script_driver.h"

namespace engine {
class Engine;
class Platform;
}  // namespace engine

namespace app {

// Connects the driver's game-facing commands (the game's part of `state`, `ui`, `tapui`,
// `events`, `screenshot`) to the parts of the game that answer them.
DriverHooks MakeDriverHooks(engine::Engine& engine, engine::Platform& platform);

// The game's own driver commands (`ads`, `build`, `language`, ...), for the table and its help.
// Their handlers find the game's parts when they run, so the list can be made before any engine.
std::vector<DriverCommand> GameDriverCommands();

}  // namespace app
