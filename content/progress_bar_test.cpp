/*
 * Builds the progress bar in a small scene and checks what a player would meet: its wiring, place
 * on the screen, number style, rounded sprites and the way taps pass through it. The fixture's
 * constructor sets up the screen, root, canvas and bar and runs one frame, so each test starts
 * from a fresh, laid-out bar and only reads from it. Positions are compared in screen pixels,
 * through the rectangle behind each component.
 */
#include "content/progress_bar.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/app/root/main.h"
#include "game/app/util.h"
#include "game/gameplay/progress_bar_root.h"
#include "tests/support/engine_fixture.h"

namespace content {
namespace {

using engine::ui::RectTransform;

// The bar on a portrait phone screen of the reference size, with a root and its hub.
class ProgressBarLookTest : public engine::testing::EngineTest {
protected:
    // The screen size must be set before the frame runs: BarPlacement reads it then and replaces
    // the position given at building with the one from HudFor.
    ProgressBarLookTest() {
        engine.screen.width = 1080;
        engine.screen.height = 1920;
        auto* root = engine::GameObject::Create("Main")->AddComponent<game::Main>();
        root->components = std::make_unique<game::Main::Components>();
        root->components->gameEventsController = std::make_unique<game::GameEventsController>();
        engine::GameObject* canvas = engine::GameObject::CreateWith<RectTransform>("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        bar = BuildProgressBar(static_cast<RectTransform*>(canvas->transform()));
        Frames(1);
    }
    // The cast is unchecked, so the component must sit on an object created with a RectTransform.
    static RectTransform* Rect(const engine::Component* c) {
        return static_cast<RectTransform*>(c->gameObject()->transform());
    }

    game::ProgressBarRoot* bar = nullptr;
};

TEST_F(ProgressBarLookTest, WiredCompletelyAndStartsEmpty) {
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->gameObject()->name, "ProgressBar");
    EXPECT_TRUE(bar->container.CheckMembers());
    for (const engine::LogEntry& entry : logged) {
        EXPECT_NE(entry.type, engine::LogType::Error) << entry.message;
    }
    const engine::ui::Image& fill = *bar->container.progressBarBody;
    EXPECT_EQ(fill.type, engine::ui::Image::Type::Filled);
    // Exact comparison works because the builder assigns 0 and BarLooks only reads the amount.
    EXPECT_EQ(fill.fillAmount, 0.0f);
}

TEST_F(ProgressBarLookTest, SitsNearTheTopWithANumberOnEachSideOfTheBar) {
    const RectTransform* panel = Rect(bar);
    EXPECT_NEAR(panel->screenCenter().x, 540, 1);
    // Screen y grows upwards, so these bounds keep the panel between 1440 and 1824.
    EXPECT_GT(panel->screenMin().y, 1920 * 0.75f);
    EXPECT_LT(panel->screenMax().y, 1920 * 0.95f);  // room for the money display above

    const RectTransform* fill = Rect(bar->container.progressBarBody.get());
    const RectTransform* left = Rect(bar->container.leftNumberTXT.get());
    const RectTransform* right = Rect(bar->container.rightNumberTXT.get());
    // At scale 1 a number takes 150 of the panel's 880 units and the centred 544-unit fill starts
    // at 168, which leaves a gap of 18.
    EXPECT_LT(left->screenMax().x, fill->screenMin().x);
    EXPECT_LT(fill->screenMax().x, right->screenMin().x);
    for (const RectTransform* r : {left, fill, right}) {
        // Equality has to pass: the numbers are exactly as tall as the panel, 150 units.
        EXPECT_GE(r->screenMin().y, panel->screenMin().y);
        EXPECT_LE(r->screenMax().y, panel->screenMax().y);
    }
    // The fill is 560 - 2 * 8 = 544 units wide, so this also limits how far the layout may shrink
    // the bar, to about 0.74.
    EXPECT_GT(fill->screenMax().x - fill->screenMin().x, 400);
}

TEST_F(ProgressBarLookTest, NumbersAreLargeWhiteWithADarkOutline) {
    for (const engine::ui::Text* label :
         {bar->container.leftNumberTXT.get(), bar->container.rightNumberTXT.get()}) {
        EXPECT_EQ(label->text(), "-");
        EXPECT_EQ(label->color, glm::vec4(1));
        EXPECT_EQ(label->outlineColor.a, 1.0f);
        // A low channel sum stands for dark; the present outline gives 0.04 + 0.10 + 0.22 = 0.36.
        EXPECT_LT(label->outlineColor.r + label->outlineColor.g + label->outlineColor.b, 0.6f);
        EXPECT_GE(label->fontSize, 64);
    }
}

TEST_F(ProgressBarLookTest, ThePanelAndTheFillHaveRoundEnds) {
    for (const engine::ui::Image* image : {bar->gameObject()->GetComponent<engine::ui::Image>(),
                                           bar->container.progressBarBody.get()}) {
        ASSERT_NE(image->sprite, nullptr);
        const engine::Image& pixels = image->sprite->texture->image();
        auto alpha = [&](int x, int y) {
            // Four bytes a pixel, row after row, with alpha as the fourth.
            return pixels.rgba[(static_cast<size_t>(y) * pixels.width + x) * 4 + 3];
        };
        EXPECT_EQ(alpha(0, 0), 0);  // the corners are cut
        EXPECT_EQ(alpha(pixels.width - 1, pixels.height - 1), 0);
        EXPECT_EQ(alpha(pixels.width / 2, pixels.height / 2), 255);
        EXPECT_EQ(alpha(pixels.width / 2, 0), 255);  // straight along the long sides
        // Drawn at its own aspect, so the corners stay round.
        const RectTransform* r = Rect(image);
        const glm::vec2 shown = r->screenMax() - r->screenMin();
        // The panel's sprite is 440 x 75 texels for 880 x 150 units, about 5.87 both ways; the
        // tolerance allows for rounding to whole texels.
        EXPECT_NEAR(shown.x / shown.y, static_cast<float>(pixels.width) / pixels.height, 0.05f);
    }
}

TEST_F(ProgressBarLookTest, TapsGoThroughTheBarToTheSpray) {
    // Panel, track, fill and middle mark overlap at this point, so one image left as a raycast
    // target would fail the test.
    const glm::vec2 centre = Rect(bar)->screenCenter();
    EXPECT_FALSE(game::Util::IsAnyCanvasElementsUnderThePointer({centre.x, centre.y, 0}));
}

}  // namespace
}  // namespace content
