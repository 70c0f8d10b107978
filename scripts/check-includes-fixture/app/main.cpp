#include "content/scene.h"
#include "engine/core/clock.h"
#include "engine/platform/sdl/window.h"
