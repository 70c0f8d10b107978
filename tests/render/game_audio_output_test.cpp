#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "content/sounds/audio_objects.h"
#include "content/sounds/game_sounds.h"
#include "engine/audio/audio_system.h"
#include "game/audio/uisfx_manager.h"
#include "tests/support/audio_test_support.h"
#include "tests/support/wave_output.h"

namespace {

// The game's own sound objects playing through OpenAL's file device; the music is made before
// the device opens, as at a real start.
class GameAudioOutputTest : public game::testing::AudioTest {
protected:
    GameAudioOutputTest() { content::sounds::WaitForMusic(); }

    bool OpenDevice() { return output_.Open(engine); }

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
        auto clip = output_.CloseAndRead(engine);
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

    engine::testing::WaveOutput output_;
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
