#include <SDL.h>
#include <SDL_stdinc.h>

#include "engine/platform/sdl/window.h"
