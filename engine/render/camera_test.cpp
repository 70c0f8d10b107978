/*
 * Checks how a camera maps between world points, screen pixels and rays, and how the main camera
 * is chosen. Each test starts from a 540 by 960 screen and a camera at (1, 2, -10), so the point
 * (1, 2, 0) lies 10 units ahead and lands at the centre, pixel (270, 480). The tests then turn,
 * reconfigure or disable that camera and compare against known positions or the inverse call.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

namespace engine {
namespace {

class CameraTest : public ::testing::Test {
protected:
    // The engine is built in the initialiser list, so it exists before the body sets the screen
    // size and creates the camera's object.
    CameraTest() : engine_(Options()) {
        engine_.screen.width = 540;
        engine_.screen.height = 960;
        GameObject* object = GameObject::Create("Camera");
        object->transform()->SetPosition({1, 2, -10});
        camera_ = object->AddComponent<Camera>();
    }
    static EngineOptions Options() {
        EngineOptions o;
        o.logToStderr = false;
        return o;
    }
    Engine engine_;
    Camera* camera_ = nullptr;
};

TEST_F(CameraTest, ScreenAxesFollowTheWorldsRightAndUp) {
    const glm::vec3 ahead = camera_->WorldToScreenPoint({1, 2, 0});
    EXPECT_NEAR(ahead.x, 270, 1e-3);
    EXPECT_NEAR(ahead.y, 480, 1e-3);
    EXPECT_NEAR(ahead.z, 10, 1e-4);  // distance along the camera's forward axis
    // Left-handed, y up: +x lands right of the centre, +y above it, origin bottom-left.
    EXPECT_GT(camera_->WorldToScreenPoint({2, 2, 0}).x, 270);
    EXPECT_GT(camera_->WorldToScreenPoint({1, 3, 0}).y, 480);
}

TEST_F(CameraTest, ScreenToWorldUndoesWorldToScreenForTurnedCameras) {
    const struct {
        glm::vec3 euler;
        bool orthographic;
    } cases[] = {
        {{0, 0, 0}, false}, {{20, -35, 0}, false}, {{-10, 170, 15}, false}, {{30, 45, 0}, true}};
    for (const auto& c : cases) {
        camera_->transform()->SetEulerAngles(c.euler);
        camera_->orthographic = c.orthographic;
        // Two opposite corners and an inner pixel, at different depths: z is a distance in world
        // units and has to survive the round trip too.
        for (const glm::vec3 screen :
             {glm::vec3(0, 0, 5), glm::vec3(540, 960, 12), glm::vec3(100, 700, 0.5f)}) {
            const glm::vec3 world = camera_->ScreenToWorldPoint(screen);
            const glm::vec3 back = camera_->WorldToScreenPoint(world);
            EXPECT_NEAR(back.x, screen.x, 1e-2) << c.euler.x << " " << c.euler.y;
            EXPECT_NEAR(back.y, screen.y, 1e-2);
            EXPECT_NEAR(back.z, screen.z, 1e-3);
        }
    }
}

TEST_F(CameraTest, VerticalFieldOfViewSpansTheScreenHeight) {
    camera_->fieldOfView = 90;  // half height at distance d is d
    // The camera stands at y 2, 10 units away, so a point 10 higher lies on the screen's upper
    // edge.
    const glm::vec3 top = camera_->WorldToScreenPoint({1, 2 + 10, 0});
    EXPECT_NEAR(top.y, 960, 1e-2);
}

TEST_F(CameraTest, RayThroughTheCentreRunsAlongForward) {
    camera_->transform()->SetEulerAngles({30, 60, 0});
    const Ray ray = camera_->ScreenPointToRay({270, 480});
    const glm::vec3 forward = camera_->transform()->forward();
    EXPECT_NEAR(glm::dot(ray.direction, forward), 1, 1e-4);
    EXPECT_NEAR(glm::dot(ray.origin - camera_->transform()->position(), forward),
                camera_->nearClipPlane, 1e-4);
}

TEST_F(CameraTest, MainIsTheLowestEnabledScreenCamera) {
    GameObject* other = GameObject::Create("Second");
    auto* second = other->AddComponent<Camera>();
    second->depth = -1;
    EXPECT_EQ(Camera::main(), second);
    // Drawing into a texture takes the second camera out of the choice, though its depth is still
    // the lower.
    second->targetTexture = std::make_shared<RenderTexture>(8, 8);
    EXPECT_EQ(Camera::main(), camera_);
    camera_->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace engine
