#pragma once

struct SDL_Window;

namespace engine {

// Gives the window the game's icon (the installed copy, else the build's), for the task bar and
// the window switcher. A missing icon is logged and the window keeps the system's.
void SetWindowIcon(SDL_Window* window);

}  // namespace engine
