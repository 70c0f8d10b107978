#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"

namespace engine {

// A playing sound. 0 is no voice; ids are never reused.
using VoiceId = uint64_t;

// Where voices play: OpenAL in a window, the silent clock-keeping one headless.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts `clip` at `volume` (0 to 1); 0 when it cannot play.
    virtual VoiceId Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // True from Play until the clip has played through (never, while looping) or Stop.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    // The volume of everything (0 to 1).
    virtual void SetMasterVolume(float volume) = 0;
};

}  // namespace engine
