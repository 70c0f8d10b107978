#include "engine/core/internal/steps.h"
