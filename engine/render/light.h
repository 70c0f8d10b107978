#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"

namespace engine {

// A directional light (the sun): it shines along its object's z axis. The renderer uses the
// first enabled one it finds; with none, the scene has ambient light only.
class Light : public Behaviour {
public:
    glm::vec4 color{1, 0.96f, 0.88f, 1};
    float intensity = 1;

    // The direction towards the light, unit length.
    glm::vec3 directionToLight() const;

protected:
    // Joins (and leaves) the scene the renderer draws.
    void OnEnable() override;
    void OnDisable() override;
};

// Scene-wide light settings, a service of the engine (engine.Service<RenderSettings>()).
struct RenderSettings {
    glm::vec3 ambientLight{0.42f, 0.45f, 0.52f};
};

}  // namespace engine
