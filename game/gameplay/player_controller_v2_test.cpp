#include "game/gameplay/player_controller_v2.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/epsilon.hpp>

#include "tests/support/nozzle_test_support.h"

namespace game {
namespace {

constexpr float kDragTolerance = 1e-4f;
using testing::ExpectNear;
using testing::kBottomMark;
using testing::kNozzleDt;
using testing::kNozzleFrame;
using testing::kTopMark;

// The nozzle's stage with the dragged nozzle, its two jets 0.35 ahead of it, and the anchor its
// tilt is measured from.
class PlayerControllerTest : public testing::NozzleTest {
protected:
    PlayerControllerTest() : NozzleTest(0.35f) {
        controller = nozzle->gameObject()->AddComponent<PlayerControllerV2>();
        controller->xMin = -2;
        controller->xMax = 2;
        controller->playerVerticalAnchor =
            engine::GameObject::Create("NozzleAnchor", rig)->transform();
        controller->FoamDispenser = MakeJet("FoamJet", {0, 0, 0.35f});
        controller->WaterDispenser = MakeJet("WaterJet", {0, 0, 0.35f});
    }

    // A press at the screen centre, then `frames` moves of `step` pixels each. A finger that
    // would leave the screen lifts and presses at the centre again, as a player's strokes do.
    // `check` runs after every move.
    template <class Check>
    void Drag(glm::vec2 step, int frames, Check check) {
        const glm::vec2 centre(256, 512);
        glm::vec2 at = centre;
        Down(at);
        for (int i = 0; i < frames; ++i) {
            const glm::vec2 next = at + step;
            if (next.x < 0 || next.x > 512 || next.y < 0 || next.y > 1024) {
                Up(at);
                at = centre;
                Down(at);
            }
            at += step;
            MoveTo(at);
            check();
        }
        Up(at);
    }
    void Drag(glm::vec2 step, int frames) {
        Drag(step, frames, [] {});
    }

    PlayerControllerV2* controller = nullptr;
};

TEST_F(PlayerControllerTest, NothingMovesBeforeABuildingIsRegistered) {
    Frames(1, kNozzleFrame);
    Drag({40, 80}, 10);
    ExpectNear(nozzle->localPosition(), {0, 1.5f, 0}, kDragTolerance);
    ExpectNear(aim->position(), {0, 1.5f, 0}, kDragTolerance);
    EXPECT_EQ(controller->lastMousePosition, glm::vec2(0));
}

TEST_F(PlayerControllerTest, TheFirstFrameOfAPressNeverMoves) {
    Announce();
    // An earlier press left the pointer far away; this one starts already moving.
    controller->lastMousePosition = {0.9f, 0.9f};
    engine.input.PushPrimaryDown({100, 100});
    engine.input.PushPrimaryMove({300, 700});
    Frames(1, kNozzleFrame);
    ExpectNear(nozzle->localPosition(), {0, 1.5f, 0}, kDragTolerance);
    EXPECT_EQ(controller->lastMousePosition, glm::vec2(300, 700) / glm::vec2(512, 1024));
    EXPECT_EQ(controller->relativeDragVector, glm::vec2(0));
}

TEST_F(PlayerControllerTest, OnlyADragFasterThanTheThresholdMoves) {
    struct Case {
        glm::vec2 step;  // pixels per frame
        bool moves;
    };
    // 4 px across or 8 px up per 1/64 s is exactly 0.5 screen per second.
    const Case cases[] = {
        {{4, 0}, false}, {{0, 8}, false}, {{0, -8}, false}, {{-4, 0}, false},
        {{5, 0}, true},  {{0, 9}, true},  {{3, 6}, true},   {{1, 1}, false},
    };
    Announce();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.step.x << ", " << c.step.y);
        nozzle->SetLocalPosition({0, 1.5f, 0});
        Down({256, 512});
        MoveTo(glm::vec2(256, 512) + c.step);
        const glm::vec3 moved = nozzle->localPosition() - glm::vec3(0, 1.5f, 0);
        EXPECT_EQ(glm::length(moved) > 0, c.moves);
        if (!c.moves) {
            EXPECT_EQ(controller->relativeDragVector, glm::vec2(0));
        }
        EXPECT_EQ(controller->lastMousePosition,
                  (glm::vec2(256, 512) + c.step) / glm::vec2(512, 1024));
        Up(glm::vec2(256, 512) + c.step);
    }
}

