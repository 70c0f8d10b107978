/*
 * Checks how labels size their text and how the font breaks lines, working through a whole UI
 * frame instead of calling the fitting directly. The fit tests put one label on a test canvas, run
 * a frame and read the first item of the draw list. LaidOut then lays that item out again with the
 * bold font, so that the size the text really takes can be held against the item's rectangle. The
 * last test needs no label and asks the font itself for a layout.
 */
#include "engine/ui/text.h"

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/font.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/ui_system.h"
#include "tests/support/ui_test_scene.h"

namespace engine::ui {
namespace {

using testing::UiTestScene;

// The text's size as the renderer lays out the draw item.
glm::vec2 LaidOut(UiTestScene& scene, const UiDrawItem& item) {
    // Bold() is dereferenced unchecked, so the font must have loaded. The first test asserts this
    // before it gets here.
    return scene.engine.Service<FontLibrary>()
        .Bold()
        ->Layout(item.text, item.fontSize, item.min, item.max, item.alignment, item.wrap)
        .size;
}

TEST(TextFitTest, ALongTextShrinksToItsBoxAndAShortOneKeepsItsSize) {
    struct Case {
        const char* text;
        bool wrap;
        bool shrinks;
    };
    const Case cases[] = {
        {"OK", false, false},
        {"NUTZUNGSBEDINGUNGEN", false, true},  // one long word, one line
        {"NUTZUNGSBEDINGUNGEN", true, true},   // a word wider than the box stays whole
        {"ПРЕЖДЕ ЧЕМ НАЧАТЬ МЫТЬ, ПРОЧИТАЙТЕ УСЛОВИЯ", true, true},  // wraps, then shrinks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh scene per case keeps this label the first thing in the draw list, which
        // items.at(0) below relies on.
        UiTestScene one;
        ASSERT_NE(one.engine.Service<FontLibrary>().Bold(), nullptr);
        Text* label =
            one.Box("Label", nullptr, {0.5f, 0.5f}, {600, 120})->gameObject()->AddComponent<Text>();
        label->SetText(c.text);
        label->fontSize = 80;
        label->shrinkToFit = true;
        label->horizontalOverflow =
            c.wrap ? Text::HorizontalOverflow::Wrap : Text::HorizontalOverflow::Overflow;
        one.Frame();
        const UiDrawItem& item = one.engine.Service<UiDrawList>().items.at(0);
        const glm::vec2 box = item.max - item.min;
        const glm::vec2 size = LaidOut(one, item);
        // Half a pixel of slack, so that rounding in the fitted size does not fail the check.
        EXPECT_LE(size.x, box.x + 0.5f);
        EXPECT_LE(size.y, box.y + 0.5f);
        // The test screen has a canvas scale of 1, so the designed 80 units are 80 pixels and
        // anything smaller means the text was shrunk.
        EXPECT_EQ(item.fontSize < 80.0f, c.shrinks);
        // Without the flag the same text keeps its size.
        label->shrinkToFit = false;
        // The list is read afresh after this frame, since `item` refers to an entry of the frame
        // before.
        one.Frame();
        EXPECT_FLOAT_EQ(one.engine.Service<UiDrawList>().items.at(0).fontSize, 80.0f);
    }
}

TEST(TextFitTest, ShrinkingStopsAtItsSmallestShare) {
    UiTestScene scene;
    Text* label =
        scene.Box("Label", nullptr, {0.5f, 0.5f}, {100, 40})->gameObject()->AddComponent<Text>();
    label->SetText("A VERY LONG TEXT THAT CANNOT FIT IN SUCH A SMALL BOX");
    label->fontSize = 80;
    label->shrinkToFit = true;
    label->minShrink = 0.5f;
    scene.Frame();
    const float size = scene.engine.Service<UiDrawList>().items.at(0).fontSize;
    // The floor is 0.5 * 80 = 40 pixels. The result may end slightly above it, but has to stay
    // under 43 to show that the shrinking went nearly all the way.
    EXPECT_GE(size, 40.0f);
    EXPECT_LT(size, 43.0f);
}

TEST(TextFitTest, TheTextScaleGrowsLabelsThatHaveRoomAndNoFitShrinksBelowItsDesign) {
    struct Case {
        const char* text;
        float textScale;
        float fitScaleMin;
        float fitScaleMax;
        bool fits;
    };
    const Case cases[] = {
        {"OK", 1.0f, 1.0f, 1.0f, true},
        {"OK", 1.25f, 1.25f, 1.25f, true},            // room to grow: drawn a quarter larger
        {"SONDERANGEBOT", 1.0f, 0.5f, 0.99f, true},   // shrinks to fit its box
        {"SONDERANGEBOT", 1.25f, 0.5f, 0.99f, true},  // the larger text fits the same box
        {"A VERY LONG TEXT THAT CANNOT FIT", 1.25f, 0.5f, 0.53f, false},  // its smallest share
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.textScale));
        UiTestScene scene;
        // Set before the frame runs, because the label's size is worked out while the frame is
        // drawn.
        scene.engine.Service<UiSystem>().textScale = c.textScale;
        Text* label = scene.Box("Label", nullptr, {0.5f, 0.5f}, {400, 100})
                          ->gameObject()
                          ->AddComponent<Text>();
        label->SetText(c.text);
        label->fontSize = 80;
        label->shrinkToFit = true;
        label->minShrink = 0.5f;
        label->horizontalOverflow = Text::HorizontalOverflow::Overflow;
        scene.Frame();
        const UiDrawItem& item = scene.engine.Service<UiDrawList>().items.at(0);
        // fitScale is the drawn size over the designed one. "OK" at a text scale of 1.25 must give
        // exactly 1.25, so 100 pixels. "SONDERANGEBOT" would also start at 100 pixels but has to
        // come out at no more than 0.99 * 80 = 79.2.
        EXPECT_GE(item.fitScale, c.fitScaleMin);
        EXPECT_LE(item.fitScale, c.fitScaleMax);
        EXPECT_FLOAT_EQ(item.fontSize, 80.0f * item.fitScale);
        // A text already at its smallest share may still run out of the box, so its width is not
        // checked.
        if (c.fits) {
            const glm::vec2 size = LaidOut(scene, item);
            EXPECT_LE(size.x, item.max.x - item.min.x + 0.5f);
        }
    }
}

