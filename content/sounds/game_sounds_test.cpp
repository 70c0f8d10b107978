#include "content/sounds/game_sounds.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "content/sounds/music.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/platform/background_work.h"

namespace content::sounds {
namespace {

// The largest step between neighbouring samples inside the clip, and the step across its seam
// (last sample back to the first), as a loop plays it.
struct Seam {
    float inside = 0;
    float across = 0;
};

Seam MeasureSeam(const std::vector<float>& s) {
    Seam seam;
    for (size_t i = 1; i < s.size(); ++i) {
        seam.inside = std::max(seam.inside, std::abs(s[i] - s[i - 1]));
    }
    seam.across = std::abs(s.front() - s.back());
    return seam;
}

struct Case {
    const char* name;
    std::function<Mono()> render;
    bool loop;
    float minRms;  // audible
    float maxPeak;
};

const Case kCases[] = {
    {"click", RenderClick, false, 0.05f, 0.6f},
    {"foam-jet", [] { return RenderJet(false); }, true, 0.05f, 0.6f},
    {"water-jet", [] { return RenderJet(true); }, true, 0.05f, 0.6f},
    {"confetti", RenderConfetti, false, 0.02f, 0.7f},
    {"coin", RenderCoin, false, 0.05f, 0.7f},
    {"success", RenderSuccess, false, 0.05f, 0.7f},
    {"dirt-buzz", RenderDirtBuzz, true, 0.02f, 0.5f},
    {"dirt-rumble", RenderDirtRumble, true, 0.02f, 0.5f},
    {"fanfare", RenderFanfare, false, 0.05f, 0.7f},
};

TEST(GameSounds, EveryEffectIsAudibleWithinItsPeakAndLoopsWithoutAClick) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const Mono mono = c.render();
        ASSERT_FALSE(mono.samples.empty());
        const Levels levels = Measure(mono.samples);
        const Seam seam = MeasureSeam(mono.samples);
        std::printf("%-12s %5.2f s  peak %.3f  rms %.3f  seam %.4f (largest step %.4f)\n", c.name,
                    static_cast<double>(mono.samples.size()) / mono.rate,
                    static_cast<double>(levels.peak), static_cast<double>(levels.rms),
                    static_cast<double>(seam.across), static_cast<double>(seam.inside));
        EXPECT_GT(levels.rms, c.minRms);
        EXPECT_LE(levels.peak, c.maxPeak);
        if (c.loop) {
            // The seam is no larger a step than the clip takes anywhere else.
            EXPECT_LE(seam.across, seam.inside);
        } else {
            // One-shots start and end on silence.
            EXPECT_LT(std::abs(mono.samples.front()), 0.01f);
            EXPECT_LT(std::abs(mono.samples.back()), 0.01f);
        }
    }
}

// Each effect's clip is made on demand, knowing its length from the start (all a silent run needs
// of it), and its samples are its render's.
TEST(GameSounds, EveryEffectsClipKnowsItsRendersLengthAheadAndMakesItsSamples) {
    const std::vector<std::shared_ptr<engine::AudioClip>> clips = Effects().All();
    ASSERT_EQ(clips.size(), std::size(kCases));
    for (size_t i = 0; i < clips.size(); ++i) {
        const Case& c = kCases[i];
        SCOPED_TRACE(c.name);
        const engine::AudioClip& clip = *clips[i];
        EXPECT_EQ(clip.name(), c.name);
        EXPECT_TRUE(clip.made());
        const Mono mono = c.render();
        EXPECT_EQ(clip.frameCount(), static_cast<int64_t>(mono.samples.size()));
        EXPECT_EQ(clip.frequency(), mono.rate);
        EXPECT_EQ(clip.samples(),
                  engine::AudioClip::FromSamples(c.name, mono.samples, 1, mono.rate)->samples());
    }
}

TEST(GameSounds, TheSameCallMakesTheSameSamples) {
    EXPECT_EQ(RenderJet(false).samples, RenderJet(false).samples);
    EXPECT_EQ(RenderSuccess().samples, RenderSuccess().samples);
}

