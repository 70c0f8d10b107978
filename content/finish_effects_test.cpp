/*
 * Drives the finish's rewards through the game's own event hub in the real game scene, then reads
 * the results back from FinishEffects, the camera's position and the list of outside calls. The
 * fixture has the scene running and the camera at rest before a test body starts. A test then
 * raises a completion event, checks what shows at once, and steps frames to check what moves or
 * ends. Frames count as sixtieths of a second, so the frame counts here stand for times.
 */
#include "content/finish_effects.h"

#include <algorithm>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "content/camera_framing.h"
#include "content/content.h"
#include "engine/ui/text.h"
#include "game/app/root/main.h"
#include "game/gameplay/building_model.h"
#include "game/gameplay/game_controller.h"
#include "tests/support/engine_fixture.h"

namespace content {
namespace {

// The game scene with its first building up and the camera settled on it.
class FinishEffectsTest : public engine::testing::EngineTest {
protected:
    FinishEffectsTest() {
        RegisterContent(engine);
        engine.scenes.LoadNow(1);
        // The building comes some frames after the load. The wait ends as soon as it is there and
        // gives up after 180 frames, so a scene without one cannot hang the run.
        for (int i = 0; i < 180 && !engine::FindObjectOfType<game::BuildingModel>(); ++i) {
            Frames(1);
        }
        // Tests measure the push from the camera's position at their start, so a camera still
        // settling would be counted as pushed.
        Frames(60);
        finish = engine::FindObjectOfType<FinishEffects>();
        camera = engine::FindObjectOfType<CameraFraming>();
        // Drops what loading noted, so that the counts begin with the test's own events.
        engine.outsideCalls.Take();
    }

    game::GameEventsController& hub() { return *game::Main::gameEventsController(); }
    void SetAudio(bool on) {
        game::GameData& data = game::Main::instance()->components->gameController->gameData();
        // Passes the current vibrate setting back, so that only the audio changes.
        data.SetGameSettings(data.currentSettings().vibrate, on);
    }
    int Sounds(const std::string& name) {
        int n = 0;
        for (const auto& call : engine.outsideCalls.Take()) {
            n += call.contains("sound") && call["sound"] == name ? 1 : 0;
        }
        return n;
    }

    FinishEffects* finish = nullptr;
    CameraFraming* camera = nullptr;
};

TEST_F(FinishEffectsTest, FoamCompletePopsBubblesWithThePopAndTheChime) {
    ASSERT_NE(finish, nullptr);
    hub().OnFoamComplete();
    EXPECT_GT(finish->bubbleCount(), 20);
    // Taken once and kept, as both counts below need the same list.
    const auto calls = engine.outsideCalls.Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), engine::OutsideCalls::Entry{{"sound", "pop"}}),
              1);
    EXPECT_EQ(
        std::count(calls.begin(), calls.end(), engine::OutsideCalls::Entry{{"sound", "success"}}),
        1);
    // 45 frames are 0.75 s, the whole of kDuration.
    Frames(45);
    EXPECT_EQ(finish->bubbleCount(), 0);
}

// The praise, the sparkles and the camera's nudge are over before the offers come (0.8 s),
// and the praise never takes a tap.
TEST_F(FinishEffectsTest, ClearCompleteCelebratesAndIsOverBeforeTheOffers) {
    ASSERT_NE(finish, nullptr);
    ASSERT_NE(camera, nullptr);
    const glm::vec3 rest = camera->transform()->position();
    hub().OnClearComplete();
    EXPECT_EQ(Sounds("success"), 1);
    engine::ui::Text* praise = finish->praise();
    ASSERT_NE(praise, nullptr);
    EXPECT_TRUE(praise->gameObject()->activeInHierarchy());
    const auto& praises = FinishEffects::Praises();
    EXPECT_NE(std::find(praises.begin(), praises.end(), praise->text()), praises.end());
    EXPECT_FALSE(praise->raycastTarget);

    Frames(15);  // a quarter of a second in: sparkling, the camera pushed in
    EXPECT_GT(finish->sparkleCount(), 0);
    EXPECT_GT(glm::length(camera->transform()->position() - rest), 0.2f);

    // 15 + 33 = 48 frames, three past the end of kDuration.
    Frames(33);  // 0.8 s
    EXPECT_FALSE(praise->gameObject()->activeInHierarchy());
    EXPECT_FALSE(finish->celebrating());
    EXPECT_EQ(finish->sparkleCount(), 0);
    EXPECT_LT(glm::length(camera->transform()->position() - rest), 1e-3f);
}

// Reduced motion keeps the camera still and makes far fewer bubbles and sparkles (under half,
// allowing for their random timing).
TEST_F(FinishEffectsTest, ReducedMotionKeepsTheCameraStillAndSparklesLess) {
    ASSERT_NE(finish, nullptr);
    ASSERT_NE(camera, nullptr);
    struct Seen {
        int bubbles = 0, sparkles = 0;
        float cameraMoved = 0;
    };
    auto finishOnce = [&] {
        Seen seen;
        const glm::vec3 rest = camera->transform()->position();
        hub().OnFoamComplete();
        // Read before any frame can age the burst.
        seen.bubbles = finish->bubbleCount();
        hub().OnClearComplete();
        for (int i = 0; i < 48; ++i) {
            Frames(1);
            // Sparkles start after delays and die at different times, so the peak is kept rather
            // than one frame's count.
            seen.sparkles = std::max(seen.sparkles, finish->sparkleCount());
            seen.cameraMoved =
                std::max(seen.cameraMoved, glm::length(camera->transform()->position() - rest));
        }
        return seen;
    };
    const Seen normal = finishOnce();
    game::GameData& data = game::Main::instance()->components->gameController->gameData();
    game::GameSettings settings = data.currentSettings();
    settings.reducedMotion = true;
    data.SetGameSettings(settings);
    const Seen reduced = finishOnce();
    EXPECT_GT(normal.cameraMoved, 0.2f);
    EXPECT_LT(reduced.cameraMoved, 1e-4f);
    // Without this, a run with no bubbles at all would pass the next check.
    EXPECT_GT(reduced.bubbles, 0);
    EXPECT_LE(reduced.bubbles * 2, normal.bubbles);
    EXPECT_GT(reduced.sparkles, 0);
    EXPECT_LE(reduced.sparkles * 2, normal.sparkles);
}

TEST_F(FinishEffectsTest, WithAudioOffTheFinishIsSilentButStillShows) {
    ASSERT_NE(finish, nullptr);
    SetAudio(false);
    hub().OnFoamComplete();
    hub().OnClearComplete();
    EXPECT_EQ(Sounds("pop") + Sounds("success"), 0);
    EXPECT_TRUE(finish->celebrating());
    // The same event sounds once audio is back, which shows that the setting caused the silence.
    SetAudio(true);
    hub().OnClearComplete();
    EXPECT_EQ(Sounds("success"), 1);
}

}  // namespace
}  // namespace content
