/*
 * Builds small scenes and checks the UI queries against rectangles worked out by hand. The first
 * test describes a labelled button, changes it and asks again without running a frame, which works
 * because each query lays the UI out anew. The second places copies under one name and checks
 * which one is located.
 */
#include "engine/ui/ui_query.h"

#include <gtest/gtest.h>

#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "tests/support/ui_test_scene.h"

namespace engine::ui {
namespace {

using testing::UiTestScene;

// Returns a pointer into `all`, so it is valid only while that vector lives; with duplicate names
// the first, furthest back, wins.
const UiElementInfo* Named(const std::vector<UiElementInfo>& all, const std::string& name) {
    for (const UiElementInfo& info : all) {
        if (info.name == name) {
            return &info;
        }
    }
    return nullptr;
}

TEST(UiQueryTest, DescribesControlsWithTheirLabelsAndReach) {
    UiTestScene scene({540, 960});
    Image* body = scene.ImageBox("PlayButton", nullptr, {0.5f, 0}, {400, 200}, {0, 100});
    Button* button = body->gameObject()->AddComponent<Button>();
    Text* label = scene.Box("Label", body->transform(), {0.5f, 0.5f}, {400, 200})
                      ->gameObject()
                      ->AddComponent<Text>();
    label->SetText("PLAY");
    Image* faded = scene.ImageBox("Faded", nullptr, {0.5f, 0.5f}, {100, 100});
    faded->gameObject()->AddComponent<Animator>()->Play("ZoomOut");
    scene.Frames(30);

    std::vector<UiElementInfo> all = DescribeUi();
    const UiElementInfo* play = Named(all, "PlayButton");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->kind, "Button");
    EXPECT_EQ(play->text, "PLAY");
    EXPECT_TRUE(play->shown);
    EXPECT_TRUE(play->interactable);
    EXPECT_TRUE(play->reachable);
    // The screen is half the design size, so 400x200 units become 200x100 pixels, and the 100-unit
    // offset puts the bottom edge at 50.
    EXPECT_EQ(play->min, glm::vec2(270 - 100, 50));
    EXPECT_EQ(play->max, glm::vec2(270 + 100, 150));
    EXPECT_EQ(Named(all, "Label")->kind, "Text");
    EXPECT_FALSE(Named(all, "Faded")->shown);
    EXPECT_EQ(Named(all, "Canvas")->kind, "Canvas");

    button->interactable = false;
    EXPECT_FALSE(Named(DescribeUi(), "PlayButton")->interactable);
    body->gameObject()->SetActive(false);
    EXPECT_EQ(Named(DescribeUi(), "PlayButton"), nullptr);
    EXPECT_EQ(LocateUi("PlayButton"), std::nullopt);
}

TEST(UiQueryTest, LocatePrefersTheCopyATapWouldReach) {
    UiTestScene scene;
    scene.ImageBox("Close", nullptr, {0.25f, 0.5f}, {100, 100});
    scene.ImageBox("Close", nullptr, {0.75f, 0.5f}, {100, 100});
    scene.ImageBox("Cover", nullptr, {0.75f, 0.5f}, {300, 300});  // over the second one
    const auto centre = LocateUi("Close");
    // Cover spans x 585 to 885 and hides the second copy's centre at 785, while the first copy,
    // 245 to 345, stays free. The point 540 lies between them.
    ASSERT_TRUE(centre.has_value());
    EXPECT_FLOAT_EQ(centre->x, 270 + 25);  // pivot at a quarter of its width
    EXPECT_FALSE(IsPointerOverUi({540, 960}));
    EXPECT_TRUE(IsPointerOverUi(*centre));
}

}  // namespace
}  // namespace engine::ui
