/*
 * Checks the screen rectangles that a layout run gives to canvases, anchored boxes, layout groups
 * and templates. The layout tests build a small tree in a UiTestScene, call UiSystem's Layout and
 * then read the rectangles back from the RectTransforms. Expected values are pixels counted from
 * the bottom left corner. The default screen is 1080 by 1920 with a canvas scale of 1, so
 * reference units equal pixels unless a test picks another screen. The rectangles date from the
 * latest run, so a test that changes the tree has to lay out again before it reads them.
 */
#include "engine/ui/ui_layout.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/ui/layout_group.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_template.h"
#include "tests/support/ui_test_scene.h"

namespace engine::ui {
namespace {

using testing::UiTestScene;

// Screen position as a share of the screen, which is what a player sees as "the same place".
glm::vec2 Share(glm::vec2 pixels, const Engine& e) {
    return pixels /
           glm::vec2(static_cast<float>(e.screen.width), static_cast<float>(e.screen.height));
}

// The expected scale is the square root of the width ratio times the height ratio, both against
// 1080 by 1920. For 1080 by 2400 that is sqrt(1 * 1.25), about 1.118. For 1920 by 1080 the ratios
// 1.778 and 0.5625 cancel out to 1.
TEST(CanvasTest, ScaleMatchesWidthAndHeightHalfAndHalf) {
    UiTestScene scene;
    struct Case {
        glm::vec2 screen;
        float scale;
    };
    const Case cases[] = {
        {{1080, 1920}, 1.0f},
        {{540, 960}, 0.5f},
        {{1080, 2400}, std::sqrt(1.25f)},                // taller: between 1 and 1.25
        {{1920, 1080}, std::sqrt(16.0f / 9 * 0.5625f)},  // landscape: width up, height down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen.x);
        EXPECT_NEAR(scene.canvas->ScaleFor(c.screen), c.scale, 1e-5f);
    }
}

// The same layout at two phone sizes: corners stay at the corners, the centre in the centre,
// stretched bars span the width, and sizes follow the canvas scale.
TEST(UiLayoutTest, LayoutKeepsRelativePositionsAcrossScreens) {
    struct Screen {
        glm::ivec2 size;
    };
    for (const Screen s : {Screen{{540, 960}}, Screen{{1080, 2400}}}) {
        // Packs both sides into one number for the failure message: 540 by 960 reads 5400960.
        SCOPED_TRACE(s.size.x * 10000 + s.size.y);
        UiTestScene scene(s.size);
        // The given point serves as both anchor and pivot, so a box at {0, 1} lies inside the top
        // left corner instead of being centred on it.
        RectTransform* topLeft = scene.Box("TopLeft", nullptr, {0, 1}, {200, 100});
        RectTransform* centre = scene.Box("Centre", nullptr, {0.5f, 0.5f}, {300, 300});
        // The last argument shifts the box 20 units left and up, in from the corner.
        RectTransform* bottomRight =
            scene.Box("BottomRight", nullptr, {1, 0}, {100, 100}, {-20, 20});
        RectTransform* bar = scene.Box("TopBar", nullptr, {0.5f, 1}, {0, 150});
        // With the anchors pulled apart to both sides, the width of 0 given above means no
        // difference from the parent's width, so the bar spans the screen.
        bar->anchorMin = {0, 1};
        bar->anchorMax = {1, 1};
        RectTransform* child = scene.Box("Child", centre, {1, 1}, {50, 50});
        UiSystem::Get().Layout();

        const Engine& e = scene.engine;
        // Taken from the canvas, so this test checks placement only and leaves the scale formula
        // to the test above.
        const float scale = scene.canvas->ScaleFor(glm::vec2(s.size));
        const glm::vec2 screen(s.size);
        EXPECT_NEAR(topLeft->screenMin().x, 0, 1e-3);
        EXPECT_NEAR(topLeft->screenMax().y, screen.y, 1e-3);
        EXPECT_NEAR(topLeft->screenMax().x, 200 * scale, 1e-3);
        const glm::vec2 centreShare = Share(centre->screenCenter(), e);
        EXPECT_NEAR(centreShare.x, 0.5f, 1e-5);
        EXPECT_NEAR(centreShare.y, 0.5f, 1e-5);
        EXPECT_NEAR(centre->screenMax().x - centre->screenMin().x, 300 * scale, 1e-3);
        // The margin scales with the canvas too: on the screen 540 wide, 20 units are 10 pixels
        // and the box ends at 530.
        EXPECT_NEAR(bottomRight->screenMax().x, screen.x - 20 * scale, 1e-3);
        EXPECT_NEAR(bottomRight->screenMin().y, 20 * scale, 1e-3);
        EXPECT_NEAR(bar->screenMin().x, 0, 1e-3);
        EXPECT_NEAR(bar->screenMax().x, screen.x, 1e-3);
        EXPECT_NEAR(bar->screenMax().y - bar->screenMin().y, 150 * scale, 1e-3);
        // A child pinned into its parent's top-right corner follows the parent, not the screen.
        EXPECT_NEAR(child->screenMax().x, centre->screenMax().x, 1e-3);
        EXPECT_NEAR(child->screenMax().y, centre->screenMax().y, 1e-3);
        EXPECT_NEAR(child->screenMin().x, centre->screenMax().x - 50 * scale, 1e-3);
    }
}

TEST(UiLayoutTest, ScaleAndInactiveParentsShapeWhatIsLaidOut) {
    UiTestScene scene;
    RectTransform* panel = scene.Box("Panel", nullptr, {0.5f, 0.5f}, {400, 400});
    // Set before the layout runs; it affects the panel's rectangle and that of the box inside it.
    panel->SetLocalScale(glm::vec3(0.5f, 0.5f, 1));
    RectTransform* inner = scene.Box("Inner", panel, {0, 0}, {100, 100});
    RectTransform* hidden = scene.Box("Hidden", nullptr, {0.5f, 0.5f}, {10, 10});
    scene.Box("UnderHidden", hidden, {0.5f, 0.5f}, {10, 10});
    // Only the parent is switched off. The child below stays active itself, yet it must not be
    // listed either.
    hidden->gameObject()->SetActive(false);

    const std::vector<UiElement>& elements = UiSystem::Get().Layout();
    // Scaled about the pivot (the screen centre): 400 units at half scale is 200 pixels.
    EXPECT_NEAR(panel->screenMin().x, 540 - 100, 1e-3);
    EXPECT_NEAR(panel->screenMax().x, 540 + 100, 1e-3);
    // The panel's left edge is at 540 - 100 = 440. The inner box starts there, and its 100 units
    // take on the panel's half scale, so it is 50 pixels wide.
    EXPECT_NEAR(inner->screenMin().x, 440, 1e-3);
    EXPECT_NEAR(inner->screenMax().x, 440 + 50, 1e-3);
    for (const UiElement& element : elements) {
        EXPECT_NE(element.object->name, "Hidden");
        EXPECT_NE(element.object->name, "UnderHidden");
    }
}

// The map's six buildings: two rows of three, centred in the panel.
TEST(LayoutGroupTest, GridPlacesSixEntriesInRowsOfThree) {
    UiTestScene scene;
    RectTransform* panel = scene.Box("Panel", nullptr, {0.5f, 0.5f}, {1000, 700});
    auto* grid = panel->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {300, 300};
    grid->spacing = {20, 40};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    grid->childAlignment = TextAlignment::MiddleCenter;
    std::vector<RectTransform*> entries;
    entries.reserve(6);
    for (int i = 0; i < 6; ++i) {
        // The size of 1 by 1 is a throwaway: the grid has to replace it with its cell size, which
        // the width check of 300 below proves.
        entries.push_back(scene.Box("Entry" + std::to_string(i + 1), panel, {0, 0}, {1, 1}));
    }
    UiSystem::Get().Layout();

    // Block: 3 * 300 + 2 * 20 = 940 wide, 2 * 300 + 40 = 640 high, centred on the screen.
    const float left = 540 - 470;
    const float top = 960 + 320;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const float column = static_cast<float>(i % 3);
        // Divided as integers first, so that entries 3 to 5 all get row 1 and not a fraction.
        const int wholeRows = i / 3;
        const float row = static_cast<float>(wholeRows);
        // Columns are 300 + 20 = 320 apart and rows 300 + 40 = 340. Index 4 is column 1 of row 1,
        // so its left edge is 70 + 320 = 390 and its top edge 1280 - 340 = 940.
        EXPECT_NEAR(entries[i]->screenMin().x, left + column * 320, 1e-3);
        EXPECT_NEAR(entries[i]->screenMax().y, top - row * 340, 1e-3);
        EXPECT_NEAR(entries[i]->screenMax().x - entries[i]->screenMin().x, 300, 1e-3);
    }
    // An inactive entry leaves no gap.
    entries[1]->gameObject()->SetActive(false);
    UiSystem::Get().Layout();
    // The third entry moves up into the second column. Five entries still fill a first row of
    // three, so the block keeps its width and its left edge.
    EXPECT_NEAR(entries[2]->screenMin().x, left + 320, 1e-3);
}

TEST(LayoutGroupTest, RowsAndColumnsStackWithSpacingAndPadding) {
    UiTestScene scene;
    RectTransform* row = scene.Box("Row", nullptr, {0, 1}, {600, 100});
    auto* horizontal = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    horizontal->spacing = 10;
    horizontal->padding.left = 5;
    // Only the height is controlled: the children take the row's 100 pixels but keep their own
    // widths of 100 and 50.
    horizontal->controlChildHeight = true;
    RectTransform* a = scene.Box("A", row, {0.5f, 0.5f}, {100, 30});
    RectTransform* b = scene.Box("B", row, {0.5f, 0.5f}, {50, 30});

    RectTransform* column = scene.Box("Column", nullptr, {0, 0}, {200, 600});
    auto* vertical = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    // With both directions controlled, the two children share the column's height, 600 / 2 = 300
    // each, and take its full width of 200.
    vertical->controlChildWidth = true;
    vertical->controlChildHeight = true;
    vertical->spacing = 0;
    RectTransform* c = scene.Box("C", column, {0.5f, 0.5f}, {10, 10});
    RectTransform* d = scene.Box("D", column, {0.5f, 0.5f}, {10, 10});
    UiSystem::Get().Layout();

    // The left padding of 5 comes before the first child. The second follows after 5 + 100 + 10 =
    // 115 and ends at 165.
    EXPECT_NEAR(a->screenMin().x, 5, 1e-3);
    EXPECT_NEAR(b->screenMin().x, 5 + 100 + 10, 1e-3);
    EXPECT_NEAR(b->screenMax().x, 165, 1e-3);
    EXPECT_NEAR(a->screenMax().y - a->screenMin().y, 100, 1e-3);  // fills the row's height
    EXPECT_NEAR(c->screenMax().y, 600, 1e-3);                     // first from the top
    EXPECT_NEAR(c->screenMin().y, 300, 1e-3);                     // half of the column each
    EXPECT_NEAR(d->screenMin().y, 0, 1e-3);
    EXPECT_NEAR(d->screenMax().x, 200, 1e-3);
}

TEST(UiTemplateTest, InstantiatedUnderTheCanvasWithARectRoot) {
    UiTestScene scene;
    // The builder casts the root's transform without a check, so it depends on the template being
    // made with a RectTransform as its root.
    const ObjectTemplate dialog = MakeUiTemplate("Dialog", [](GameObject& root) {
        static_cast<RectTransform*>(root.transform())->Stretch();
        GameObject* body = GameObject::CreateWith<RectTransform>("Body", root.transform());
        static_cast<RectTransform*>(body->transform())->Pin({0.5f, 0.5f}, {500, 500});
    });
    GameObject* copy = Instantiate(dialog, scene.root);
    // A checked cast this time, because whether the copy still has a RectTransform is part of what
    // is tested.
    auto* rect = dynamic_cast<RectTransform*>(copy->transform());
    ASSERT_NE(rect, nullptr);
    UiSystem::Get().Layout();
    // A stretched root reaches the right edge of the canvas, here 1080.
    EXPECT_NEAR(rect->screenMax().x, 1080, 1e-3);
    auto* body = static_cast<RectTransform*>(copy->transform()->Find("Body"));
    // The body is pinned to the middle of that root, so its centre is at half of 1920.
    EXPECT_NEAR(body->screenCenter().y, 960, 1e-3);
}

// A template with a plain root still lays out its children over the whole parent.
TEST(UiTemplateTest, PlainRootSpansItsParent) {
    UiTestScene scene;
    GameObject* plain = GameObject::Create("Plain", scene.root);
    // Pinned to the top right corner of a parent without a rectangle of its own, so it reaches the
    // screen's corner only if the plain object takes over the canvas's rectangle.
    RectTransform* inside = scene.Box("Inside", plain->transform(), {1, 1}, {100, 100});
    UiSystem::Get().Layout();
    EXPECT_NEAR(inside->screenMax().x, 1080, 1e-3);
    EXPECT_NEAR(inside->screenMax().y, 1920, 1e-3);
}

}  // namespace
}  // namespace engine::ui
