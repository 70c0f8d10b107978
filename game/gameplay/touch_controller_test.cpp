/*
 * Checks the pointer reader against simulated mouse input on a 1080 by 1920 screen with a UI band
 * at the bottom. Input is pushed, a frame is run, and then the reader's public fields are
 * compared. The cases cover the relative position, the difference between the two buttons, and the
 * life of a drag from press to release.
 */
#include "game/gameplay/touch_controller.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/engine_fixture.h"

namespace game {
namespace {

// A reference-sized screen with one UI band across its bottom 300 pixels.
class TouchControllerTest : public engine::testing::EngineTest {
protected:
    TouchControllerTest() {
        engine.screen.width = 1080;
        engine.screen.height = 1920;
        engine::GameObject* canvas =
            engine::GameObject::CreateWith<engine::ui::RectTransform>("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        engine::GameObject* band =
            engine::GameObject::CreateWith<engine::ui::RectTransform>("Band", canvas->transform());
        static_cast<engine::ui::RectTransform*>(band->transform())->Pin({0.5f, 0}, {1080, 300});
        band->AddComponent<engine::ui::Image>();
        reader = engine::GameObject::Create("Touch")->AddComponent<TouchController>();
    }

    TouchController* reader = nullptr;
};

TEST_F(TouchControllerTest, RelativeXIsInScreenWidthsFromTheCentreAndZeroOverTheUi) {
    struct Case {
        glm::vec2 at;
        float expected;
    };
    // The last two cases would give 0.25 and -0.5 by their x alone; the band under the pointer
    // turns them into 0. The point at y = 400 lies above the band and keeps its value.
    const Case cases[] = {
        {{0, 960}, -0.5f},    {{1080, 960}, 0.5f}, {{540, 960}, 0}, {{810, 1900}, 0.25f},
        {{270, 400}, -0.25f}, {{810, 100}, 0},     {{0, 299}, 0},  // over the band
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.at.x << ", " << c.at.y);
        engine.input.PushPrimaryDown(c.at);
        Frames(1);
        EXPECT_FLOAT_EQ(reader->xRelativePosition, c.expected);
        EXPECT_GE(reader->xRelativePosition, -0.5f);
        EXPECT_LE(reader->xRelativePosition, 0.5f);
        // Each case ends with a release, so that the next one begins with a fresh press.
        engine.input.PushPrimaryUp(c.at);
        Frames(1);
        EXPECT_EQ(reader->xRelativePosition, 0);  // nothing held
    }
}

TEST_F(TouchControllerTest, TheSecondaryButtonCountsForThePositionButNotForTheDrag) {
    // Moving the pointer with no button down must not give a position, although x = 810 would be
    // 0.25.
    engine.input.PushMouseMove({810, 960});
    Frames(1);
    EXPECT_EQ(reader->xRelativePosition, 0);
    // Button 1 is enough for the position, but only button 0 starts a drag.
    engine.input.PushMouseDown(1, {810, 960});
    Frames(1);
    EXPECT_FLOAT_EQ(reader->xRelativePosition, 0.25f);
    EXPECT_FALSE(reader->isDraging);
}

TEST_F(TouchControllerTest, APressTracksItsDirectionUntilReleased) {
    engine.input.PushPrimaryDown({100, 1000});
    Frames(1);
    EXPECT_TRUE(reader->isDraging);
    EXPECT_EQ(reader->startPos, glm::vec3(100, 1000, 0));
    // The direction is computed only for a drag already on when the frame starts, so the frame of
    // the press still has none.
    EXPECT_EQ(reader->direction, glm::vec3(0));

    // The offset is (300, 400) with length 500, so the unit direction is (0.6, 0.8).
    engine.input.PushPrimaryMove({400, 1400});
    Frames(1);
    EXPECT_NEAR(reader->direction.x, 0.6f, 1e-6f);
    EXPECT_NEAR(reader->direction.y, 0.8f, 1e-6f);
    EXPECT_EQ(reader->direction.z, 0);

    engine.input.PushPrimaryMove({100, 1000});  // back where it began: no direction
    Frames(1);
    EXPECT_EQ(reader->direction, glm::vec3(0));

    // The release clears the start and the direction as well as the drag flag.
    engine.input.PushPrimaryUp({100, 1000});
    Frames(1);
    EXPECT_FALSE(reader->isDraging);
    EXPECT_EQ(reader->startPos, glm::vec3(0));
    EXPECT_EQ(reader->direction, glm::vec3(0));
}

}  // namespace
}  // namespace game
