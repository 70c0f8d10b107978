#include "game/gameplay/gameplay_test_support.h"
