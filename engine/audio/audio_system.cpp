/*
 * Puts one lasting back end between the sources and a replaceable device. Calls about a voice pass
 * straight through; starting one depends on the switch, and started voices are listed so that
 * switching off can stop them. Master volume and duck are kept here and reach the device as one
 * product.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/null_audio_backend.h"
#include "engine/core/engine.h"

namespace engine {

// The device behind the switch: passes everything on while on, and keeps the voices it started
// so that an off can end them.
class AudioSystem::Switched : public AudioBackend {
public:
    explicit Switched(std::unique_ptr<AudioBackend> device) : device_(std::move(device)) {}

    // Destroys the old device and empties the list, whose ids belong to that device. The switch
    // keeps its position.
    void Use(std::unique_ptr<AudioBackend> device) {
        device_ = std::move(device);
        voices_.clear();
    }
    bool on() const { return on_; }
    void SetOn(bool on) { on_ = on; }

    void StopAll() {
        for (const VoiceId voice : voices_) {
            device_->Stop(voice);
        }
        voices_.clear();
    }

    VoiceId Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) override {
        if (!on_) {
            return 0;
        }
        ForgetEnded();
        const VoiceId voice = device_->Play(clip, volume, loop);
        if (voice) {
            voices_.push_back(voice);
        }
        return voice;
    }
    void Stop(VoiceId voice) override { device_->Stop(voice); }
    bool IsPlaying(VoiceId voice) const override { return device_->IsPlaying(voice); }
    void SetVolume(VoiceId voice, float volume) override { device_->SetVolume(voice, volume); }
    void SetLoop(VoiceId voice, bool loop) override { device_->SetLoop(voice, loop); }
    void SetMasterVolume(float volume) override { device_->SetMasterVolume(volume); }

private:
    // Keeps the list as short as what sounds: a long session starts many short clips.
    void ForgetEnded() {
        voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                     [this](VoiceId v) { return !device_->IsPlaying(v); }),
                      voices_.end());
    }

    std::unique_ptr<AudioBackend> device_;
    std::vector<VoiceId> voices_;
    bool on_ = true;
};

// The clock holds a reference to the engine's time, so the engine must outlive its use. clock_ is
// declared before switched_, whose first device is built from it.
AudioSystem::AudioSystem(const Engine& engine)
    : clock_([&time = engine.time] { return time.realtimeSinceStartup; }),
      switched_(std::make_unique<Switched>(std::make_unique<NullAudioBackend>(clock_))) {}

// Defined here because Switched is only declared in the header, and unique_ptr needs the full type
// to delete it.
AudioSystem::~AudioSystem() = default;

void AudioSystem::UseBackend(std::unique_ptr<AudioBackend> backend) {
    // Read before the move below empties the pointer.
    silent_ = !backend;
    switched_->Use(backend ? std::move(backend) : std::make_unique<NullAudioBackend>(clock_));
    switched_->SetMasterVolume(masterVolume_ * duck_);
}

AudioBackend& AudioSystem::backend() {
    return *switched_;
}

bool AudioSystem::enabled() const {
    return switched_->on();
}

void AudioSystem::SetEnabled(bool on) {
    if (on == switched_->on()) {
        return;
    }
    // Set before the listeners run, so that a Play from their handler already follows the new
    // position; the cut comes after them.
    switched_->SetOn(on);
    enabledChanged.Invoke(on);
    if (!on) {
        switched_->StopAll();
    }
}

void AudioSystem::SetMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    // Master 0.8 with duck 0.5 gives 0.4.
    switched_->SetMasterVolume(masterVolume_ * duck_);
}

void AudioSystem::SetDuck(float gain) {
    duck_ = std::clamp(gain, 0.0f, 1.0f);
    switched_->SetMasterVolume(masterVolume_ * duck_);
}

}  // namespace engine
