/*
 * Checks the CPU-drawn building pictures through the same asset look-up the game uses, then one
 * picture drawn directly from its descriptor. The first part covers size and distinctness over all
 * buildings, the second the colours and the clear margin.
 */
#include "content/ui/building_icons.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "content/buildings/building_descriptor.h"
#include "content/content.h"
#include "engine/render/sprite.h"
#include "tests/support/engine_fixture.h"

namespace content {
namespace {

class BuildingIconTest : public engine::testing::EngineTest {};

int CountColour(const engine::Image& image, glm::vec4 colour) {
    const glm::ivec3 want = glm::ivec3(glm::round(glm::vec3(colour) * 255.0f));
    int n = 0;
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        n += image.rgba[i] == want.r && image.rgba[i + 1] == want.g &&
             image.rgba[i + 2] == want.b && image.rgba[i + 3] == 255;
    }
    return n;
}

TEST_F(BuildingIconTest, EveryBuildingHasAPictureOfItsOwnInItsWashedColours) {
    RegisterContent(engine);
    std::set<std::string> seen;  // the pictures' bytes
    for (int d = 1; d <= 12; ++d) {
        for (int b = 1; b <= 6; ++b) {
            const auto sprite = engine.assets.Find<engine::Sprite>(BuildingIconPath(d, b));
            ASSERT_NE(sprite, nullptr) << d << "_" << b;
            const engine::Image& image = sprite->texture->image();
            EXPECT_EQ(image.width, kIconWidth);
            EXPECT_EQ(image.height, kIconHeight);
            EXPECT_EQ(sprite->pixelSize, glm::vec2(kIconWidth, kIconHeight));
            seen.emplace(image.rgba.begin(), image.rgba.end());
        }
    }
    // A set keeps equal pictures once, so two buildings drawn alike, or two left blank, would
    // bring the count below 72.
    EXPECT_EQ(seen.size(), 72u);
    EXPECT_EQ(BuildingIconPath(3, 5), "UI/BuildingsIcons/bi3_5");

    const auto text = engine.assets.Find<engine::TextAsset>("buildings/Room_A/Bld_A_01");
    ASSERT_NE(text, nullptr);
    std::string error;
    const auto descriptor = BuildingDescriptor::Parse(text->text, error);
    ASSERT_TRUE(descriptor) << error;
    const engine::Image picture = DrawBuildingElevation(*descriptor);
    // Lower bounds only, out of 53,248 texels: windows, door and roof cover part of the wall, so
    // an exact count would change with the descriptor.
    EXPECT_GT(CountColour(picture, descriptor->wallColor), 2000);
    EXPECT_GT(CountColour(picture, descriptor->roofColor), 1000);
    EXPECT_EQ(picture.rgba[3], 0);  // the corner is clear
}

}  // namespace
}  // namespace content
