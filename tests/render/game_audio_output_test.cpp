#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "content/sounds/audio_objects.h"
#include "content/sounds/game_sounds.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/openal/openal_backend.h"
#include "game/audio/uisfx_manager.h"
#include "tests/support/audio_test_support.h"

namespace {

namespace fs = std::filesystem;

// The game's own sound objects playing through OpenAL Soft's file-writing back end: what would
// reach the speakers lands in a WAVE file. OpenAL reads its settings once per process; the
// path is the one the engine's own output tests use, so both can run in one process.
class GameAudioOutputTest : public game::testing::AudioTest {
protected:
    GameAudioOutputTest() {
        dir_ = fs::temp_directory_path() / ("sudsville-audio-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        wav_ = dir_ / "out.wav";
        std::ofstream(dir_ / "alsoft.conf")
            << "[general]\nchannels=mono\n[wave]\nfile=" << wav_.string() << "\n";
        setenv("ALSOFT_DRIVERS", "wave", 1);
        setenv("ALSOFT_CONF", (dir_ / "alsoft.conf").c_str(), 1);
        content::sounds::WaitForMusic();  // made before the device opens, as at a real start
    }

public:
    ~GameAudioOutputTest() override { fs::remove_all(dir_); }

protected:
    bool OpenDevice() {
        std::string error;
        auto device = engine::OpenAlBackend::Open(error);
        EXPECT_TRUE(device) << error;
        if (!device) {
            return false;
        }
        engine.Service<engine::AudioSystem>().UseBackend(std::move(device));
        return true;
    }

    // Steps frames in real time for `seconds`.
    void Play(double seconds) {
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(16667));
        }
    }

    // The loudest sample of everything written, as a share of full scale.
    double WrittenPeak() {
        engine.world.DestroyEverything();
        engine.Service<engine::AudioSystem>().UseBackend(nullptr);
        std::string error;
        auto clip = engine::AudioClip::LoadWav(wav_.string(), error);
        EXPECT_TRUE(clip) << error;
        if (!clip) {
            return -1;
        }
        EXPECT_GT(clip->length(), 0.5);
        int peak = 0;
        for (int16_t s : clip->samples()) {
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        return peak / 32768.0;
    }

    fs::path dir_;
    fs::path wav_;
};

TEST_F(GameAudioOutputTest, TheGameIsHeardWithAudioOn) {
    ASSERT_TRUE(OpenDevice());
    content::BuildAudio();
    Play(0.2);
    game::UISFXManager::ClickSound();
    hub->OnFoamComplete();  // the success chime
    Play(0.8);              // the music starts
    EXPECT_GT(WrittenPeak(), 0.05);
}

TEST_F(GameAudioOutputTest, NothingIsHeardWithAudioOff) {
    SetAudio(false);
    ASSERT_TRUE(OpenDevice());
    content::BuildAudio();
    Play(0.2);
    game::UISFXManager::ClickSound();
    hub->OnFoamComplete();
    Play(0.8);
    EXPECT_LT(WrittenPeak(), 1e-3);
}

}  // namespace
