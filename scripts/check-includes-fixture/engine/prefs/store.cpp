#include <SDL2/SDL_stdinc.h>
