#pragma once

#include <memory>

#include "engine/render/material.h"

namespace content {

// The building shader: grime over the washed colours until the mask says otherwise.
//   _MaskTex           the paintable surface's mask: red = foam painted, green = water painted
//   _FoamFiller        0..1, foam spreads from the painted parts over the whole building at 1
//   _CleartxtrFiller   0..1, the same for the washed look, which rinses the foam away
//   _GrimeColor        the dirt's colour
//   _GrimeMix          the weights of soot, moss, mud and rust (BuildingDescriptor::GrimeMix)
//   _GrimeMore         the weights of dust and litter, the walls' height, the chimney's x
//   _GrimeWindows      the facade's left edge, its window bay and half a window's width, the
//                      floor height; _GrimeSill the height of the windows' sills in a floor
//   _TodoGlow          x: how strongly the texels still to paint glow (0 off), y: which channel is
//                      still to paint (0 red, 1 green); the mask's blue marks the texels that count
//   _NoiseTex          the shared noise (building_noise.h), at _NoiseScale texture units per
//                      mask UV unit
//   _DirtTex           with BakedBuildingShader: the dirty layer, baked (BuildingDirtBakeShader)
// Vertex colours are the washed colours; a vertex alpha below 1 marks glass.
std::shared_ptr<engine::Shader> BuildingShader();

// The same picture with the dirty layer (the grime and its noise over the washed colours, all
// that stays as it is while the building is sprayed) read from _DirtTex instead of worked out per
// pixel. The layer depends on where the sun is from the building's faces, so a bake holds while
// the building keeps the turn it was baked at.
std::shared_ptr<engine::Shader> BakedBuildingShader();

// Draws a building's dirty layer into a texture, for BakedBuildingShader: every triangle where
// its UVs are (the mask's charts), with the building's material values and model matrix, alpha 1
// on the charts; the gutters between them stay as they are (cleared: alpha 0). Double-sided
// materials only, as UV space may mirror a face.
std::shared_ptr<engine::Shader> BuildingDirtBakeShader();

struct BuildingDescriptor;

// A building's own material: both fillers at 0, the mask, the grime colour and mix and where the
// walls, windows and chimney are set from the descriptor, the noise scaled
// to the mask's `uvPerUnit` (mask UV units per world unit), so that its grain has one size in
// the world on every building.
std::shared_ptr<engine::Material> MakeBuildingMaterial(std::shared_ptr<engine::Texture> mask,
                                                       const BuildingDescriptor& d,
                                                       float uvPerUnit);

}  // namespace content
