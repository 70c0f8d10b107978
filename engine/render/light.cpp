#include "engine/render/light.h"

#include "engine/core/transform.h"

namespace engine {

glm::vec3 Light::directionToLight() const {
    return -transform()->forward();
}

}  // namespace engine
