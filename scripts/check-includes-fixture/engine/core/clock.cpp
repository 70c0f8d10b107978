#include "engine/core/clock.h"

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
