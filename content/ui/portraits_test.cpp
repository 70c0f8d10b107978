/*
 * Checks that each registered portrait can be found by its path, has the expected size and an
 * opaque centre, and differs from the others. Registration comes first, and reading a texture's
 * image is what gets the portrait drawn.
 */
#include "content/ui/portraits.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/sprite.h"
#include "tests/support/engine_fixture.h"

namespace content {
namespace {

class PortraitTest : public engine::testing::EngineTest {};

TEST_F(PortraitTest, NineteenDifferentOpaqueFacesAreRegistered) {
    RegisterPortraits(engine);
    std::set<std::string> seen;  // the pictures' bytes
    for (int n = 1; n <= kPortraitCount; ++n) {
        const auto sprite =
            engine.assets.Find<engine::Sprite>("UI/PeopleIcons/person" + std::to_string(n));
        ASSERT_NE(sprite, nullptr) << n;
        const engine::Image& image = sprite->texture->image();
        EXPECT_EQ(image.width, kPortraitSize);
        EXPECT_EQ(sprite->pixelSize, glm::vec2(kPortraitSize));
        // The centre (the face) is opaque; the picture has many colours.
        const size_t centre =
            (static_cast<size_t>(kPortraitSize / 2) * kPortraitSize + kPortraitSize / 2) * 4;
        EXPECT_EQ(image.rgba[centre + 3], 255) << n;
        // The set drops equal pictures, so two identical faces would leave fewer than 19 entries.
        seen.emplace(image.rgba.begin(), image.rgba.end());
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(kPortraitCount));
    // The path just past the last portrait must find nothing.
    EXPECT_EQ(engine.assets.Find<engine::Sprite>("UI/PeopleIcons/person20"), nullptr);
}

}  // namespace
}  // namespace content
