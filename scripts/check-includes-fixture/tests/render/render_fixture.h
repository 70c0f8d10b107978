#pragma once

#include "tests/support/engine_fixture.h"
