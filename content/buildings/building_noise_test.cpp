#include "content/buildings/building_noise.h"

#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace content {
namespace {

constexpr int kNoiseSide = BuildingNoise::kNoiseSize;

int At(const engine::Image& image, int x, int y, int channel) {
    return image.rgba[(static_cast<size_t>(y) * kNoiseSide + static_cast<size_t>(x)) * 4 +
                      static_cast<size_t>(channel)];
}

// The mean step between neighbouring texels along x, and the step across the wrap (the last
// column to the first), for one channel.
struct Steps {
    double inside = 0;
    double wrap = 0;
};

Steps StepsAlongX(const engine::Image& image, int channel) {
    Steps s;
    for (int y = 0; y < kNoiseSide; ++y) {
        for (int x = 0; x + 1 < kNoiseSide; ++x) {
            s.inside += std::abs(At(image, x + 1, y, channel) - At(image, x, y, channel));
        }
        s.wrap += std::abs(At(image, 0, y, channel) - At(image, kNoiseSide - 1, y, channel));
    }
    s.inside /= static_cast<double>(kNoiseSide) * (kNoiseSide - 1);
    s.wrap /= kNoiseSide;
    return s;
}

TEST(BuildingNoiseTest, IsTheSameOnEveryRunAndTheSharedTextureHoldsIt) {
    // Where nothing draws, the shared texture makes its texels only once something reads them.
    const engine::Engine engine;
    ASSERT_TRUE(BuildingNoiseTexture()->redrawable());
    EXPECT_FALSE(BuildingNoiseTexture()->pixelsInMemory());
    const engine::Image a = MakeBuildingNoise();
    EXPECT_EQ(a.width, kNoiseSide);
    EXPECT_EQ(a.height, kNoiseSide);
    EXPECT_EQ(a.rgba, MakeBuildingNoise().rgba);
    EXPECT_EQ(BuildingNoiseTexture()->image().rgba, a.rgba);
}

// The shader wraps its coordinates: across the texture's edges each channel must run on as
// smoothly as inside, in both directions, or every wall shows a seam each period.
TEST(BuildingNoiseTest, EveryChannelTilesWithoutASeam) {
    const engine::Image image = MakeBuildingNoise();
    engine::Image turned = image;  // rows and columns swapped
    for (int y = 0; y < kNoiseSide; ++y) {
        for (int x = 0; x < kNoiseSide; ++x) {
            for (int c = 0; c < 4; ++c) {
                turned.rgba[(static_cast<size_t>(x) * kNoiseSide + y) * 4 + c] =
                    static_cast<uint8_t>(At(image, x, y, c));
            }
        }
    }
    for (int channel = 0; channel < 4; ++channel) {
        SCOPED_TRACE(channel);
        for (const engine::Image* picture : {&image, static_cast<const engine::Image*>(&turned)}) {
            const Steps s = StepsAlongX(*picture, channel);
            EXPECT_LT(s.wrap, 2 * s.inside + 1);
        }
    }
}

// Thresholds in the shader were chosen for these spreads: patches grow over the whole range,
// stains darken and lighten about the middle, drips and lit bubbles cover a part only.
TEST(BuildingNoiseTest, ChannelsKeepTheSpreadsTheLookWasDrawnWith) {
    const engine::Image image = MakeBuildingNoise();
    double mean[4] = {};
    int low[4] = {};
    int high[4] = {};
    for (int y = 0; y < kNoiseSide; ++y) {
        for (int x = 0; x < kNoiseSide; ++x) {
            for (int c = 0; c < 4; ++c) {
                const int v = At(image, x, y, c);
                mean[c] += v / 255.0;
                low[c] += v < 26 ? 1 : 0;
                high[c] += v > 229 ? 1 : 0;
            }
        }
    }
    const double texels = static_cast<double>(kNoiseSide) * kNoiseSide;
    for (double& m : mean) {
        m /= texels;
    }
    EXPECT_NEAR(mean[0], 0.5, 0.03);  // growth: both ends reached
    EXPECT_GT(low[0], 0);
    EXPECT_GT(high[0], 0);
    EXPECT_NEAR(mean[1], 0.5, 0.02);  // stains about the middle
    EXPECT_LT(mean[2], 0.25);         // drips on a part of the wall only
    EXPECT_GT(high[2] / texels, 0.01);
    EXPECT_GT(mean[3], 0.3);  // bubbles: lit and shaded cells both
    EXPECT_LT(mean[3], 0.7);
}

}  // namespace
}  // namespace content
