/*
 * Each frame, Update compares the track now sounding with the one last seen and restarts a
 * wall-clock timer when they differ. It then releases the samples of every track but the next, and
 * asks Prepare for that one once the timer allows. Prepare runs one background job at a time, so a
 * request dropped while a job is pending is made again by a later frame.
 */
#include "content/sounds/music_keeper.h"

#include <algorithm>

#include "content/sounds/game_sounds.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"

namespace content {

void MusicKeeper::Prepare(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip || clip->samplesReady() || making_.pending()) {
        return;
    }
    making_ = sounds::PrepareInBackground(clip);
}

void MusicKeeper::Update() {
    game::MusicManager* music = manager.get();
    if (!music || music->musicClips.empty()) {
        return;
    }
    const auto& clips = music->musicClips;
    const int count = static_cast<int>(clips.size());
    const bool sounding = music->audioSource && music->audioSource->isPlaying();
    const int current = sounding ? music->currentClipNum : -1;
    const auto now = std::chrono::steady_clock::now();
    if (current != playing_) {
        playing_ = current;
        playingSince_ = now;
    }
    if (engine().Service<engine::AudioSystem>().silent()) {
        return;
    }
    if (music->playRandom) {
        for (const auto& clip : clips) {
            Prepare(clip);
        }
        return;
    }
    // With three tracks, currentClipNum 2 gives (2 + 1) % 3 = 0, and -1 gives 0 too. The max keeps
    // anything lower from producing a negative index.
    const int next = (std::max(music->currentClipNum, -1) + 1) % count;
    for (int i = 0; i < count; ++i) {
        // The one that sounds lives on in the device; the others wait until they are next.
        if (i != next) {
            clips[static_cast<size_t>(i)]->ReleaseSamples();
        }
    }
    if (current < 0 ||
        std::chrono::duration<double>(now - playingSince_).count() >= makeNextAfter) {
        Prepare(clips[static_cast<size_t>(next)]);
    }
}

}  // namespace content
