#include "game/state/record.h"
