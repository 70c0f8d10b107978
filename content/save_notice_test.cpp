/*
 * Runs the game scene on an in-memory preferences backend whose writes can be made to fail, and
 * checks that the notice's strip follows the outcome of each save. The test changes money, steps
 * frames so that a save is attempted, then reads the strip's active state and finally the stored
 * data.
 */
#include "content/save_notice.h"

#include <gtest/gtest.h>

#include "content/content.h"
#include "engine/prefs/memory_prefs_backend.h"
#include "engine/prefs/preferences.h"
#include "game/app/root/main.h"
#include "game/gameplay/game_controller.h"
#include "game/state/game_progress_saver.h"
#include "game/state/unsaved_progress_notice.h"
#include "tests/support/engine_fixture.h"

namespace content {
namespace {

class SaveNoticeTest : public engine::testing::EngineTest {
protected:
    SaveNoticeTest() {
        // Set before the scene loads, so the game saves through the backend the test controls.
        engine.SetService(std::make_shared<engine::Preferences>(backend));
        RegisterContent(engine);
        engine.scenes.LoadNow(1);
        Frames(30);
    }

    bool NoticeShown() {
        auto* notice = engine.world.FindObjectOfType<game::UnsavedProgressNotice>();
        engine::GameObject* strip = notice ? notice->panel.get() : nullptr;
        // A missing notice or panel fails here, so the false returned below cannot pass for a
        // hidden strip.
        EXPECT_NE(strip, nullptr);
        return strip && strip->activeInHierarchy();
    }
    game::GameData& data() {
        return game::Main::instance()->components->gameController->gameData();
    }

    std::shared_ptr<engine::MemoryPrefsBackend> backend =
        std::make_shared<engine::MemoryPrefsBackend>();
};

// The notice shows from the failed save until one lands: the next change, or the retry it makes
// itself while nothing changes.
TEST_F(SaveNoticeTest, ShowsWhileTheProgressIsInMemoryOnly) {
    EXPECT_FALSE(NoticeShown());

    backend->failWrites = true;
    data().ChangeMoney(5);
    Frames(1);
    EXPECT_TRUE(NoticeShown());
    EXPECT_FALSE(game::GameProgressSaver::ProgressOnDisk());

    backend->failWrites = false;
    data().ChangeMoney(5);
    Frames(1);
    EXPECT_FALSE(NoticeShown());

    backend->failWrites = true;
    data().ChangeMoney(5);
    Frames(1);
    EXPECT_TRUE(NoticeShown());
    backend->failWrites = false;
    const int writes = backend->writes;
    // The data stays unchanged from here, so only the retry can write; the wait counts 60 frames a
    // second, plus two to spare.
    Frames(static_cast<int>(game::UnsavedProgressNotice::kRetrySeconds * 60) + 2);
    EXPECT_FALSE(NoticeShown());
    EXPECT_EQ(backend->writes, writes + 1);
    EXPECT_NE(backend->stored.at(game::GameProgressSaver::kKey), "");
    // The live money includes the last 5, whose own save failed, so the retry must have stored the
    // current state.
    EXPECT_EQ(game::GameProgressSaver::Deserialize(backend->stored.at("data"))->money,
              data().money());
}

}  // namespace
}  // namespace content
