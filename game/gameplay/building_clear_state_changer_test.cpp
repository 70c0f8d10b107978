/*
 * Paints a test building's mask directly and steps game time to see when BuildingClearStateChanger
 * changes state, what the hub reports and how the two material parameters move. The building comes
 * from BuildingFactory, so its components work together as in the game. With frames of 0.05 s, the
 * moment of a check can be counted in frames. HubJournal keeps the hub's events as text in their
 * order, which lets a test compare whole sequences.
 */
#include "game/gameplay/building_clear_state_changer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/gameplay/building_factory.h"
#include "packages/tween/value_tween.h"
#include "tests/support/gameplay_test_support.h"

namespace game {
namespace {

using paint::Channel;
using State = BuildingModel::BuildingCleaningState;
using Journal = std::vector<std::string>;
using testing::PaintTexels;

// One building built at game time 0 with a threshold of 50 %, a hub, and 0.05 s frames.
class CleaningTest : public testing::GameplayTest {
protected:
    CleaningTest() : journal(MakeHub()) {
        RegisterTestBuilding("Room_A/Bld_A_01", {.ptintPercent = 50});
        building = BuildingFactory(1, 1, MakeAnchors()).Build();
        surface = building->GetComponent<paint::PaintableSurface>();
        model = building->GetComponent<BuildingModel>();
        renderer = building->GetComponent<engine::MeshRenderer>();
        journal.seen.clear();  // the new building itself
    }

    void Frame() { Frames(1, 0.05); }
    float Foam() const { return renderer->drawMaterial()->GetFloat("_FoamFiller"); }
    float Clean() const { return renderer->drawMaterial()->GetFloat("_CleartxtrFiller"); }
    // GetKeyDown answers for the frame in which the key goes down, so one frame runs with it
    // pressed; the release gets a frame of its own so that the next press counts as new.
    void PressSpace() {
        engine.input.PushKey(engine::KeyCode::Space, true);
        Frame();
        engine.input.PushKey(engine::KeyCode::Space, false);
        Frame();
    }

