#include "tests/support/game_fixture.h"
