#include "engine/core/clock.h"
#include "game/state/record.h"
