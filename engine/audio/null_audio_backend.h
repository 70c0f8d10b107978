#pragma once

#include <functional>
#include <unordered_map>

#include "engine/audio/audio_backend.h"

namespace engine {

// Silence that keeps time: a voice counts as playing for as long as its clip would, on the
// clock it is given (the engine's real time, from the audio system), so game logic that waits for a
// sound to end behaves as it does with a sound card.
class NullAudioBackend : public AudioBackend {
public:
    // `clock` gives seconds.
    explicit NullAudioBackend(std::function<double()> clock);

    VoiceId Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId /*voice*/, float /*volume*/) override {}
    void SetLoop(VoiceId voice, bool loop) override;
    void SetMasterVolume(float /*volume*/) override {}

private:
    struct Voice {
        double start = 0;
        double length = 0;
        bool loop = false;
    };
    std::function<double()> clock_;
    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
};

}  // namespace engine
