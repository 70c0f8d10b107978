#pragma once

#include "game/state/record.h"
#include "tests/support/engine_fixture.h"
