#pragma once

#include <memory>

#include "engine/audio/audio_backend.h"

namespace engine {

// The engine's sound, a service (Engine::Get().Service<AudioSystem>()): silent but time-keeping
// until a back end with a device is put in (the desktop platform does that).
class AudioSystem {
public:
    AudioSystem();

    // Replaces the back end; nullptr goes back to the silent one. Voices of the old one end.
    void UseBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    bool silent() const { return silent_; }

    // Everything's volume, 0 to 1 (a game's sound setting).
    float masterVolume() const { return masterVolume_; }
    void SetMasterVolume(float volume);

private:
    std::unique_ptr<AudioBackend> backend_;
    bool silent_ = true;
    float masterVolume_ = 1;
};

}  // namespace engine
