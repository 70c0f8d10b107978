#include "content/entry_scene.h"

#include <gtest/gtest.h>

#include "content/content.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_query.h"
#include "game/app/black_screen.h"
#include "game/gameplay/building_model.h"
#include "game/state/constants.h"
#include "game/state/game_progress_saver.h"
#include "game/ui/dialogs/entry_point_ui.h"
#include "game/ui/selection/buildings_selector.h"
#include "tests/support/progress_test_support.h"

namespace content {
namespace {

class EntrySceneTest : public game::testing::ProgressTest {
protected:
    EntrySceneTest() { RegisterContent(engine); }

    // A run's start: the entry scene, and its first frame.
    void Launch() {
        engine.scenes.LoadNow(0);
        entry = engine::FindObjectOfType<game::EntryPointUI>();
        ASSERT_NE(entry, nullptr);
        panel = entry->content->gameObject();
        EXPECT_FALSE(panel->activeSelf());  // hidden from the start
        Frames(1);
    }
    bool Stored() const { return backend->stored.count(game::GameProgressSaver::kKey) > 0; }
    bool StoredAccepted() { return Stored() && game::GameData::LoadGameData()->termsOfUseAccepted; }
    bool Tap(const std::string& name) {
        const auto at = engine::ui::LocateUi(name);
        if (!at) {
            return false;
        }
        engine.input.PushPrimaryDown(*at);
        Frames(1);
        engine.input.PushPrimaryUp(*at);
        Frames(1);
        return true;
    }

