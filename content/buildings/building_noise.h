#pragma once

#include <memory>

#include "engine/render/sprite.h"

namespace content {

// The building shader's noise, made once and shared by every building: kNoiseSize texels square,
// covering kNoisePeriod world units of a wall and tiling seamlessly, so the shader samples it at
// a wall's own coordinates (mask UV over UV units per world unit) instead of computing noise per
// pixel. The same pixels on every run. Channels, each 0..1:
//   r  where foam and washed patches grow first as the fillers rise (low first)
//   g  grime stains, wider than tall, 0.5 on average
//   b  drips: thin upright streaks of darker grime, 0 on most of the wall
//   a  foam bubbles: the lit cells of the foam
struct BuildingNoise {
    static constexpr int kNoiseSize = 512;
    static constexpr float kNoisePeriod = 8.0f;
};

// Starts making the shared texture on a background worker (where there are threads), so that
// the first building to appear does not wait for it. Later calls do nothing.
void StartBuildingNoise();

// The shared texture: waits for the worker if it has begun making it, or makes it now if no one
// has. The same object on every call; only the main thread uploads or draws it.
const std::shared_ptr<engine::Texture>& BuildingNoiseTexture();

// The same pixels, made afresh (for tests).
engine::Image MakeBuildingNoise();

}  // namespace content
