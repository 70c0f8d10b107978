#pragma once

#include <functional>
#include <memory>

#include "engine/audio/audio_backend.h"

namespace engine {

class Engine;

// The engine's sound, a service (engine.Service<AudioSystem>()): silent but keeping time on the
// engine's real clock until a back end with a device is put in (the desktop platform does that).
class AudioSystem {
public:
    explicit AudioSystem(const Engine& engine);

    // Replaces the back end; nullptr goes back to the silent one. Voices of the old one end.
    void UseBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    bool silent() const { return silent_; }

    // Everything's volume, 0 to 1 (a game's sound setting).
    float masterVolume() const { return masterVolume_; }
    void SetMasterVolume(float volume);
    // A gain over the master volume, 0 to 1, for whatever plays above the game for a while (a
    // full-screen advert ducks the game's sound); 1 leaves the master volume as it is.
    float duck() const { return duck_; }
    void SetDuck(float gain);

private:
    std::function<double()> clock_;
    std::unique_ptr<AudioBackend> backend_;
    bool silent_ = true;
    float masterVolume_ = 1;
    float duck_ = 1;
};

}  // namespace engine
