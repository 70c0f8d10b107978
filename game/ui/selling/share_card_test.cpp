/*
 * Checks composed cards by reading single pixels and counting changed ones, without reference
 * images. The first test leaves the font out and looks at size, placement and opacity; the second
 * compares a card with texts against the same card without them, then tries an overlong text and
 * an empty picture. The source pictures have one flat colour, so scaling and cropping cannot
 * change the expected value.
 */
#include "game/ui/selling/share_card.h"

#include <gtest/gtest.h>

#include "engine/render/font.h"

namespace game {
namespace {

engine::Image Plain(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    engine::Image image;
    image.width = width;
    image.height = height;
    for (int i = 0; i < width * height; ++i) {
        image.rgba.insert(image.rgba.end(), {r, g, b, 255});
    }
    return image;
}

glm::ivec3 At(const engine::Image& image, int x, int y) {
    const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2]};
}

// How many pixels of the rows [y0, y1) differ from the card's backdrop at their row's left.
int Marked(const engine::Image& card, int y0, int y1) {
    int marked = 0;
    for (int y = y0; y < y1; ++y) {
        // Column 2 lies left of the frames, which begin at column 16, and the gradient is constant
        // along a row, so this pixel stands for the row's untouched sky.
        const glm::ivec3 backdrop = At(card, 2, y);
        for (int x = 0; x < card.width; ++x) {
            const glm::ivec3 d = glm::abs(At(card, x, y) - backdrop);
            // The summed difference over three channels must exceed 60, so faint traces at the
            // edges of letters are not counted.
            marked += (d.x + d.y + d.z) > 60 ? 1 : 0;
        }
    }
    return marked;
}

TEST(ShareCardTest, ThePicturesStandSideBySideFittedIntoTheirPlaces) {
    // Pictures of other shapes are fitted in: the left half red, the right half blue, to the
    // edges of their places and not beyond.
    const engine::Image before = Plain(100, 100, 220, 30, 30);
    const engine::Image after = Plain(640, 360, 30, 30, 220);
    const engine::Image card = ShareCard::Compose(before, after, {}, nullptr);
    ASSERT_EQ(card.width, ShareCard::kWidth);
    ASSERT_EQ(card.height, ShareCard::kHeight);
    ASSERT_EQ(card.rgba.size(), size_t{1080} * 1350 * 4);
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        const glm::ivec2 corner = ShareCard::PictureCorner(side);
        // The last pixel inside the place, hence the -1: (527, 989) for the left picture.
        const glm::ivec2 far = corner + ShareCard::kPictureSize - 1;
        const glm::ivec3 expected = side == 0 ? glm::ivec3(220, 30, 30) : glm::ivec3(30, 30, 220);
        // These points avoid the tag, which is painted even without a font and covers rows 208 to
        // 283 in the middle of the picture.
        for (const glm::ivec2 p : {corner, far, glm::ivec2(corner.x, far.y), (corner + far) / 2}) {
            EXPECT_EQ(At(card, p.x, p.y), expected) << p.x << "," << p.y;
        }
        // Twelve pixels out is past the 8 pixel frame, so both checks land on sky, for the inner
        // edges in the narrow gap between the frames.
        EXPECT_NE(At(card, corner.x - 12, corner.y), expected);  // the frame and beyond
        EXPECT_NE(At(card, far.x + 12, far.y), expected);
    }
    EXPECT_GT(ShareCard::PictureCorner(1).x, ShareCard::PictureCorner(0).x + 504);
    for (size_t i = 3; i < card.rgba.size(); i += 4) {
        ASSERT_EQ(card.rgba[i], 255);
    }
}

TEST(ShareCardTest, TheTextsAreDrawnInTheirBandsAndAnEmptyPictureLeavesAPlaceholder) {
    std::string error;
    const auto font =
        engine::Font::Load(engine::FontLibrary().FontFolder() + "/DejaVuSans-Bold.ttf", 48, error);
    ASSERT_TRUE(font) << error;
    const engine::Image picture = Plain(50, 80, 90, 160, 90);
    ShareCard::Texts texts{"SUDSVILLE", "BEFORE", "AFTER", "HOUSE 3_5", "SOLD FOR 1.2K"};
    // The same font with empty strings: tags and pictures match the written card, so the texts are
    // the only difference.
    const engine::Image plain = ShareCard::Compose(picture, picture, {}, font.get());
    const engine::Image written = ShareCard::Compose(picture, picture, texts, font.get());
    // Row 1000, just under the frame's last row 997. The title band likewise stops at 180, before
    // the frame starts at 182, so no frame pixel is counted.
    const int below = ShareCard::kPictureTop + ShareCard::kPictureSize.y + 10;
    struct Band {
        const char* name;
        int y0, y1;
    };
    for (const Band band : {Band{"title", 0, ShareCard::kPictureTop - 10},
                            Band{"house and price", below, ShareCard::kHeight}}) {
        SCOPED_TRACE(band.name);
        // The bare bands must count zero, or the count below would not show that text was drawn.
        EXPECT_EQ(Marked(plain, band.y0, band.y1), 0);
        EXPECT_GT(Marked(written, band.y0, band.y1), 2000);
    }
    // A text far too long for the card is drawn smaller, so it stays on the card.
    texts.price = std::string(200, 'W');
    const engine::Image longer = ShareCard::Compose(picture, picture, texts, font.get());
    // Row 1220 runs through the middle of the price's band. A centred line too wide for the card
    // would reach the left edge, so column 1 must still show the sky.
    EXPECT_EQ(At(longer, 1, below + 220), At(plain, 1, below + 220));

    const engine::Image missing = ShareCard::Compose(engine::Image{}, picture, {}, nullptr);
    const glm::ivec2 centre = ShareCard::PictureCorner(0) + ShareCard::kPictureSize / 2;
    // The centre at (276, 590) lies below the tag, so it shows what was painted in the picture's
    // place.
    EXPECT_NE(At(missing, centre.x, centre.y), glm::ivec3(90, 160, 90));
}

}  // namespace
}  // namespace game
