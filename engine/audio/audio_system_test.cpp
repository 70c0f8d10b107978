/*
 * Tests the sound switch through real sources: what an off cuts, what stays quiet after it, what
 * listeners see and whether the switch survives a change of device. Sounding is checked through
 * isPlaying, and started sounds are counted from the notes in the engine's outside calls.
 */
#include "engine/audio/audio_system.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

// Two speakers on the silent, time-keeping back end: one looping its main clip, one with a
// one-shot over it.
class AudioSwitchTest : public testing::EngineTest {
protected:
    AudioSwitchTest() {
        // 2000 samples at 1000 Hz last 2 s; the one-shots do not loop, so the clip itself has to
        // outlast the checks.
        clip_ = AudioClip::FromSamples("tone", std::vector<float>(2000, 0.1f), 1, 1000);
        loop_ = Speaker("Loop");
        loop_->SetLoop(true);
        shots_ = Speaker("Shots");
    }
    AudioSource* Speaker(const char* name) {
        auto* source = GameObject::Create(name)->AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->clip = clip_;
        return source;
    }
    AudioSystem& audio() { return engine.Service<AudioSystem>(); }
    // Counts the sounds noted since the last call, as Take empties the record; entries of other
    // kinds are passed over.
    size_t SoundsNoted() {
        size_t n = 0;
        for (const auto& entry : engine.outsideCalls.Take()) {
            n += entry.contains("sound") ? 1 : 0;
        }
        return n;
    }

    std::shared_ptr<AudioClip> clip_;
    AudioSource* loop_ = nullptr;
    AudioSource* shots_ = nullptr;
};

TEST_F(AudioSwitchTest, OffCutsEverySourceAtOnceAndKeepsLaterOnesQuiet) {
    loop_->Play();
    shots_->PlayOneShot(clip_);
    // Clears the two notes made so far, so the count below covers only what follows the off.
    SoundsNoted();
    audio().SetEnabled(false);
    // No frame between: the switch itself silenced them.
    EXPECT_FALSE(loop_->isPlaying());
    EXPECT_FALSE(shots_->isPlaying());

    loop_->Play();
    shots_->PlayOneShot(clip_);
    AudioSource* late = Speaker("Late");
    late->Play();
    Frames(3);
    EXPECT_FALSE(loop_->isPlaying());
    EXPECT_FALSE(shots_->isPlaying());
    EXPECT_FALSE(late->isPlaying());
    EXPECT_EQ(SoundsNoted(), 0u);

    audio().SetEnabled(true);
    Frames(1);
    EXPECT_FALSE(loop_->isPlaying()) << "switching on resumes nothing by itself";
    loop_->Play();
    late->PlayOneShot(clip_);
    EXPECT_TRUE(loop_->isPlaying());
    EXPECT_TRUE(late->isPlaying());
    EXPECT_EQ(SoundsNoted(), 2u);
}

TEST_F(AudioSwitchTest, ListenersHearEachMoveOnceAndAnOffBeforeItsCut) {
    std::vector<bool> heard;
    std::vector<bool> loopSoundingWhenHeard;
    const Subscription subscription = audio().enabledChanged.Subscribe([&](bool on) {
        heard.push_back(on);
        loopSoundingWhenHeard.push_back(loop_->isPlaying());
        shots_->PlayOneShot(clip_);  // starts only with the switch on
    });
    loop_->Play();
    audio().SetEnabled(false);
    // A repeat of the same position returns early and raises nothing.
    audio().SetEnabled(false);
    EXPECT_FALSE(shots_->isPlaying());
    audio().SetEnabled(true);
    audio().SetEnabled(true);
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    // The loop still sounds when the off is heard and is cut afterwards; at the on it is silent,
    // since nothing resumes it.
    EXPECT_EQ(loopSoundingWhenHeard, (std::vector<bool>{true, false}));
    EXPECT_TRUE(shots_->isPlaying());
}

TEST_F(AudioSwitchTest, ANewDeviceKeepsTheSwitchWhereItWas) {
    audio().SetEnabled(false);
    // nullptr puts in a fresh silent device; the switch is held outside the device and stays off.
    audio().UseBackend(nullptr);
    loop_->Play();
    EXPECT_FALSE(loop_->isPlaying());
    EXPECT_FALSE(audio().enabled());
}

}  // namespace
}  // namespace engine
