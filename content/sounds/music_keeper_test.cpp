#include "content/sounds/music_keeper.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/platform/background_work.h"
#include "tests/support/audio_test_support.h"

namespace content {
namespace {

// A playlist of three made tracks of a second each, the keeper beside its manager, on a back end
// that is not silent (but keeps time like the silent one).
class MusicKeeperTest : public game::testing::AudioTest {
protected:
    MusicKeeperTest() {
        engine::KeepBackgroundWorkNiced();  // SettlesTo waits by the clock, beside a busy test run
        UseHeardBackend();
        engine::GameObject* object = Dormant("Music");
        music = object->AddComponent<game::MusicManager>();
        music->playOnAwake = false;
        for (int i = 0; i < 3; ++i) {
            music->musicClips.push_back(
                engine::AudioClip::Made("track " + std::to_string(i + 1), 1, 1000, 1000, [this, i] {
                    ++makes[i];
                    return std::vector<int16_t>(1000, 100);
                }));
        }
        keeper = object->AddComponent<MusicKeeper>();
        keeper->manager = music;
        keeper->makeNextAfter = 1e9;
        object->SetActive(true);
    }

    void UseHeardBackend() {
        engine.Service<engine::AudioSystem>().UseBackend(std::make_unique<engine::NullAudioBackend>(
            [this] { return engine.time.realtimeSinceStartup; }));
    }

    // Which tracks hold their samples, one letter each: "-x-".
    std::string Held() const {
        std::string held;
        for (const auto& clip : music->musicClips) {
            held += clip->samplesReady() ? 'x' : '-';
        }
        return held;
    }

    // Steps frames until the tracks held are `expected`, or two seconds of wall time pass.
    std::string SettlesTo(const std::string& expected) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (Held() != expected && std::chrono::steady_clock::now() < until) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return Held();
    }

    game::MusicManager* music = nullptr;
    MusicKeeper* keeper = nullptr;
    std::atomic<int> makes[3] = {0, 0, 0};
};

TEST_F(MusicKeeperTest, KeepsOnlyTheNextTrackMadeAndLetsThePlayingOneGo) {
    music->musicClips[0]->Prepare();
    music->StartPlay(0);
    Frames(1);
    EXPECT_EQ(Held(), "---");  // the device has the first; the second is not due yet
    keeper->makeNextAfter = 0;
    EXPECT_EQ(SettlesTo("-x-"), "-x-");
    Advance(1.1);  // the first ends, the manager starts the second
    ASSERT_EQ(music->currentClipNum, 1);
    EXPECT_EQ(SettlesTo("--x"), "--x");
    Advance(1.1);
    ASSERT_EQ(music->currentClipNum, 2);
    EXPECT_EQ(SettlesTo("x--"), "x--");  // after the last, the first again
    EXPECT_EQ(makes[0], 2);
    EXPECT_EQ(makes[1], 1);
    EXPECT_EQ(makes[2], 1);
}

TEST_F(MusicKeeperTest, WhileNothingPlaysTheTrackThatStartsNextIsMadeAtOnce) {
    SetAudio(false);
    music->currentClipNum = 1;
    EXPECT_EQ(SettlesTo("--x"), "--x");
    SetAudio(true);
    Frames(2);
    EXPECT_EQ(music->currentClipNum, 2);
    EXPECT_EQ(Held(), "---");
}

TEST_F(MusicKeeperTest, ARandomPlaylistKeepsEveryTrackMade) {
    music->playRandom = true;
    EXPECT_EQ(SettlesTo("xxx"), "xxx");
}

TEST_F(MusicKeeperTest, ASilentRunMakesNothing) {
    engine.Service<engine::AudioSystem>().UseBackend(nullptr);
    music->StartPlay(0);
    keeper->makeNextAfter = 0;
    Advance(3.5);
    EXPECT_EQ(Held(), "---");
    EXPECT_EQ(makes[0] + makes[1] + makes[2], 0);
}

}  // namespace
}  // namespace content
