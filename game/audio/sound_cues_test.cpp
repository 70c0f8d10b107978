/*
 * Checks SoundCues through hub events, money changes and its static calls, and AudioSettingGate
 * through a looping source, by the names of the sounds started. Both fixtures prepare a dormant
 * object and activate it last, so that clips and settings are in place before the first callback
 * runs.
 */
#include "game/audio/sound_cues.h"

#include <gtest/gtest.h>

#include "game/audio/audio_setting_gate.h"
#include "tests/support/audio_test_support.h"

namespace game {
namespace {

using Names = std::vector<std::string>;

class SoundCuesTest : public testing::AudioTest {
protected:
    SoundCuesTest() {
        engine::GameObject* object = Dormant("Cues");
        cues = object->AddComponent<SoundCues>();
        cues->successChime = Clip("success", 0.5f);
        cues->coinChime = Clip("coin", 0.5f);
        cues->confettiPop = Clip("confetti", 0.5f);
        cues->fanfare = Clip("fanfare", 0.5f);
        object->SetActive(true);
        // SoundCues subscribes in Start, so a frame must pass before hub events reach it. The
        // money at that moment becomes the base for the first comparison.
        Frames(1);  // it hears the hub from now on
        Taken("sound");
    }
    SoundCues* cues = nullptr;
};

TEST_F(SoundCuesTest, ChimesForCompletionsMoneyGainedAndConfettiOnlyWithAudioOn) {
    hub->OnFoamComplete();
    hub->OnClearComplete();
    data().ChangeMoney(50);
    // The remembered sum follows downwards too, so a later gain is measured from the lowered
    // amount.
    data().ChangeMoney(-20);  // money spent is no news
    SoundCues::PlayConfetti();
    SoundCues::PlayFanfare();
    EXPECT_EQ(Taken("sound"), (Names{"success", "success", "coin", "confetti", "fanfare"}));

    SetAudio(false);
    // The events still reach SoundCues, which has no audio check of its own; PlayOneShot is what
    // starts nothing.
    hub->OnFoamComplete();
    data().ChangeMoney(50);
    SoundCues::PlayConfetti();
    SoundCues::PlayFanfare();
    EXPECT_TRUE(Taken("sound").empty());
}

// A dirt loop as the building templates make it: looping, started by its gate.
class AudioSettingGateTest : public testing::AudioTest {
protected:
    engine::AudioSource* MakeLoop() {
        engine::GameObject* object = Dormant("Smoke");
        auto* source = object->GetComponent<engine::AudioSource>();
        source->clip = Clip("dirt", 1);
        source->SetLoop(true);
        object->AddComponent<AudioSettingGate>();
        object->SetActive(true);
        return source;
    }
};

TEST_F(AudioSettingGateTest, FollowsTheSettingButAGameStopStays) {
    engine::AudioSource* loop = MakeLoop();
    EXPECT_TRUE(loop->isPlaying());
    SetAudio(false);
    Frames(1);
    EXPECT_FALSE(loop->isPlaying());
    SetAudio(true);
    Frames(1);
    EXPECT_TRUE(loop->isPlaying());
    // This stop comes from outside while audio stays on, so the setting has not changed and the
    // loop must remain quiet.
    loop->Stop();  // the dirt is washed off
    Frames(5);
    EXPECT_FALSE(loop->isPlaying());
}

TEST_F(AudioSettingGateTest, WithAudioOffItNeverStartsUntilAudioComesOn) {
    SetAudio(false);
    Taken("sound");
    engine::AudioSource* loop = MakeLoop();
    Frames(5);
    EXPECT_TRUE(Taken("sound").empty());
    SetAudio(true);
    Frames(1);
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_EQ(Taken("sound"), Names{"dirt"});
}

}  // namespace
}  // namespace game
