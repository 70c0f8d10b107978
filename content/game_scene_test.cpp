/*
 * Loads scene 1 into a fresh engine and checks the state it leaves: one application root, the
 * message list, the black fader, the focus events and the scene anchors. The fixture only
 * registers the content, so each test chooses when to load and can look at the world beforehand.
 * LoadNow builds the scene before it returns, while Frames lets the start sequence and the fade
 * run on. What happens during the load is therefore checked before the first Frames call.
 */
#include "content/game_scene.h"

#include <gmock/gmock.h>

#include "content/content.h"
#include "engine/ui/image.h"
#include "game/app/black_screen.h"
#include "game/app/debug.h"
#include "game/app/messenger.h"
#include "game/app/root/main.h"
#include "game/app/scene_root_container.h"
#include "game/app/util.h"
#include "tests/support/engine_fixture.h"

namespace content {
namespace {

class GameSceneTest : public engine::testing::EngineTest {
protected:
    GameSceneTest() { RegisterContent(engine); }
};

TEST_F(GameSceneTest, StartsOnceAndASecondLoadLeavesOneRoot) {
    EXPECT_EQ(game::Main::instance(), nullptr);
    engine.scenes.LoadNow(1);
    game::Main* root = game::Main::instance();
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->components, nullptr);
    EXPECT_NE(root->components->gameEventsController, nullptr);
    Frames(10);

    // The second load brings in another root while the first is alive. The newcomer has to go: the
    // pointer stays the same and one Main is left. The load line is logged twice but the start
    // line once, as the start sequence belongs to the surviving root.
    engine.scenes.LoadNow(1);
    Frames(10);
    EXPECT_EQ(game::Main::instance(), root);
    EXPECT_EQ(engine.world.FindObjectsOfType<game::Main>().size(), 1u);
    EXPECT_EQ(CountLogged(engine::LogType::Info, "scene was loaded"), 2);
    EXPECT_EQ(CountLogged(engine::LogType::Info,
                          "started app ver " + engine::Application::version() + ".1"),
              1);
}

// The message list is set up before the root wakes, so the first load's line is on it.
TEST_F(GameSceneTest, FirstLoadLineReachesTheMessageList) {
    // Both are static and outlive a scene, so they are reset here; otherwise lines from an earlier
    // test would upset the count below.
    game::MSGR::firstTimeInit = true;
    game::MSGR::messStrs().clear();
    engine.scenes.LoadNow(1);
    ASSERT_NE(game::Messenger::instance, nullptr);
    const auto& lines = game::MSGR::messStrs();
    // The load line is the twelfth, at index 11, behind eleven earlier entries; index 10 holds a
    // ".".
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines.back(), "scene was loaded");
    EXPECT_EQ(lines[10], ".");
}

TEST_F(GameSceneTest, StartSequenceForcesTheFaderBlackAndItFadesBackInRealTime) {
    engine.scenes.LoadNow(1);
    game::BlackScreen* fader = game::Main::instance()->components->blackScreen;
    ASSERT_NE(fader, nullptr);
    engine::Time::SetTimeScale(0);  // the fade must not care
    Frames(1);                      // the start line; black until the building is there
    EXPECT_EQ(fader->myImage->color.a, 1.0f);
    const glm::vec3 middle(static_cast<float>(engine.screen.width) / 2,
                           static_cast<float>(engine.screen.height) / 2, 0);
    EXPECT_TRUE(game::Util::IsAnyCanvasElementsUnderThePointer(middle));  // taps are blocked
    // With the time scale at zero, only a fade running on unscaled time can finish in these
    // frames.
    Frames(60);
    // At most zero rather than equal, because the last step may overshoot.
    EXPECT_LE(fader->currentAlpha(), 0.0f);
    EXPECT_FALSE(fader->enabled());
    EXPECT_FALSE(game::Util::IsAnyCanvasElementsUnderThePointer(middle));
}

// The first frame drawn is already black, so the bare stage never shows before the fade-in.
TEST_F(GameSceneTest, TheFirstFrameIsBlackAndTheFadeTakesOverFromIt) {
    engine.scenes.LoadNow(1);
    game::BlackScreen* fader = game::Main::instance()->components->blackScreen;
    ASSERT_NE(fader, nullptr);
    ASSERT_NE(fader->myImage, nullptr);
    // Checked before any frame has run, so the black must come from the load itself.
    EXPECT_EQ(fader->myImage->color.a, 1.0f);
    Frames(1);
    EXPECT_EQ(fader->myImage->color.a, 1.0f);
    Frames(60);
    EXPECT_LE(fader->myImage->color.a, 0.0f);
}

TEST_F(GameSceneTest, StartLineFollowsTheEndOfTheFirstFrame) {
    engine.scenes.LoadNow(1);
    EXPECT_EQ(logged.size(), 1u);  // "scene was loaded", during the load
    Frames(1);
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[1].frame, 1);
}

TEST_F(GameSceneTest, FocusChangesReachTheHubInOrder) {
    engine.scenes.LoadNow(1);
    std::vector<bool> seen;
    // No frame runs between the focus changes and the check, so the hub has to call its listeners
    // at once.
    game::Main::gameEventsController()->OnGetApplicationFocus.AddListener(
        [&](bool focus) { seen.push_back(focus); });
    engine.application.SetFocus(false);
    engine.application.SetFocus(true);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(GameSceneTest, AnchorsAreWiredAndFoundOnce) {
    engine.scenes.LoadNow(1);
    game::SceneRootContainer* anchors = game::SceneRootContainer::Instance();
    ASSERT_NE(anchors, nullptr);
    EXPECT_TRUE(anchors->objectPositions().CheckMembers());
    EXPECT_EQ(game::SceneRootContainer::Instance(), anchors);
    EXPECT_EQ(CountLogged(engine::LogType::Error, "Not all members are installed in SceneRoot"), 0);
}

TEST_F(GameSceneTest, MissingAnchorIsReportedByTheObjectsName) {
    auto* container =
        engine::GameObject::Create("Anchors")->AddComponent<game::SceneRootContainer>();
    EXPECT_EQ(CountLogged(engine::LogType::Error, "Not all members are installed in Anchors"), 1);
    // Enabling again repeats the check, so the count rises to two without a new object.
    container->SetEnabled(false);
    container->SetEnabled(true);
    EXPECT_EQ(CountLogged(engine::LogType::Error, "Not all members are installed in Anchors"), 2);
}

TEST_F(GameSceneTest, RootThatIsNotAMainLeavesMainInstanceEmpty) {
    // A live root of another type: instance() must give null rather than this object cast to Main.
    struct OtherRoot : game::AbstractMain {};
    engine::GameObject::Create("Other")->AddComponent<OtherRoot>();
    EXPECT_EQ(game::Main::instance(), nullptr);
    engine.scenes.LoadNow(1);  // the game scene's root meets a live root and removes itself
    EXPECT_EQ(game::Main::instance(), nullptr);
}

}  // namespace
}  // namespace content
