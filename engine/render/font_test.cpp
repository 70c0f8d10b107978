#include "engine/render/font.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

namespace engine {
namespace {

TEST(Utf8Test, DecodesAndReplacesMalformedBytes) {
    const struct {
        std::string text;
        std::vector<uint32_t> codepoints;
    } cases[] = {
        {"Ab", {'A', 'b'}},
        {"\xC3\xA9", {0xE9}},                     // é
        {"\xE2\x82\xAC", {0x20AC}},               // €
        {"\xF0\x9F\x99\x82", {0x1F642}},          // four bytes
        {"\xC3", {0xFFFD}},                       // cut short
        {"\xE2\x28\xA1", {0xFFFD, '(', 0xFFFD}},  // bad continuation
        {"\xFF"
         "a",
         {0xFFFD, 'a'}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeUtf8(c.text), c.codepoints) << c.text;
    }
}

class FontTest : public ::testing::Test {
protected:
    FontTest() {
        std::string error;
        font_ = Font::Load(FontLibrary().FontFolder() + "/DejaVuSans-Bold.ttf", 48, error);
    }
    std::shared_ptr<Font> font_;
};

TEST_F(FontTest, LoadsThePackagedFont) {
    ASSERT_TRUE(font_);
    EXPECT_EQ(font_->atlas()->width(), 1024);
}

TEST_F(FontTest, AlignmentPlacesTextAtTheRectanglesEdges) {
    ASSERT_TRUE(font_);
    const glm::vec2 min(100, 100), max(500, 300);
    auto bounds = [&](TextAlignment a) {
        const TextLayout layout = font_->Layout("Hello", 40, min, max, a, false);
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const GlyphQuad& q : layout.glyphs) {
            lo = glm::min(lo, q.min);
            hi = glm::max(hi, q.max);
        }
        return std::pair{lo, hi};
    };
    const auto [leftLo, leftHi] = bounds(TextAlignment::UpperLeft);
    EXPECT_NEAR(leftLo.x, 100, 5);
    EXPECT_LE(leftHi.y, 300);
    EXPECT_GT(leftHi.y, 300 - 40);
    const auto [rightLo, rightHi] = bounds(TextAlignment::LowerRight);
    EXPECT_NEAR(rightHi.x, 500, 5);
    EXPECT_GE(rightLo.y, 100 - 12);  // descenders may dip below the baseline
    EXPECT_LT(rightLo.y, 100 + 20);
    const auto [midLo, midHi] = bounds(TextAlignment::MiddleCenter);
    EXPECT_NEAR((midLo.x + midHi.x) / 2, 300, 4);
}

TEST_F(FontTest, WrapBreaksBetweenWordsToFitTheWidth) {
    ASSERT_TRUE(font_);
    const std::string text = "wash the whole house clean";
    const float one = font_->Measure(text, 30).x;
    const TextLayout wrapped =
        font_->Layout(text, 30, {0, 0}, {one * 0.65f, 500}, TextAlignment::UpperLeft, true);
    EXPECT_EQ(wrapped.lineCount, 2);
    EXPECT_LE(wrapped.size.x, one * 0.65f);
    const TextLayout unwrapped =
        font_->Layout(text, 30, {0, 0}, {one * 0.65f, 500}, TextAlignment::UpperLeft, false);
    EXPECT_EQ(unwrapped.lineCount, 1);
    // A single long word stays whole on its line.
    const TextLayout word =
        font_->Layout("Sudsville", 30, {0, 0}, {10, 500}, TextAlignment::UpperLeft, true);
    EXPECT_EQ(word.lineCount, 1);
    EXPECT_EQ(font_->Layout("a\nb\n\nc", 30, {0, 0}, {500, 500}, TextAlignment::UpperLeft, true)
                  .lineCount,
              4);
}

}  // namespace
}  // namespace engine