    testing::HubJournal journal;
    engine::GameObject* building = nullptr;
    paint::PaintableSurface* surface = nullptr;
    BuildingModel* model = nullptr;
    engine::MeshRenderer* renderer = nullptr;
};

TEST_F(CleaningTest, ThePaintedShareMustExceedTheThreshold) {
    // 5000 texels being half, the mask counts 10000. The check compares 50 >= 50 and returns, as a
    // share equal to the threshold is not enough.
    PaintTexels(*surface, Channel::Red, 5000);  // exactly 50 %
    Advance(0.5);
    EXPECT_EQ(model->buildingCleaningState, State::Dirty);
    EXPECT_TRUE(journal.seen.empty());

    PaintTexels(*surface, Channel::Red, 5001);  // 50.01 %
    // Three frames, the spacing of two checks at this frame length, so one check is bound to fall
    // within them.
    Advance(0.15);
    EXPECT_EQ(model->buildingCleaningState, State::Foam);
    EXPECT_EQ(journal.seen, Journal{"controls off"});
}

TEST_F(CleaningTest, ChecksOnlyOnceMoreThanATenthOfASecondHasPassed) {
    surface->Fill(Channel::Red, 255);
    Frame();  // 0.05 s
    Frame();  // 0.1 s: exactly a tenth after the timer's start
    EXPECT_EQ(model->buildingCleaningState, State::Dirty);
    Frame();  // 0.15 s
    EXPECT_EQ(model->buildingCleaningState, State::Foam);
}

TEST_F(CleaningTest, ACheckExactlyATenthAfterTheLastOneIsSkipped) {
    // A check that changes nothing still resets the timer, so the tenth counts anew from 0.15 s.
    Advance(0.15);  // the first check, with nothing painted
    surface->Fill(Channel::Red, 255);
    Frame();  // 0.2 s
    Frame();  // 0.25 s: a tenth after the last check
    EXPECT_EQ(model->buildingCleaningState, State::Dirty);
    Frame();  // 0.3 s
    EXPECT_EQ(model->buildingCleaningState, State::Foam);
}

TEST_F(CleaningTest, StoppedGameTimeMakesNoChecks) {
    surface->Fill(Channel::Red, 255);
    // Frames go on but game time stands still, so the time since the last check does not grow.
    engine::Time::SetTimeScale(0);
    Advance(1);
    EXPECT_EQ(model->buildingCleaningState, State::Dirty);
    engine::Time::SetTimeScale(1);
    Advance(0.15);
    EXPECT_EQ(model->buildingCleaningState, State::Foam);
}

TEST_F(CleaningTest, NoSecondChangeWhileTheFoamTweenRuns) {
    surface->Fill(Channel::Red, 255);
    surface->Fill(Channel::Green, 255);  // the water's share is already past it
    Advance(0.15);                       // Dirty -> Foam, the tween starts
    ASSERT_EQ(model->buildingCleaningState, State::Foam);
    // The state is already Foam and green is full, so only TweenProcessFlag holds back the step to
    // Clear.
    Advance(0.4);  // several checks during the 0.5 s tween
    EXPECT_EQ(model->buildingCleaningState, State::Foam);
    EXPECT_EQ(journal.seen, Journal{"controls off"});

    // The foam tween runs from 0.15 s to about 0.65 s. The check at 0.6 s is still refused; the
    // one at 0.75 s finds the flag cleared and starts the wash.
    Advance(0.3);  // the tween ends, and the next check starts the wash
    EXPECT_EQ(model->buildingCleaningState, State::Clear);
    EXPECT_EQ(journal.seen,
              (Journal{"controls off", "controls on", "foam complete", "controls off"}));
    // The state has been Clear since the wash began, but the hub hears of it only when this second
    // tween of 0.5 s ends.
    Advance(0.7);
    EXPECT_EQ(journal.seen, (Journal{"controls off", "controls on", "foam complete", "controls off",
                                     "clear complete"}));
    EXPECT_EQ(CountLogged(engine::LogType::Info, "Foam Complete"), 1);
    EXPECT_EQ(CountLogged(engine::LogType::Info, "Clear Complete"), 1);
}

TEST_F(CleaningTest, TheParameterJumpsToTheShareAndEasesUpToOneInHalfASecond) {
    // 6000 of 10000 texels give a share of 0.6, above the threshold of 0.5 and the value the tween
    // starts from.
    PaintTexels(*surface, Channel::Red, 6000);
    Advance(0.15);
    ASSERT_EQ(model->buildingCleaningState, State::Foam);
    std::vector<float> seen;
    for (int i = 0; i < 10; ++i) {  // 0.5 s
        Frame();
        seen.push_back(Foam());
    }
    EXPECT_GE(seen.front(), 0.6f);
    EXPECT_LT(seen.front(), 1.0f);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // One frame past the half second, by which time the tween has set its last value and called
    // OnFoamComplete.
    Frame();
    EXPECT_EQ(Foam(), 1.0f);
    EXPECT_EQ(journal.seen.back(), "foam complete");
    // The foam phase drives its own parameter only; the wash has not begun.
    EXPECT_EQ(Clean(), 0.0f);
    // The renderer's own copy changes, not the material the template shares.
    EXPECT_EQ(renderer->sharedMaterial()->GetFloat("_FoamFiller"), 0.0f);
}

TEST_F(CleaningTest, WhenCleanChecksDoNothing) {
    Frame();  // the building's first frame: it starts Dirty
    model->buildingCleaningState = State::Clear;
    surface->Fill(Channel::Red, 255);
    surface->Fill(Channel::Green, 255);
    Advance(1);
    EXPECT_EQ(model->buildingCleaningState, State::Clear);
    EXPECT_TRUE(journal.seen.empty());
    // A tween would sit on the building as a component, so its absence shows that none was
    // started.
    EXPECT_EQ(building->GetComponent<tween::ValueTween>(), nullptr);
    EXPECT_EQ(Foam(), 0.0f);
    EXPECT_EQ(Clean(), 0.0f);
}

TEST_F(CleaningTest, SpaceBarSetsTheFoamToHalfInEveryState) {
    Frame();
    for (State state : {State::Dirty, State::Foam, State::Clear}) {
        SCOPED_TRACE(static_cast<int>(state));
        model->buildingCleaningState = state;
        // A value other than 0.5 is set first, so that the 0.5 read below must come from this key
        // press and not from an earlier round.
        renderer->material().SetFloat("_FoamFiller", 0.1f);
        PressSpace();
        EXPECT_EQ(Foam(), 0.5f);
        EXPECT_EQ(model->buildingCleaningState, state);
    }
    // Nothing is painted in this test, so checks that fall into these frames find a share of 0 and
    // leave state and hub alone.
    EXPECT_TRUE(journal.seen.empty());
}

}  // namespace
}  // namespace game
