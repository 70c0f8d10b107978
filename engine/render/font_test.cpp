#include "engine/render/font.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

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

// A file that is no font (a damaged copy, a wrong file) is turned down with the reason, never
// read past its end.
TEST(FontLoadTest, AFileThatIsNoFontIsTurnedDown) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("not-a-font-" + std::to_string(::getpid()));
    const std::string cases[] = {"abc", "junk\n", std::string(256, '\0'), std::string(4096, 'x')};
    for (const std::string& bytes : cases) {
        std::ofstream(file, std::ios::binary) << bytes;
        std::string error;
        EXPECT_EQ(Font::Load(file.string(), 48, error), nullptr) << bytes.size() << " bytes";
        EXPECT_NE(error.find("not a TrueType font"), std::string::npos) << error;
    }
    std::filesystem::remove(file);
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

// The outline lives in the atlas's red channel: a rim as wide as the outline round each glyph,
// within the margin its quad grows by, and nothing of a neighbour inside that grown quad.
TEST_F(FontTest, TheAtlasHoldsEachGlyphsOutlineWithinItsMargin) {
    ASSERT_TRUE(font_);
    const TextLayout layout =
        font_->Layout("IW", 48, {0, 0}, {400, 100}, TextAlignment::MiddleLeft, false);
    ASSERT_EQ(layout.glyphs.size(), 2u);
    EXPECT_FLOAT_EQ(layout.outlineMarginUv * 1024, 4);
    EXPECT_FLOAT_EQ(layout.outlineMargin, 4);  // baked at 48 and laid out at 48
    const Image& atlas = font_->atlas()->image();
    ASSERT_EQ(atlas.rgba.size(), size_t{1024} * 1024 * 2) << "red and green alone";
    const auto texel = [&](int x, int y, int channel) {  // 0 the outline, 1 the glyph
        return atlas.rgba[(static_cast<size_t>(y) * atlas.width + x) * 2 + channel];
    };
    for (const GlyphQuad& q : layout.glyphs) {
        const int x0 = static_cast<int>(std::lround(q.uvMin.x * 1024));
        const int y0 = static_cast<int>(std::lround(q.uvMin.y * 1024));
        const int x1 = static_cast<int>(std::lround(q.uvMax.x * 1024));
        const int y1 = static_cast<int>(std::lround(q.uvMax.y * 1024));
        // The row through the middle of the glyph: its leftmost covered texel.
        const int y = (y0 + y1) / 2;
        int left = x0;
        while (left < x1 && texel(left, y, 1) < 128) {
            ++left;
        }
        ASSERT_LT(left, x1);
        EXPECT_GT(texel(left - 2, y, 0), 200) << "the rim, two texels out";
        EXPECT_LT(texel(left - 2, y, 1), 20) << "outside the glyph itself";
        // The grown quad's edges hold no outline at all, so no neighbour shows in it.
        for (int x = x0 - 4; x < x1 + 4; ++x) {
            EXPECT_EQ(texel(x, y0 - 4, 0), 0);
            EXPECT_EQ(texel(x, y1 + 3, 0), 0);
        }
        EXPECT_EQ(texel(x0 - 4, y, 0), 0);
        EXPECT_EQ(texel(x1 + 3, y, 0), 0);
    }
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
