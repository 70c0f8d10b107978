#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/openal/openal_backend.h"
#include "engine/engine.h"

namespace {

namespace fs = std::filesystem;

// OpenAL Soft with its file-writing back end: what would reach the speakers lands in a WAVE file,
// written in real time from the moment the device opens until it closes. OpenAL reads its
// settings once per process, so every test here writes to the same file in turn.
class AudioOutputTest : public ::testing::Test {
protected:
    AudioOutputTest() : engine_(Options()) {
        // One path per process: OpenAL keeps the first settings it read.
        dir_ = fs::temp_directory_path() / ("sudsville-audio-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        wav_ = dir_ / "out.wav";
        std::ofstream(dir_ / "alsoft.conf")
            << "[general]\nchannels=mono\n[wave]\nfile=" << wav_.string() << "\n";
        setenv("ALSOFT_DRIVERS", "wave", 1);
        setenv("ALSOFT_CONF", (dir_ / "alsoft.conf").c_str(), 1);
    }

public:
    ~AudioOutputTest() override { fs::remove_all(dir_); }

protected:
    static engine::EngineOptions Options() {
        engine::EngineOptions o;
        o.logToStderr = false;
        return o;
    }

    bool OpenDevice() {
        std::string error;
        auto backend = engine::OpenAlBackend::Open(error);
        EXPECT_TRUE(backend) << error;
        if (!backend) {
            return false;
        }
        engine_.Service<engine::AudioSystem>().UseBackend(std::move(backend));
        return true;
    }

    // Closes the device, which finishes the file, and reads it back.
    std::shared_ptr<engine::AudioClip> CloseAndRead() {
        engine_.Service<engine::AudioSystem>().UseBackend(nullptr);
        std::string error;
        auto clip = engine::AudioClip::LoadWav(wav_.string(), error);
        EXPECT_TRUE(clip) << error;
        return clip;
    }

    engine::AudioSource* MakeSource() {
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
        const auto& s = clip.samples();
        const auto first = static_cast<size_t>(from * clip.frequency()) * clip.channels();
        const auto last =
            std::min(s.size(), static_cast<size_t>(to * clip.frequency()) * clip.channels());
        int peak = 0;
        for (size_t i = first; i < last; ++i) {
            peak = std::max(peak, std::abs(static_cast<int>(s[i])));
        }
        return peak / 32768.0;
    }

    static void Sleep(double seconds) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }

    engine::Engine engine_;
    fs::path dir_;
    fs::path wav_;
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
    EXPECT_LT(Peak(*written, length - 0.3, length), 1e-3);  // and then stopped
}

TEST_F(AudioOutputTest, MasterVolumeZeroSilencesEverything) {
    ASSERT_TRUE(OpenDevice());
    engine_.Service<engine::AudioSystem>().SetMasterVolume(0);
    MakeSource()->Play();
    Sleep(0.4);
    const auto written = CloseAndRead();
    ASSERT_TRUE(written);
    EXPECT_LT(Peak(*written, 0, written->length()), 1e-3);
}

}  // namespace
