#include "app/main.h"
#include "tests/support/engine_fixture.h"
