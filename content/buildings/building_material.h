#pragma once

#include <memory>

#include <glm/vec4.hpp>

#include "engine/render/material.h"

namespace content {

// The building shader: grime over the washed colours until the mask says otherwise.
//   _MaskTex           the paintable surface's mask: red = foam painted, green = water painted
//   _FoamFiller        0..1, foam spreads from the painted parts over the whole building at 1
//   _CleartxtrFiller   0..1, the same for the washed look, which rinses the foam away
//   _GrimeColor        the dirt's colour
//   _NoiseTex          the shared noise (building_noise.h), at _NoiseScale texture units per
//                      mask UV unit
// Vertex colours are the washed colours; a vertex alpha below 1 marks glass.
std::shared_ptr<engine::Shader> BuildingShader();

// A building's own material: both fillers at 0, the mask and grime colour set, the noise scaled
// to the mask's `uvPerUnit` (mask UV units per world unit), so that its grain has one size in
// the world on every building.
std::shared_ptr<engine::Material> MakeBuildingMaterial(std::shared_ptr<engine::Texture> mask,
                                                       glm::vec4 grimeColor, float uvPerUnit);

}  // namespace content
