/*
 * Runs MusicManager frame by frame and judges it by the names of the sounds it started. A test
 * builds a dormant object, fills in its fields and only then activates it, since Awake starts the
 * first clip at once. Taken("sound") hands over the names recorded since the last call, so an
 * extra call empties the record before the part under test.
 */
#include "game/audio/music_manager.h"

#include <gtest/gtest.h>

#include "tests/support/audio_test_support.h"

namespace game {
namespace {

using Names = std::vector<std::string>;

class MusicManagerTest : public testing::AudioTest {
protected:
    // A sequential playlist of three one-second clips "m1".."m3", started on creation.
    MusicManager* MakeMusic(bool playRandom = false, const char* name = "Music") {
        // Filled after activation, the list would still be empty when Awake calls StartPlay(0),
        // and the next Update would go on to index 1, "m2".
        engine::GameObject* object = Dormant(name);
        auto* music = object->AddComponent<MusicManager>();
        music->playRandom = playRandom;
        music->musicClips = {Clip("m1", 1), Clip("m2", 1), Clip("m3", 1)};
        object->SetActive(true);
        return music;
    }
};

TEST_F(MusicManagerTest, PlaysThePlaylistInOrderAndComesBackToTheFirst) {
    MusicManager* music = MakeMusic();
    EXPECT_EQ(Taken("sound"), Names{"m1"});
    EXPECT_TRUE(music->audioSource->isPlaying());
    EXPECT_FALSE(music->audioSource->loop());
    // The index goes 0, 1, 2; the third time StartNextPlay gets 3, which is not below the list's
    // size, and wraps to 0.
    Frames(63);  // each clip runs one second, the next starts in the frame after
    Frames(63);
    Frames(63);
    EXPECT_EQ(Taken("sound"), (Names{"m2", "m3", "m1"}));
    EXPECT_EQ(music->currentClipNum, 0);
}

TEST_F(MusicManagerTest, AudioOffStopsInTheFirstFrameAndOnAgainGoesToTheNextClip) {
    MusicManager* music = MakeMusic();
    Frames(63);  // clip 2 plays
    ASSERT_EQ(music->currentClipNum, 1);
    Taken("sound");
    SetAudio(false);
    Frames(1);
    EXPECT_FALSE(music->audioSource->isPlaying());
    Frames(120);
    EXPECT_TRUE(Taken("sound").empty());
    SetAudio(true);
    // Switching on only sets a flag in the manager; the next Update starts the clip, here 1 + 1 =
    // 2.
    Frames(1);
    EXPECT_EQ(Taken("sound"), Names{"m3"});
    EXPECT_EQ(music->currentClipNum, 2);
}

TEST_F(MusicManagerTest, CreatedWithAudioOffItStaysSilentAndStartsWithTheFirstClipLater) {
    // With audio off, StartFirstPlay sets the index to the last clip, 2, so that the first Update
    // with audio on wraps 3 to 0.
    SetAudio(false);
    MusicManager* music = MakeMusic();
    Frames(5);
    EXPECT_TRUE(Taken("sound").empty());
    EXPECT_FALSE(music->audioSource->isPlaying());
    SetAudio(true);
    Frames(1);
    EXPECT_EQ(Taken("sound"), Names{"m1"});
}

TEST_F(MusicManagerTest, StartPlayRefusesAClipBeyondTheList) {
    MusicManager* music = MakeMusic();
    // The index is stored only after the range check, so a refused call leaves the current clip as
    // it was.
    EXPECT_FALSE(music->StartPlay(3));
    EXPECT_FALSE(music->StartPlay(-1));
    EXPECT_EQ(music->currentClipNum, 0);
    EXPECT_TRUE(music->StartPlay(2));
    EXPECT_EQ(music->currentClipNum, 2);
}

TEST_F(MusicManagerTest, RandomPlayStaysInsideTheList) {
    MusicManager* music = MakeMusic(true);
    for (int i = 0; i < 30; ++i) {
        music->StartRandomPlay();
        EXPECT_GE(music->currentClipNum, 0);
        EXPECT_LT(music->currentClipNum, 3);
    }
}

TEST_F(MusicManagerTest, EmptyPlaylistIsSilent) {
    engine::GameObject* object = Dormant("Music");
    auto* music = object->AddComponent<MusicManager>();
    // StartPlay(0) refuses even index 0 here, as it is not below a size of 0, and Update returns
    // before it picks a clip.
    object->SetActive(true);
    Frames(5);
    EXPECT_FALSE(music->audioSource->isPlaying());
    EXPECT_TRUE(Taken("sound").empty());
}

TEST_F(MusicManagerTest, SecondCopyRemovesItselfAndTheMusicGoesOn) {
    MusicManager* music = MakeMusic();
    Frames(10);
    Taken("sound");
    // Held as a Ref because the copy's object is destroyed; once that has taken effect the Ref
    // tests false, where a bare pointer would dangle.
    engine::Ref<engine::GameObject> copy = MakeMusic(false, "Music copy")->gameObject();
    Frames(1);
    EXPECT_EQ(MusicManager::instance.get(), music);
    EXPECT_FALSE(copy);
    EXPECT_TRUE(music->audioSource->isPlaying());
    EXPECT_TRUE(Taken("sound").empty());  // not restarted
}

}  // namespace
}  // namespace game
