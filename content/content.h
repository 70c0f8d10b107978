#pragma once

namespace engine {
class Engine;
}

namespace content {

// Whether anyone hears the run's sound. A headless run plays it on a silent clock alone, which
// needs the sounds' lengths and never their samples.
enum class Sound { Heard, Silent };

// Registers the scenes (0 the entry scene, 1 the game scene) and the packaged assets; with the
// sound heard, the sound effects are made ahead on workers from here on.
void RegisterContent(engine::Engine& engine, Sound sound = Sound::Heard);

}  // namespace content
