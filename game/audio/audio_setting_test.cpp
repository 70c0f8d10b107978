#include "game/audio/audio_setting.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "game/audio/music_manager.h"
#include "game/audio/touch_vibro_controller.h"
#include "packages/haptics/haptics.h"
#include "tests/support/audio_test_support.h"

namespace game {
namespace {

// Music playing, the vibration manager with its finger-held ticks, and every move of the
// engine's sound switch noted.
class SettingsHandOffTest : public testing::AudioTest {
protected:
    SettingsHandOffTest() {
        engine::GameObject* object = Dormant("Music");
        music = object->AddComponent<MusicManager>();
        music->musicClips = {Clip("m1", 10), Clip("m2", 10)};
        object->SetActive(true);
        engine::GameObject* vibration = engine::GameObject::Create("Vibration");
        vibration->AddComponent<DeviceVibrationManager>();
        vibration->AddComponent<TouchVibroController>();
        Frames(1);
        subscription = engine.Service<engine::AudioSystem>().enabledChanged.Subscribe(
            [this](bool on) { moves.push_back(on); });
        engine.outsideCalls.Take();
    }
    // Sounds and haptics since the last call, by kind and name.
    std::vector<std::string> Calls() {
        std::vector<std::string> names;
        for (const auto& entry : engine.outsideCalls.Take()) {
            for (const auto& [kind, value] : entry.items()) {
                if (kind == "sound" || kind == "haptic") {
                    names.push_back(kind + " " + value.get<std::string>());
                }
            }
        }
        return names;
    }

    MusicManager* music = nullptr;
    std::vector<bool> moves;
    engine::Subscription subscription;
};

TEST_F(SettingsHandOffTest, AChangeReachesTheSoundAndTheHapticsAtOnceAndOnce) {
    ASSERT_TRUE(music->audioSource->isPlaying());
    SetAudio(false);
    // No frame has run: the change itself silenced the music and keeps new sounds quiet.
    EXPECT_FALSE(music->audioSource->isPlaying());
    music->StartPlay(1);
    EXPECT_FALSE(music->audioSource->isPlaying());
    SetVibrate(false);
    DeviceVibrationManager::Vibrate();
    DeviceVibrationManager::TriggerSuccess();
    EXPECT_TRUE(Calls().empty());
    EXPECT_FALSE(haptics::IsEnabled());
    EXPECT_EQ(moves, std::vector<bool>{false}) << "the vibration's change left the sound alone";

    SetGameSettings(true, true);
    EXPECT_EQ(moves, (std::vector<bool>{false, true}));
    DeviceVibrationManager::Vibrate();
    EXPECT_EQ(Calls(), std::vector<std::string>{"haptic impact"});
}

TEST_F(SettingsHandOffTest, NothingReadsTheRecordPerFrame) {
    SetGameSettings(false, false);
    Calls();
    // Written behind the hand-off's back: whatever read the record each frame would now play
    // the music or tick for the finger held down.
    data().gameSettings->audio = true;
    data().gameSettings->vibrate = true;
    engine.input.PushPrimaryDown({200, 300});
    Frames(120);
    EXPECT_FALSE(music->audioSource->isPlaying());
    EXPECT_TRUE(Calls().empty());
    // Handed on, the same values take effect at once.
    SetGameSettings(true, true);
    Frames(2);
    const std::vector<std::string> calls = Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "sound m2"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "haptic impact"), calls.end());
}

}  // namespace
}  // namespace game
