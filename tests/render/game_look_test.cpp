// The game's own look in a real window: the first screen teaches, and the water jet reads over
// white foam.
#include <gtest/gtest.h>

#include "content/content.h"
#include "content/first_hint.h"
#include "engine/ui/rect_transform.h"
#include "game/app/root/main.h"
#include "game/gameplay/building_model.h"
#include "render_fixture.h"

namespace render_test {
namespace {

class GameLookTest : public RenderFixture {
protected:
    GameLookTest() {
        content::RegisterContent(engine_);
        engine_.scenes.LoadNow(1);
        for (int i = 0; i < 180 && !engine::FindObjectOfType<game::BuildingModel>(); ++i) {
            Frame();
        }
        for (int i = 0; i < 60; ++i) {  // the fade-in and the camera's glide are over
            Frame();
        }
    }
};

float Luminance(glm::ivec4 c) {
    return (static_cast<float>(c.r) + static_cast<float>(c.g) + static_cast<float>(c.b)) / 3;
}

TEST_F(GameLookTest, TheFirstScreenShowsTheHandAndTheHint) {
    ASSERT_TRUE(platform_);
    auto* hint = engine::FindObjectOfType<content::FirstHint>();
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(hint->showing());
    const engine::Image shown = Capture();
    EXPECT_GT(Luminance(Pixel(shown, kWidth / 2, kHeight / 2)), 40);  // not the black fader

    // The same moment without the hint: the hand's rectangle and the text change.
    engine::ui::RectTransform* hand = hint->hand();
    const glm::ivec2 from = glm::max(glm::ivec2(hand->screenMin()), glm::ivec2(0));
    const glm::ivec2 to = glm::min(glm::ivec2(hand->screenMax()), glm::ivec2(kWidth, kHeight) - 1);
    hand->parent()->gameObject()->SetActive(false);
    Frame();
    const engine::Image hidden = Capture();
    int changed = 0;
    int white = 0;
    for (int y = from.y; y <= to.y; ++y) {
        for (int x = from.x; x <= to.x; ++x) {
            changed += Near(Pixel(shown, x, y), Pixel(hidden, x, y), 20) ? 0 : 1;
            white += Luminance(Pixel(shown, x, y)) > 235 ? 1 : 0;
        }
    }
    EXPECT_GT(changed, (to.x - from.x) * (to.y - from.y) / 5);  // the hand is drawn
    EXPECT_GT(white, 50);
    int text = 0;
    for (int y = 0; y < kHeight / 3; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            text += Near(Pixel(shown, x, y), Pixel(hidden, x, y), 20) ? 0 : 1;
        }
    }
    EXPECT_GT(text, 300);  // the hint's words below the building
}

// Over a building all white with foam, the water's stream is many clearly blue and darker
// pixels, not a few pale dots.
TEST_F(GameLookTest, TheWaterStreamStandsOutAgainstTheFoam) {
    ASSERT_TRUE(platform_);
    auto* model = engine::FindObjectOfType<game::BuildingModel>();
    ASSERT_NE(model, nullptr);
    game::Main::gameEventsController()->OnFoamComplete();  // the water jet takes over
    model->GetComponent<engine::MeshRenderer>()->material().SetFloat("_FoamFiller", 1);
    // The player lifts the nozzle up and to the left, so the stream is seen from the side (the
    // drag also ends the hint, whose dark outline would count).
    glm::vec2 finger(200, 150);
    engine_.input.PushPrimaryDown(finger);
    Frame();
    for (int i = 0; i < 20; ++i) {
        finger += glm::vec2(-3, 5);
        engine_.input.PushPrimaryMove(finger);
        Frame();
    }
    engine_.input.PushPrimaryUp(finger);
    for (int i = 0; i < 40; ++i) {
        Frame();
    }
    const engine::Image image = Capture();
    int stream = 0;
    // Below the bar, where the nozzle sprays the building.
    for (int y = kHeight / 10; y < kHeight * 65 / 100; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const glm::ivec4 c = Pixel(image, x, y);
            stream += (c.b - c.r > 80 && Luminance(c) < 170) ? 1 : 0;
        }
    }
    EXPECT_GT(stream, 350);  // a few pale drops, as the jet once was, give under 150
}

}  // namespace
}  // namespace render_test
