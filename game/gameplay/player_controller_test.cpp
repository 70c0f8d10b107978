#include "game/gameplay/player_controller.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/epsilon.hpp>

#include "engine/render/camera.h"
#include "tests/support/nozzle_test_support.h"

namespace game {
namespace {

constexpr float kChaseTolerance = 1e-3f;
using testing::ExpectNear;
using testing::kNozzleDt;
using testing::kNozzleFrame;
constexpr float kRigHeight = 0.35f;
using testing::kTopMark;
// The camera stands level, 6.4 in front of the rig's plane: every pointer point lies in it.
constexpr float kCameraDistance = 6.4f;

// The nozzle's stage with a level camera facing the rig at the screen's centre and the chasing
// nozzle with its two jets.
class ChasingNozzleTest : public testing::NozzleTest {
protected:
    ChasingNozzleTest() : NozzleTest(kRigHeight) {
        engine::GameObject* camera = engine::GameObject::Create("Camera");
        camera->transform()->SetPosition({0, kRigHeight + 1.5f, -3.6f - kCameraDistance});
        camera->AddComponent<engine::Camera>()->fieldOfView = 60;
        controller = nozzle->gameObject()->AddComponent<PlayerController>();
        controller->xMin = -2;
        controller->xMax = 2;
        controller->dispenserFromCameraOffset = kCameraDistance;
        controller->FoamDispenser = MakeJet("FoamJet");
        controller->WaterDispenser = MakeJet("WaterJet");
    }

    // The world point the pointer at `at` stands for, in the rig's plane.
    glm::vec3 PointerPoint(glm::vec2 at) const {
        return engine::Camera::main()->ScreenToWorldPoint({at.x, at.y, kCameraDistance});
    }

    // A press at `from`, moving fast enough to count, `frames` frames towards and then on `to`.
    void DragTo(glm::vec2 from, glm::vec2 to, int frames) {
        Down(from);
        for (int i = 1; i <= frames; ++i) {
            // Wobble a few pixels once there, so that every frame is a drag.
            const float wobble = (i % 2 == 0) ? 6.0f : -6.0f;
            MoveTo(i == 1 ? to : to + glm::vec2(wobble, 0));
        }
        Up(to);
    }

