/*
 * Takes a light's direction from its transform and keeps the light listed in the render scene
 * while it is enabled.
 */
#include "engine/render/light.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/render/render_scene.h"

namespace engine {

glm::vec3 Light::directionToLight() const {
    // Light travels along forward, so the way back to it is the opposite.
    return -transform()->forward();
}

void Light::OnEnable() {
    engine().Service<RenderScene>().lights.Add(this);
}

void Light::OnDisable() {
    engine().Service<RenderScene>().lights.Remove(this);
}

}  // namespace engine
