#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/null_audio_backend.h"
#include "engine/core/engine.h"

namespace engine {

AudioSystem::AudioSystem(const Engine& engine)
    : clock_([&time = engine.time] { return time.realtimeSinceStartup; }),
      backend_(std::make_unique<NullAudioBackend>(clock_)) {}

void AudioSystem::UseBackend(std::unique_ptr<AudioBackend> backend) {
    silent_ = !backend;
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>(clock_);
    backend_->SetMasterVolume(masterVolume_ * duck_);
}

void AudioSystem::SetMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->SetMasterVolume(masterVolume_ * duck_);
}

void AudioSystem::SetDuck(float gain) {
    duck_ = std::clamp(gain, 0.0f, 1.0f);
    backend_->SetMasterVolume(masterVolume_ * duck_);
}

}  // namespace engine
