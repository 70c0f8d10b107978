#pragma once

namespace engine {
class Engine;
}

namespace content {

// Registers the scenes (0 the entry scene, 1 the game scene) and the packaged assets.
void RegisterContent(engine::Engine& engine);

}  // namespace content
