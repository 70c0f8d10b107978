#include "game/gameplay/rules.h"
