#include "game/gameplay/platform_rotator.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/app/root/main.h"
#include "game/gameplay/touch_controller.h"
#include "tests/support/engine_fixture.h"

namespace game {
namespace {

constexpr double kRotatorFrame = 1.0 / 64;

// A 1000-pixel-wide screen with a UI band across its bottom 200 pixels, the root with its hub,
// the pointer reader and the platform.
class PlatformRotatorTest : public engine::testing::EngineTest {
protected:
    PlatformRotatorTest() {
        engine.screen.width = 1000;
        engine.screen.height = 2000;
        auto* root = engine::GameObject::Create("Main")->AddComponent<Main>();
        root->components = std::make_unique<Main::Components>();
        root->components->gameEventsController = std::make_unique<GameEventsController>();
        engine::GameObject* canvas =
            engine::GameObject::CreateWith<engine::ui::RectTransform>("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        engine::GameObject* band =
            engine::GameObject::CreateWith<engine::ui::RectTransform>("Band", canvas->transform());
        static_cast<engine::ui::RectTransform*>(band->transform())->Pin({0.5f, 0}, {1080, 216});
        band->AddComponent<engine::ui::Image>();
        engine::GameObject::Create("Touch")->AddComponent<TouchController>();
        platform = engine::GameObject::Create("Platform")->transform();
        rotator = platform->gameObject()->AddComponent<PlatformRotator>();
    }

    // Degrees the platform turns about y while the pointer is held at `at` for `frames` frames
    // (the first frame of the press included).
    float TurnWhileHeld(glm::vec2 at, int frames) {
        platform->SetLocalRotation(glm::quat(1, 0, 0, 0));
        engine.input.PushPrimaryDown(at);
        Frames(frames, kRotatorFrame);
        engine.input.PushPrimaryUp(at);
        Frames(1, kRotatorFrame);
        const glm::vec3 forward = platform->forward();
        EXPECT_NEAR(forward.y, 0, 1e-5f);  // only about the up axis
        return glm::degrees(std::atan2(forward.x, forward.z));
    }

    GameEventsController& hub() { return *Main::gameEventsController(); }

    engine::Transform* platform = nullptr;
    PlatformRotator* rotator = nullptr;
};

TEST_F(PlatformRotatorTest, SpeedGrowsFromTheDeadZoneToTheEdge) {
    ASSERT_TRUE(rotator->touchController);
    struct Case {
        float x;          // pointer pixels across the 1000-pixel screen
        float perSecond;  // degrees, about the platform's up axis
    };
    const Case cases[] = {
        {500, 0},
        {510, 0},
        {490, 0},                        // within 0.01 of the width from the centre
        {511, -50.0f - 30.0f * 0.022f},  // just outside it
        {250, 65},
        {750, -65},  // half way: the middle of 50..80
        {1000, -80},
        {0, 80},  // the edges: full speed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_NEAR(TurnWhileHeld({c.x, 1000}, 16), c.perSecond / 4, 0.02f);
    }
}

TEST_F(PlatformRotatorTest, NoTurningOverTheUiOrWithTheControlsOff) {
    EXPECT_NEAR(TurnWhileHeld({1000, 100}, 16), 0, 1e-4f);  // over the band
    hub().TurnControls(false);
    EXPECT_FALSE(rotator->controlsAvailable);
    EXPECT_NEAR(TurnWhileHeld({1000, 1000}, 16), 0, 1e-4f);
    hub().TurnControls(true);
    EXPECT_NEAR(TurnWhileHeld({1000, 1000}, 16), -20, 0.02f);
}

TEST_F(PlatformRotatorTest, ASceneWithoutItsPartsIsLoggedAndNothingTurns) {
    engine.world.DestroyEverything();
    engine::GameObject* lone = engine::GameObject::Create("LonePlatform");
    auto* orphan = lone->AddComponent<PlatformRotator>();
    EXPECT_EQ(CountLogged(engine::LogType::Error,
                          "PlatformRotator finds no TouchController for LonePlatform"),
              1);
    EXPECT_EQ(
        CountLogged(engine::LogType::Error, "PlatformRotator finds no event hub for LonePlatform"),
        1);
    engine.input.PushPrimaryDown({0, 1000});
    Frames(4, kRotatorFrame);
    EXPECT_FALSE(orphan->touchController);
    EXPECT_NEAR(lone->transform()->forward().z, 1, 1e-6f);
}

}  // namespace
}  // namespace game