    engine::Ref<game::EntryPointUI> entry;
    engine::Ref<engine::GameObject> panel;
};

TEST_F(EntrySceneTest, AFirstRunAsksAndStoresNothingUntilAccepted) {
    Launch();
    EXPECT_TRUE(panel->activeSelf());
    Frames(60);
    EXPECT_EQ(engine.scenes.activeScene, 0);
    EXPECT_FALSE(Stored());
}

TEST_F(EntrySceneTest, TheTermsLinkOpensTheDocumentAndLeavesThePanel) {
    Launch();
    ASSERT_TRUE(Tap("TermsLink"));
    ASSERT_TRUE(Tap("TermsLink"));
    EXPECT_EQ(
        engine.application.openedLinks,
        (std::vector<std::string>{game::Constants::TermsOfUseUrl, game::Constants::TermsOfUseUrl}));
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(Stored());
    EXPECT_EQ(engine.scenes.activeScene, 0);
}

TEST_F(EntrySceneTest, AcceptingStoresAtOnceThenFadesIntoTheGameScene) {
    Launch();
    ASSERT_TRUE(Tap("TermsAcceptButton"));
    EXPECT_TRUE(entry->accepting());
    EXPECT_TRUE(StoredAccepted());  // before the fade has ended
    auto* fader = engine::FindObjectOfType<game::BlackScreen>();
    ASSERT_NE(fader, nullptr);
    Frames(1);
    EXPECT_GT(fader->currentAlpha(), 0.0f);
    EXPECT_EQ(engine.scenes.activeScene, 0);
    // The fader takes the taps meanwhile: a second tap reaches nothing.
    for (const engine::ui::UiElementInfo& info : engine::ui::DescribeUi()) {
        if (info.name == "TermsAcceptButton") {
            EXPECT_FALSE(info.reachable);
        }
    }
    Frames(60);
    EXPECT_EQ(engine.scenes.activeScene, 1);
}

TEST_F(EntrySceneTest, KilledDuringTheFadeTheNextRunGoesStraightToTheGame) {
    Launch();
    ASSERT_TRUE(Tap("TermsAcceptButton"));
    Frames(2);
    EXPECT_EQ(engine.scenes.activeScene, 0);
    // The process ends here; a new one reads what was stored.
    Restart();
    engine.scenes.LoadNow(0);
    entry = engine::FindObjectOfType<game::EntryPointUI>();
    panel = entry->content->gameObject();
    Frames(1);
    EXPECT_FALSE(panel.get() && panel->activeSelf());
    EXPECT_EQ(engine.scenes.activeScene, 1);
}

// Looks at the panel in every frame after the game's per-frame code, before the UI is drawn.
class PanelWatch : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> panel;
    bool seen = false;

protected:
    void LateUpdate() override { seen = seen || (panel.get() && panel->activeInHierarchy()); }
};

TEST_F(EntrySceneTest, ALaterRunNeverShowsThePanel) {
    game::GameData::LoadGameData()->SetTermsAccepted();
    Restart();
    engine.scenes.LoadNow(0);
    entry = engine::FindObjectOfType<game::EntryPointUI>();
    engine::GameObject* watcher = engine::GameObject::Create("Watch");
    engine::DontDestroyOnLoad(watcher);
    auto* watch = watcher->AddComponent<PanelWatch>();
    watch->panel = entry->content->gameObject();
    EXPECT_FALSE(watch->panel->activeSelf());
    Frames(3);
    EXPECT_FALSE(watch->seen);
    EXPECT_EQ(engine.scenes.activeScene, 1);
}

// What a returning player's screen shows, frame by frame after the game's per-frame code (the
// fader has stepped): the entry scene draws nothing of its own, and the game scene stays black
// until its fader fades in, by which time the building or the map is there.
class StartWatch : public engine::Behaviour {
public:
    int entryFramesShown = 0;  // frames where the entry screen's background or panel showed
    int uncoveredFrames = 0;   // frames of the game scene not fully black
    int bareFrames = 0;        // of those, frames with neither a building nor the map

protected:
    void LateUpdate() override {
        if (auto* entry = engine::FindObjectOfType<game::EntryPointUI>()) {
            for (engine::ui::Image* part : {entry->background.get(), entry->content.get()}) {
                entryFramesShown += part && part->gameObject()->activeInHierarchy() ? 1 : 0;
            }
            return;
        }
        auto* fader = engine::FindObjectOfType<game::BlackScreen>();
        if (fader && fader->myImage && fader->myImage->color.a >= 1) {
            return;
        }
        ++uncoveredFrames;
        if (!engine::FindObjectOfType<game::BuildingModel>() &&
            !engine::FindObjectOfType<game::BuildingsSelector>()) {
            ++bareFrames;
        }
    }
};

class ReturningPlayerTest : public EntrySceneTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ReturningPlayerTest, SeesBlackUntilTheFadeInShowsTheBuildingOrTheMap) {
    {
        const bool sold = GetParam();
        auto record = game::GameData::LoadGameData();
        record->SetTermsAccepted();
        if (sold) {
            record->SetSoldBuilding("1_1");  // the map opens rather than a building
        }
        Restart();
        engine.scenes.LoadNow(0);
        engine::GameObject* watcher = engine::GameObject::Create("StartWatch");
        engine::DontDestroyOnLoad(watcher);
        auto* watch = watcher->AddComponent<StartWatch>();
        Frames(40);
        EXPECT_EQ(engine.scenes.activeScene, 1);
        EXPECT_EQ(watch->entryFramesShown, 0);
        EXPECT_GT(watch->uncoveredFrames, 10);  // the fade-in has run
        EXPECT_EQ(watch->bareFrames, 0);
        EXPECT_NE(
            sold ? static_cast<engine::Object*>(engine::FindObjectOfType<game::BuildingsSelector>())
                 : engine::FindObjectOfType<game::BuildingModel>(),
            nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(BuildingOrMap, ReturningPlayerTest, ::testing::Bool());

// The panel on the screens the game must suit.
class EntryLookTest : public EntrySceneTest, public ::testing::WithParamInterface<glm::ivec2> {};

TEST_P(EntryLookTest, ThePanelFitsAndItsLinkAndButtonAreReachable) {
    engine.screen.width = GetParam().x;
    engine.screen.height = GetParam().y;
    Launch();
    const glm::vec2 screen(GetParam());
    std::vector<std::string> reachable = {"TermsLink", "TermsAcceptButton"};
    for (const engine::ui::UiElementInfo& info : engine::ui::DescribeUi()) {
        if (info.name.rfind("Terms", 0) != 0) {
            continue;
        }
        EXPECT_GE(info.min.x, 0) << info.name;
        EXPECT_GE(info.min.y, 0) << info.name;
        EXPECT_LE(info.max.x, screen.x) << info.name;
        EXPECT_LE(info.max.y, screen.y) << info.name;
        if (std::erase(reachable, info.name)) {
            EXPECT_TRUE(info.reachable) << info.name;
            EXPECT_GE(info.max.y - info.min.y, 0.05f * std::min(screen.x, screen.y)) << info.name;
        }
    }
    EXPECT_TRUE(reachable.empty());
}

INSTANTIATE_TEST_SUITE_P(Screens, EntryLookTest,
                         ::testing::Values(glm::ivec2(1080, 1920), glm::ivec2(390, 844),
                                           glm::ivec2(1536, 2048), glm::ivec2(1280, 720)));

}  // namespace
}  // namespace content