TEST_F(PlayerControllerTest, AFlickMovesAtMostPlayerSpeedTimesTheFrameOnEachAxis) {
    struct Case {
        glm::vec2 step;
        glm::vec2 expected;  // local x and y moved
    };
    const float full = 2 * kNozzleDt;
    const Case cases[] = {
        {{200, 450}, {full, full}},
        {{-200, -450}, {-full, -full}},
        {{200, 0}, {full, 0}},
        {{6, 12}, {full * 0.75f, full * 0.75f}},  // 0.75 screens per second: not capped
    };
    Announce();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.step.x << ", " << c.step.y);
        nozzle->SetLocalPosition({0, 1.5f, 0});
        Down({256, 512});
        MoveTo(glm::vec2(256, 512) + c.step);
        const glm::vec3 moved = nozzle->localPosition() - glm::vec3(0, 1.5f, 0);
        EXPECT_NEAR(moved.x, c.expected.x, 1e-6f);
        EXPECT_NEAR(moved.y, c.expected.y, 1e-6f);
        EXPECT_EQ(moved.z, 0);
        Up(glm::vec2(256, 512) + c.step);
    }
}

TEST_F(PlayerControllerTest, NozzleAndAimStayWithinTheirBoundsWhateverTheDrag) {
    Announce();
    nozzle->SetLocalPosition({0.5f, 1.5f, 0.25f});  // a rig with the nozzle set off its anchor
    const auto withinBounds = [&] {
        const float y = nozzle->position().y;
        ASSERT_GE(y, kBottomMark + 1 - kDragTolerance);
        ASSERT_LE(y, kTopMark + 3 + kDragTolerance);
        const glm::vec3 target = aim->position();
        ASSERT_EQ(target.x, 0);
        ASSERT_EQ(target.z, 0);
        ASSERT_GE(target.y, kBottomMark);
        ASSERT_LE(target.y, kTopMark);
        ASSERT_GE(nozzle->localPosition().x, -2);
        ASSERT_LE(nozzle->localPosition().x, 2);
        ASSERT_EQ(nozzle->localPosition().z, 0.25f);
    };
    // Fast zigzags, each far longer than the way to the bounds, and slow ones between them.
    struct Leg {
        glm::vec2 step;
        int frames;
    };
    const Leg legs[] = {{{60, 90}, 200},  {{-60, -90}, 200}, {{60, -90}, 200},
                        {{-60, 90}, 200}, {{5, -9}, 60},     {{-7, 12}, 60}};
    for (int lap = 0; lap < 2; ++lap) {
        for (const Leg& leg : legs) {
            Drag(leg.step, leg.frames, withinBounds);
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}

TEST_F(PlayerControllerTest, LongDragsEndAtTheBounds) {
    struct Case {
        glm::vec2 step;
        float localX;
        float worldY;
        float aimY;
    };
    const Case cases[] = {
        {{64, 128}, 2, kTopMark + 3, kTopMark},
        {{-64, -128}, -2, kBottomMark + 1, kBottomMark + 1},
        {{0, -128}, 0, kBottomMark + 1, kBottomMark + 1},
    };
    Announce();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.step.x << ", " << c.step.y);
        nozzle->SetLocalPosition({0, 1.5f, 0});
        Drag(c.step, 200);  // at full speed 128 frames go from the rig's start to any bound
        EXPECT_NEAR(nozzle->localPosition().x, c.localX, kDragTolerance);
        EXPECT_NEAR(nozzle->position().y, c.worldY, kDragTolerance);
        ExpectNear(aim->position(), {0, c.aimY, 0}, kDragTolerance);
    }
}

TEST_F(PlayerControllerTest, WithTheControlsOffNothingMovesAndThePointerIsNotTaken) {
    Announce();
    hub().TurnControls(false);
    Drag({9, 18}, 10);
    EXPECT_FALSE(controller->controlsAvailable);
    ExpectNear(nozzle->localPosition(), {0, 1.5f, 0}, kDragTolerance);
    EXPECT_EQ(controller->lastMousePosition, glm::vec2(0));

    hub().TurnControls(true);
    Drag({9, 18}, 10);
    EXPECT_GT(nozzle->localPosition().x, 0);
    EXPECT_GT(nozzle->localPosition().y, 1.5f);
}

