#include "game/app/root/main.h"
#include "game/gameplay/rules.h"
