#pragma once

#include <cstddef>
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

}  // namespace content::sounds
