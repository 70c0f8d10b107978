#include <SDL.h>
#include <cstdlib>
