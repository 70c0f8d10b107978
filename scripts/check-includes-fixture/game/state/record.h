#pragma once

#include "engine/core/clock.h"
#include "packages/paint/brush.h"
