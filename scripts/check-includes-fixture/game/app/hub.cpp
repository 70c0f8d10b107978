#include "game/app/root/main.h"