TEST(GameSounds, MusicTracksLastAMinuteOrTwoAtAnEvenLoudness) {
    std::vector<float> rms;
    for (int i = 0; i < kMusicTracks; ++i) {
        SCOPED_TRACE(i);
        const Mono track = RenderMusicTrack(i);
        const double seconds = static_cast<double>(track.samples.size()) / track.rate;
        const Levels levels = Measure(track.samples);
        std::printf("music-%d      %5.1f s  peak %.3f  rms %.3f\n", i + 1, seconds,
                    static_cast<double>(levels.peak), static_cast<double>(levels.rms));
        EXPECT_GE(seconds, 60);
        EXPECT_LE(seconds, 120);
        EXPECT_LT(levels.peak, 0.75f);
        EXPECT_LT(std::abs(track.samples.front()), 0.01f);
        EXPECT_LT(std::abs(track.samples.back()), 0.01f);
        rms.push_back(levels.rms);
        // Never silent for long: every five seconds carries sound.
        const size_t window = 5 * static_cast<size_t>(track.rate);
        for (size_t from = 0;
             from + window < track.samples.size() - 3 * static_cast<size_t>(track.rate);
             from += window) {
            std::vector<float> part(
                track.samples.begin() + static_cast<std::ptrdiff_t>(from),
                track.samples.begin() + static_cast<std::ptrdiff_t>(from + window));
            EXPECT_GT(Measure(part).rms, 0.03f) << "at " << from / track.rate << " s";
        }
    }
    for (float r : rms) {
        EXPECT_NEAR(r, rms[0], rms[0] * 0.25f);  // within about 2 dB of each other
    }
}

TEST(GameSounds, TracksDifferFromOneAnother) {
    const Mono a = RenderMusicTrack(0);
    const Mono b = RenderMusicTrack(1);
    EXPECT_NE(a.samples.size(), b.samples.size());
}

// Made a step at a time, two tracks side by side, or taken half made: the samples are the same as
// the whole render's, bit for bit.
TEST(GameSounds, MusicMadeInStepsIsTheWholeRender) {
    MusicTrackMaking first(0);
    MusicTrackMaking second(2);
    int steps = 0;
    for (bool more = true; more; ++steps) {
        const bool firstGoesOn = first.Step();
        const bool secondGoesOn = second.Step();
        more = firstGoesOn || secondGoesOn;
    }
    EXPECT_GT(steps, 100);  // small steps, not a few large ones
    EXPECT_TRUE(first.done());
    EXPECT_EQ(first.Take().samples, RenderMusicTrack(0).samples);
    EXPECT_EQ(second.Take().samples, RenderMusicTrack(2).samples);

    MusicTrackMaking halfMade(1);
    for (int i = 0; i < steps / 2; ++i) {
        halfMade.Step();
    }
    EXPECT_FALSE(halfMade.done());
    const Mono taken = halfMade.Take();
    EXPECT_EQ(taken.rate, kMusicRate);
    EXPECT_EQ(taken.samples, RenderMusicTrack(1).samples);
}

}  // namespace
// A run silent at the start makes no music; once a device is heard the first track is made.
TEST(GameSounds, MusicStartedSilentMakesTheFirstTrackOnceADeviceIsHeard) {
    engine::KeepBackgroundWorkNiced();  // waited for by the clock, beside a busy test run
    engine::Engine engine;
    auto& audio = engine.Service<engine::AudioSystem>();
    StartMusic();
    ASSERT_TRUE(MusicReady());
    EXPECT_FALSE(MusicTracks().front()->samplesReady());
    audio.UseBackend(std::make_unique<engine::NullAudioBackend>([] { return 0.0; }));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!MusicReady() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(MusicReady());
    EXPECT_TRUE(MusicTracks().front()->samplesReady());
    EXPECT_FALSE(MusicTracks()[1]->samplesReady());
}

}  // namespace content::sounds
