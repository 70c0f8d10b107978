/*
 * Plays a generated tone through an engine whose output is recorded, then measures the recording
 * to tell sound from silence. Each test opens the device before it makes a source, sleeps in real
 * time while the sound is written, and closes the device to get the recording back as a clip. Peak
 * then reads time windows of that clip.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/engine.h"
#include "tests/support/wave_output.h"

namespace {

// What an engine's sources send to OpenAL's file device.
class AudioOutputTest : public ::testing::Test {
protected:
    AudioOutputTest() : engine_(Options()) {}

    static engine::EngineOptions Options() {
        engine::EngineOptions o;
        o.logToStderr = false;
        return o;
    }

    bool OpenDevice() { return output_.Open(engine_); }
    std::shared_ptr<engine::AudioClip> CloseAndRead() { return output_.CloseAndRead(engine_); }

    engine::AudioSource* MakeSource() {
        // Two seconds of mono samples, longer than any test sleeps, so silence can't come from the
        // clip running out.
        std::vector<float> tone(size_t{44100} * 2);
        for (size_t i = 0; i < tone.size(); ++i) {
            tone[i] = 0.5f * std::sin(static_cast<float>(i) * 2 * 3.14159f * 440 / 44100);
        }
        auto* source = engine::GameObject::Create("Speaker")->AddComponent<engine::AudioSource>();
        source->clip = engine::AudioClip::FromSamples("tone", tone, 1, 44100);
        return source;
    }

    // The loudest sample between two times, as a share of full scale.
    static double Peak(const engine::AudioClip& clip, double from, double to) {
        // Times become frame counts before the channel factor, so a window starts on a whole
        // frame: 0.1 s at 44100 Hz in stereo is index 8820. The end is clamped to the recording,
        // and an empty window gives 0.
        const auto& s = clip.samples();
        const auto first = static_cast<size_t>(from * clip.frequency()) * clip.channels();
        const auto last =
            std::min(s.size(), static_cast<size_t>(to * clip.frequency()) * clip.channels());
        int peak = 0;
        for (size_t i = first; i < last; ++i) {
            // Widened to int first, since the magnitude of -32768 doesn't fit in 16 bits.
            peak = std::max(peak, std::abs(static_cast<int>(s[i])));
        }
        return peak / 32768.0;
    }

    static void Sleep(double seconds) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }

    // Declared before the engine, so it is destroyed after it.
    engine::testing::WaveOutput output_;
    engine::Engine engine_;
};

TEST_F(AudioOutputTest, PlayingClipWritesSound) {
    ASSERT_TRUE(OpenDevice());
    engine::AudioSource* source = MakeSource();
    source->Play();
    Sleep(0.5);
    EXPECT_TRUE(source->isPlaying());
    const auto written = CloseAndRead();
    ASSERT_TRUE(written);
    ASSERT_GT(written->length(), 0.3);
    EXPECT_GT(Peak(*written, 0.1, 0.3), 0.2);
}

TEST_F(AudioOutputTest, StoppedClipFallsSilent) {
    ASSERT_TRUE(OpenDevice());
    engine::AudioSource* source = MakeSource();
    source->Play();
    Sleep(0.25);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    Sleep(0.5);
    const auto written = CloseAndRead();
    ASSERT_TRUE(written);
    const double length = written->length();
    ASSERT_GT(length, 0.6);
    EXPECT_GT(Peak(*written, 0.05, 0.15), 0.2);             // it did play
    // The stop comes about 0.5 s before the end, so the last 0.3 s leaves some 0.2 s for buffered
    // sound to drain.
    EXPECT_LT(Peak(*written, length - 0.3, length), 1e-3);  // and then stopped
}

TEST_F(AudioOutputTest, MasterVolumeZeroSilencesEverything) {
    ASSERT_TRUE(OpenDevice());
    // Set before Play, because the whole recording is checked from its first sample.
    engine_.Service<engine::AudioSystem>().SetMasterVolume(0);
    MakeSource()->Play();
    Sleep(0.4);
    const auto written = CloseAndRead();
    ASSERT_TRUE(written);
    EXPECT_LT(Peak(*written, 0, written->length()), 1e-3);
}

}  // namespace
