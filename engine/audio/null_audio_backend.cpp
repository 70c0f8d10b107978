/*
 * Plays nothing but keeps time: a voice is a start time, a length and a loop flag, and whether it
 * sounds is worked out from the clock when asked. Ended voices stay in the map until they are
 * stopped or a later Play sweeps them out.
 */
#include "engine/audio/null_audio_backend.h"

#include <cmath>

namespace engine {

NullAudioBackend::NullAudioBackend(std::function<double()> clock) : clock_(std::move(clock)) {}

VoiceId NullAudioBackend::Play(const std::shared_ptr<AudioClip>& clip, float /*volume*/,
                               bool loop) {
    if (!clip) {
        return 0;
    }
    // Forget voices that ended, so a long session does not pile them up.
    for (auto it = voices_.begin(); it != voices_.end();) {
        it = IsPlaying(it->first) ? std::next(it) : voices_.erase(it);
    }
    const VoiceId id = next_++;
    voices_[id] = Voice{clock_(), clip->length(), loop};
    return id;
}

void NullAudioBackend::Stop(VoiceId voice) {
    voices_.erase(voice);
}

bool NullAudioBackend::IsPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) {
        return false;
    }
    return it->second.loop || clock_() - it->second.start < it->second.length;
}

void NullAudioBackend::SetLoop(VoiceId voice, bool loop) {
    auto it = voices_.find(voice);
    // An ended voice may still be in the map; looping must not bring it back.
    if (it == voices_.end() || !IsPlaying(voice)) {
        return;
    }
    if (it->second.loop && !loop) {
        // The pass now playing still ends where it would have.
        const double elapsed = clock_() - it->second.start;
        const double length = it->second.length;
        // Skips the whole passes done: length 0.5 and elapsed 1.3 move the start by 1.0, leaving
        // 0.2 to play. The check on length avoids dividing by zero.
        it->second.start += length > 0 ? std::floor(elapsed / length) * length : 0;
    }
    it->second.loop = loop;
}

}  // namespace engine
