#pragma once

#include <memory>
#include <vector>

#include "content/sounds/synth.h"
#include "engine/audio/audio_clip.h"
#include "engine/platform/background_work.h"

namespace content::sounds {

inline constexpr int kEffectRate = 22050;

// The game's sound effects, synthesised in code. Clip names are what `events` reports when one
// starts ({"sound": "click"}).
struct GameSounds {
    std::shared_ptr<engine::AudioClip> click;       // "click": a soft wooden tock
    std::shared_ptr<engine::AudioClip> foamJet;     // "foam-jet": a bubbly hiss, a seamless loop
    std::shared_ptr<engine::AudioClip> waterJet;    // "water-jet": a brighter rush, a loop
    std::shared_ptr<engine::AudioClip> confetti;    // "confetti": a pop and a sprinkle of tinks
    std::shared_ptr<engine::AudioClip> coin;        // "coin": two bright bell notes
    std::shared_ptr<engine::AudioClip> success;     // "success": a rising mallet arpeggio
    std::shared_ptr<engine::AudioClip> dirtBuzz;    // "dirt-buzz": flies, a loop
    std::shared_ptr<engine::AudioClip> dirtRumble;  // "dirt-rumble": a grimy drone, a loop
    std::shared_ptr<engine::AudioClip> fanfare;     // "fanfare": horns for a district opened

    std::vector<std::shared_ptr<engine::AudioClip>> All() const {
        return {click, foamJet, waterJet, confetti, coin, success, dirtBuzz, dirtRumble, fanfare};
    }
};

// The effects' clips know their lengths from the start and make their samples when they are
// first needed (AudioClip::Made), then keep them for the run. StartEffects makes them ahead, on
// two background workers (tens of milliseconds of work, which the start need not wait for), for
// a run whose sound is heard; a run that plays its sound on a silent clock alone (headless) never
// makes them. In the browser, which has no threads, the effects asked for ahead are made on the
// first call of Effects.
void StartEffects();
const GameSounds& Effects();

// The raw samples behind each effect, for checks of their levels and loop seams.
Mono RenderClick();
Mono RenderJet(bool water);
Mono RenderConfetti();
Mono RenderCoin();
Mono RenderSuccess();
Mono RenderDirtBuzz();
Mono RenderDirtRumble();
Mono RenderFanfare();

// The music playlist, "music-1" to "music-3": clips that know their lengths from the start and
// make their samples when they are due. The first call of StartMusic makes the first track on a
// worker thread (when the sound is heard at all: a silent run never needs the samples);
// MusicReady tells (without waiting) whether the first track can play, and MusicTracks then gives
// the clips; whoever plays them makes the later ones ahead of their turn (PrepareInBackground)
// and lets go of their samples once the device has its copy (AudioClip::ReleaseSamples).
void StartMusic();
// In the browser, which has no worker threads, each call of MusicReady makes a frame's share of
// the first track while it is not whole: ask every frame until it is.
bool MusicReady();
std::vector<std::shared_ptr<engine::AudioClip>> MusicTracks();
// Makes `clip`'s samples on a background worker; the job is done once they are. In the browser,
// which has no threads, a music track is made a frame's share a call (an empty job while it is
// not whole: call again next frame), anything else at once.
engine::BackgroundJob<void> PrepareInBackground(std::shared_ptr<engine::AudioClip> clip);
// Blocks until the first track is ready (tests, benches, the file check).
std::vector<std::shared_ptr<engine::AudioClip>> WaitForMusic();

}  // namespace content::sounds
