#include "engine/render/shape_sprite.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

int Alpha(const Sprite& sprite, int x, int y) {
    const Image& image = sprite.texture->image();
    return image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + 3];
}

TEST(ShapeSpriteTest, ARoundedRectangleIsWhiteAndSolidInsideClearPastItsCorners) {
    const auto sprite = RoundedRectangleSprite("Card", 40, 20, 6);
    EXPECT_EQ(sprite->name, "Card");
    EXPECT_EQ(sprite->pixelSize, glm::vec2(40, 20));
    const Image& image = sprite->texture->image();
    ASSERT_EQ(image.rgba.size(), 40u * 20 * 4);
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        ASSERT_EQ(image.rgba[i], 255);
        ASSERT_EQ(image.rgba[i + 2], 255);
    }
    EXPECT_EQ(Alpha(*sprite, 20, 10), 255);  // the middle
    EXPECT_EQ(Alpha(*sprite, 20, 0), 255);   // the middle of the top edge
    EXPECT_EQ(Alpha(*sprite, 0, 10), 255);   // the middle of the left edge
    EXPECT_EQ(Alpha(*sprite, 0, 0), 0);      // each corner texel lies outside the arc
    EXPECT_EQ(Alpha(*sprite, 39, 0), 0);
    EXPECT_EQ(Alpha(*sprite, 0, 19), 0);
    EXPECT_EQ(Alpha(*sprite, 39, 19), 0);
    // On the arc's diagonal, the edge is soft: neither clear nor solid.
    const int soft = Alpha(*sprite, 1, 1);
    EXPECT_GT(soft, 0);
    EXPECT_LT(soft, 255);
}

TEST(ShapeSpriteTest, ARadiusPastHalfTheShorterSideMakesACapsule) {
    const auto capsule = RoundedRectangleSprite("Pill", 40, 20, 10);
    const auto asked = RoundedRectangleSprite("Pill", 40, 20, 100);
    EXPECT_EQ(asked->texture->image().rgba, capsule->texture->image().rgba);
    EXPECT_EQ(Alpha(*asked, 20, 0), 255);
    EXPECT_GT(Alpha(*asked, 0, 10), 240);  // the round end, all but solid at its tip
    EXPECT_EQ(Alpha(*asked, 2, 2), 0);
}

}  // namespace
}  // namespace engine