TEST_F(PlayerControllerTest, TheNozzleLooksStraightAheadWithinTheMarksAndAtTheAimAbove) {
    Announce();
    // Up, then sideways, staying below the top mark: forward is +z wherever it stands.
    Drag({0, 9}, 10);
    ASSERT_LT(nozzle->position().y, kTopMark);
    ExpectNear(nozzle->forward(), {0, 0, 1}, kDragTolerance);
    ExpectNear(nozzle->up(), {0, 1, 0}, kDragTolerance);
    Drag({64, 0}, 20);
    ASSERT_GT(nozzle->localPosition().x, 0.5f);
    ExpectNear(nozzle->forward(), {0, 0, 1}, kDragTolerance);

    // Back on the centre line and well above the top mark: it aims at the target.
    nozzle->SetLocalPosition({0, 1.5f, 0});
    Drag({0, 128}, 150);
    ASSERT_GT(nozzle->position().y, kTopMark + 2);
    const glm::vec3 towardsAim = glm::normalize(aim->position() - nozzle->position());
    ExpectNear(nozzle->forward(), towardsAim, kDragTolerance);
    EXPECT_LT(nozzle->forward().y, -0.3f);

    // Off the centre line above the mark: still tipped down, and turned in towards the centre.
    Drag({-64, 0}, 30);
    ASSERT_LT(nozzle->localPosition().x, -0.5f);
    EXPECT_LT(nozzle->forward().y, -0.1f);
    EXPECT_GT(nozzle->forward().x, 0);
    EXPECT_GT(nozzle->forward().z, 0.5f);
}

TEST_F(PlayerControllerTest, JetsFollowTheBuildingsCleaning) {
    engine::Transform* foam = controller->FoamDispenser;
    engine::Transform* water = controller->WaterDispenser;
    hub().NewBuildingAppear(building);  // before the first frame: not subscribed yet
    EXPECT_FALSE(Active(foam));

    Announce();
    EXPECT_TRUE(Active(foam));
    EXPECT_FALSE(Active(water));
    EXPECT_EQ(controller->targetClamp.get(), building->GetComponentInChildren<BuildingControl>());

    hub().OnFoamComplete();
    EXPECT_FALSE(Active(foam));
    EXPECT_TRUE(Active(water));
    EXPECT_TRUE(controller->controlsAvailable);

    hub().OnClearComplete();
    EXPECT_FALSE(Active(foam));
    EXPECT_FALSE(Active(water));

    hub().NewBuildingAppear(building);
    EXPECT_TRUE(Active(foam));
    EXPECT_FALSE(Active(water));
    Frames(5, kNozzleFrame);
    EXPECT_EQ(hub().OnNewBuildingAppearEvent.ListenerCount(), 1u);  // subscribed once
}

TEST_F(PlayerControllerTest, ADestroyedBuildingStopsTheNozzle) {
    Announce();
    engine::Destroy(building);
    Frames(1, kNozzleFrame);
    Drag({9, 18}, 10);
    ExpectNear(nozzle->localPosition(), {0, 1.5f, 0}, kDragTolerance);
}

TEST_F(PlayerControllerTest, AGoneNozzleLeavesTheHub) {
    engine::Destroy(building);  // its own control listens to the hub too
    Frames(1, kNozzleFrame);
    ASSERT_EQ(hub().OnFoamCompleteEvent.ListenerCount(), 1u);
    ASSERT_EQ(hub().OnControllsTurnEvent.ListenerCount(), 1u);
    engine::Destroy(nozzle->gameObject());
    Frames(1, kNozzleFrame);
    EXPECT_EQ(hub().OnFoamCompleteEvent.ListenerCount(), 0u);
    EXPECT_EQ(hub().OnClearCompleteEvent.ListenerCount(), 0u);
    EXPECT_EQ(hub().OnNewBuildingAppearEvent.ListenerCount(), 0u);
    EXPECT_EQ(hub().OnControllsTurnEvent.ListenerCount(), 0u);
}

}  // namespace
}  // namespace game