    PlayerController* controller = nullptr;
};

TEST_F(ChasingNozzleTest, BeforeABuildingADragPinsTheLocalHeightToZero) {
    Frames(1, kNozzleFrame);
    EXPECT_EQ(controller->yMin, 0);
    EXPECT_EQ(controller->yMax, 0);
    DragTo({256, 512}, {400, 900}, 30);
    EXPECT_NEAR(nozzle->localPosition().y, 0, kChaseTolerance);
    // Sideways it still chases the pointer, and the aim target is not touched without marks.
    EXPECT_NEAR(nozzle->localPosition().x, PointerPoint({400, 900}).x, 0.1f);
    ExpectNear(aim->position(), {0, 1.5f, 0}, kChaseTolerance);
}

TEST_F(ChasingNozzleTest, ABuildingSetsTheHeightBoundsFromItsTopMarkAsALocalBound) {
    Announce();
    EXPECT_EQ(controller->yMin, 1);
    EXPECT_FLOAT_EQ(controller->yMax, kTopMark + 3);
    // Far above the screen's reach the nozzle stops at local yMax, a rig's height above the
    // world height the mark gives.
    controller->dispenserFromCameraOffset = 60;
    DragTo({256, 512}, {256, 1024}, 200);
    EXPECT_NEAR(nozzle->localPosition().y, kTopMark + 3, kChaseTolerance);
    EXPECT_NEAR(nozzle->position().y, kTopMark + 3 + kRigHeight, kChaseTolerance);
    DragTo({256, 512}, {256, 0}, 200);
    EXPECT_NEAR(nozzle->localPosition().y, 1, kChaseTolerance);
    DragTo({256, 512}, {0, 512}, 200);
    EXPECT_NEAR(nozzle->localPosition().x, -2, kChaseTolerance);
}

TEST_F(ChasingNozzleTest, EachDragFrameCoversAFixedShareOfTheWayToThePointer) {
    Announce();
    Down({256, 512});
    const glm::vec3 start = nozzle->position();
    const glm::vec2 at(300, 600);
    MoveTo(at);
    const float share = kNozzleDt * 2 * 10;  // frame time x playerSpeed x 10
    ExpectNear(nozzle->position(), glm::mix(start, PointerPoint(at), share), kChaseTolerance);
    ExpectNear(controller->cursorPosition, PointerPoint(at), kChaseTolerance);
    // Held still the pointer is no drag: the nozzle stays short of it.
    const glm::vec3 after = nozzle->position();
    Frames(3, kNozzleFrame);
    ExpectNear(nozzle->position(), after, kChaseTolerance);
    EXPECT_EQ(controller->relativeDragVector, glm::vec2(0));
}

TEST_F(ChasingNozzleTest, WithTheControlsOffTheNozzleStillTurnsButDoesNotMove) {
    Announce();
    hub().TurnControls(false);
    nozzle->SetLocalPosition({1.5f, 2.5f, 0});
    const glm::vec3 before = nozzle->position();
    DragTo({256, 512}, {100, 100}, 10);
    ExpectNear(nozzle->position(), before, kChaseTolerance);
    EXPECT_EQ(controller->lastMousePosition, glm::vec2(0));
    // With no push the nozzle looks straight at the aim target, brought to its height.
    ExpectNear(aim->position(), {0, before.y, 0}, kChaseTolerance);
    ExpectNear(nozzle->forward(), glm::normalize(aim->position() - before), kChaseTolerance);
}

TEST_F(ChasingNozzleTest, ThePushedPointSetsTheHeadingAndTheTargetTheTilt) {
    Announce();
    controller->offsetToZ = 4;
    nozzle->SetLocalPosition({2, 4.5f, 0});  // above the top mark, off to the right
    Frames(2, kNozzleFrame);
    const glm::vec3 from = nozzle->position();
    ExpectNear(aim->position(), {0, kTopMark, 0}, kChaseTolerance);
    const glm::vec3 toTarget = aim->position() - from;
    const glm::vec3 pushed = toTarget + glm::vec3(0, 0, 4);  // the camera looks along +z
    const glm::vec3 forward = nozzle->forward();
    // The heading is the pushed point's, seen from above.
    const glm::vec2 level = glm::normalize(glm::vec2(forward.x, forward.z));
    const glm::vec2 expected = glm::normalize(glm::vec2(pushed.x, pushed.z));
    EXPECT_NEAR(level.x, expected.x, kChaseTolerance);
    EXPECT_NEAR(level.y, expected.y, kChaseTolerance);
    // The nose goes down as steeply as the line to the target does.
    const float pitch = std::asin(-forward.y);
    const float targetPitch = std::asin(-glm::normalize(toTarget).y);
    EXPECT_NEAR(pitch, targetPitch, kChaseTolerance);
}

TEST_F(ChasingNozzleTest, JetsFollowTheBuildingsCleaning) {
    engine::Transform* foam = controller->FoamDispenser;
    engine::Transform* water = controller->WaterDispenser;
    Announce();
    EXPECT_TRUE(Active(foam));
    EXPECT_FALSE(Active(water));
    hub().OnFoamComplete();
    EXPECT_FALSE(Active(foam));
    EXPECT_TRUE(Active(water));
    hub().OnClearComplete();
    EXPECT_FALSE(Active(foam));
    EXPECT_FALSE(Active(water));
    engine::Destroy(nozzle->gameObject());
    Frames(1, kNozzleFrame);
    EXPECT_EQ(hub().OnNewBuildingAppearEvent.ListenerCount(), 0u);
    EXPECT_EQ(hub().OnControllsTurnEvent.ListenerCount(), 0u);
}

}  // namespace
}  // namespace game
