#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "content/sounds/synth.h"

namespace content::sounds {

// The background playlist: three cheerful, soft tunes of about a minute each, each in its own key
// and tempo (a plucked lead in C at 100 bpm, a marimba in F at 84 bpm, a vibraphone in A at
// 116 bpm), over warm bass, a quiet pad and light percussion. Mono at kMusicRate.
inline constexpr int kMusicRate = 16000;
inline constexpr int kMusicTracks = 3;

// Renders track `index` (0 to kMusicTracks - 1): tens of milliseconds of work, so callers
// render it away from the frame.
Mono RenderMusicTrack(int index);
// The number of samples RenderMusicTrack(index) gives, known without making them.
size_t MusicTrackLength(int index);

// Makes track `index` a small step at a time (Step), for a thread that can spare only a moment at
// once: the samples are the same as RenderMusicTrack's, which runs this to the end.
class MusicTrackMaking {
public:
    explicit MusicTrackMaking(int index);
    ~MusicTrackMaking();
    MusicTrackMaking(const MusicTrackMaking&) = delete;
    MusicTrackMaking& operator=(const MusicTrackMaking&) = delete;

    // Does the next step; false once the track is whole.
    bool Step();
    bool done() const;
    // The whole track, making what is left first.
    Mono Take();

private:
    std::shared_ptr<void> work_;  // the arrangement the steps work on
    std::vector<std::function<void()>> steps_;
    size_t next_ = 0;
    Mono* track_ = nullptr;  // in work_
};

}  // namespace content::sounds
