#include <SDL.h>

#include "app/main.h"
#include "render_fixture.h"
