#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/material.h"
#include "engine/render/sprite.h"

namespace engine {

// The live particles of one emitter, in world space: each is drawn as a square facing the camera,
// `sizes[i]` world units across, tinted `colors[i]` (missing sizes read 1, colours white). One
// draw call per batch.
struct ParticleBatch {
    std::vector<glm::vec3> positions;
    std::vector<float> sizes;
    std::vector<glm::vec4> colors;
    std::shared_ptr<Texture> texture;  // none: a soft round dot
    BlendMode blend = BlendMode::Transparent;
    int layer = 0;
};

// What the particle system hands the renderer every frame, a service. The particle system clears
// and refills it in the particles phase of the frame step; the renderer reads it in the render
// phase.
struct ParticleDrawList {
    std::vector<ParticleBatch> batches;
};

}  // namespace engine
