/*
 * Tests a source's playback against engine time that the tests step by hand. The fixture builds an
 * engine, one object and one source with a short clip; each test then plays, steps time or toggles
 * the source, and asks whether it still sounds.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/engine.h"

namespace engine {
namespace {

// Headless: the silent back end keeps time with the engine's real clock, 1/60 s a frame.
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() : engine_(Options()) {
        // 500 samples at 1000 Hz last 0.5 s.
        clip_ = AudioClip::FromSamples("half second", std::vector<float>(500, 0.1f), 1, 1000);
        object_ = GameObject::Create("Speaker");
        source_ = object_->AddComponent<AudioSource>();
        source_->playOnAwake = false;
        source_->clip = clip_;
    }
    static EngineOptions Options() {
        EngineOptions o;
        o.logToStderr = false;
        return o;
    }
    void Seconds(double s) {
        // Rounds to whole frames: 0.4 s is 24 steps and 0.2 s is 12.
        for (long i = 0; i < std::lround(s * 60); ++i) {
            engine_.Step(1.0 / 60);
        }
    }
    Engine engine_;
    std::shared_ptr<AudioClip> clip_;
    GameObject* object_ = nullptr;
    AudioSource* source_ = nullptr;
};

TEST_F(AudioSourceTest, PlaysForTheClipsLengthThenStops) {
    source_->Play();
    EXPECT_TRUE(source_->isPlaying());
    Seconds(0.4);
    EXPECT_TRUE(source_->isPlaying());
    // 0.6 s in all, past the clip's 0.5 s.
    Seconds(0.2);
    EXPECT_FALSE(source_->isPlaying());
}

TEST_F(AudioSourceTest, LoopKeepsPlayingUntilStopped) {
    source_->SetLoop(true);
    source_->Play();
    // Four times the clip's length, so only looping can keep it sounding.
    Seconds(2);
    EXPECT_TRUE(source_->isPlaying());
    source_->Stop();
    EXPECT_FALSE(source_->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndStopEndsThemToo) {
    source_->PlayOneShot(clip_);
    Seconds(0.3);
    source_->PlayOneShot(clip_);
    Seconds(0.3);  // the first has ended, the second plays on
    EXPECT_TRUE(source_->isPlaying());
    source_->Stop();
    EXPECT_FALSE(source_->isPlaying());
}

TEST_F(AudioSourceTest, DisabledSourcesAreSilentAndPlayOnAwakeStartsOnEnable) {
    source_->SetEnabled(false);
    source_->Play();
    EXPECT_FALSE(source_->isPlaying());

    source_->playOnAwake = true;
    // The clip is already set, so enabling the source runs OnEnable and starts it.
    source_->SetEnabled(true);
    EXPECT_TRUE(source_->isPlaying());
    object_->SetActive(false);
    EXPECT_FALSE(source_->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenCreated) {
    GameObject* other = GameObject::Create("Music");
    // Inactive while the clip is set: OnEnable starts nothing without a clip, so activation must
    // come last.
    other->SetActive(false);
    auto* music = other->AddComponent<AudioSource>();
    music->clip = clip_;
    other->SetActive(true);
    EXPECT_TRUE(music->isPlaying());
}

}  // namespace
}  // namespace engine
