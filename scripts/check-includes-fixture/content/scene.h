#pragma once

#include "game/state/record.h"
