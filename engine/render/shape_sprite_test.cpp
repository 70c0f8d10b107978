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

// What a rounded rectangle calls solid is: every texel a bilinear sample there reads is opaque
// white. And it is most of the picture: the columns between the arcs, or the rows.
TEST(ShapeSpriteTest, ARoundedRectanglesSolidPartReadsOnlyOpaqueWhite) {
    const struct {
        int width;
        int height;
        float radius;
        float share;  // of the picture, at least
    } cases[] = {{40, 20, 6, 0.6f},      {40, 20, 10, 0.45f},    {20, 40, 7.3f, 0.6f},
                 {220, 37, 18.5f, 0.8f}, {75, 38, 12.25f, 0.6f}, {8, 8, 4, 0},
                 {30, 30, 0.5f, 0.9f},   {30, 30, 0.2f, 0}};
    for (const auto& c : cases) {
        const auto sprite = RoundedRectangleSprite("Card", c.width, c.height, c.radius);
        const Image& image = sprite->texture->image();
        const glm::vec4 s = sprite->solid;
        const float share = std::max(0.0f, s.z - s.x) * std::max(0.0f, s.w - s.y);
        EXPECT_GE(share, c.share) << c.width << "x" << c.height << " r " << c.radius;
        if (share <= 0) {
            continue;
        }
        // The texels with a weight in any sample between the part's edges.
        const auto range = [](float from, float to, int size) {
            const float a = from * static_cast<float>(size) - 0.5f;
            const float b = to * static_cast<float>(size) - 0.5f;
            return std::pair(std::max(0, static_cast<int>(std::floor(a + 1e-3f))),
                             std::min(size - 1, static_cast<int>(std::ceil(b - 1e-3f))));
        };
        const auto [x0, x1] = range(s.x, s.z, c.width);
        const auto [y0, y1] = range(s.y, s.w, c.height);
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const uint8_t* texel = &image.rgba[(static_cast<size_t>(y) * c.width + x) * 4];
                ASSERT_EQ(texel[3], 255)
                    << c.width << "x" << c.height << " r " << c.radius << " at " << x << "," << y;
                ASSERT_EQ(texel[0], 255);
            }
        }
    }
}

}  // namespace
}  // namespace engine
