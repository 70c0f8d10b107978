#include "engine/core/clock.h"
#include "tests/support/engine_fixture.h"