TEST(TextFitTest, ANoBreakSpaceKeepsAMarkOnTheLineOfItsWord) {
    UiTestScene scene;
    const std::shared_ptr<Font> font = scene.engine.Service<FontLibrary>().Bold();
    ASSERT_NE(font, nullptr);
    // Wide enough for the words, not for the mark after them.
    const float width = font->Measure("TU AIMES SUDSVILLE", 60).x + 4;
    struct Case {
        const char* text;
        bool markAlone;
    };
    const Case cases[] = {
        {"TU AIMES SUDSVILLE ?", true},
        {"TU AIMES SUDSVILLE\u00A0?", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TextLayout layout =
            font->Layout(c.text, 60, {0, 0}, {width, 400}, TextAlignment::UpperLeft, true);
        // Guards the index size() - 2 below, which would wrap around with fewer than two glyphs.
        ASSERT_GE(layout.glyphs.size(), 2u);
        EXPECT_EQ(layout.lineCount, 2);
        const GlyphQuad& mark = layout.glyphs.back();
        const GlyphQuad& before = layout.glyphs[layout.glyphs.size() - 2];
        // On one line the two sit on one baseline; the mark alone starts its line.
        EXPECT_EQ(std::abs(mark.min.y - before.min.y) > 20, c.markAlone);
        // Lines start at x = 0 here, so a mark within 5 pixels of it is the first glyph of its
        // line.
        EXPECT_EQ(mark.min.x < 5, c.markAlone);
    }
}

}  // namespace
}  // namespace engine::ui
