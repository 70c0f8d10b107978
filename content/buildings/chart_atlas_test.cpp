/*
 * Checks the chart packer and the mask erosion on small hand-made inputs. The packing tests run
 * single tries at fixed scales, then the full search, and pass the results to ExpectLaidOutApart,
 * which tests the geometry and not exact positions. The erosion test draws its masks as rows of
 * text, which FromRows turns into coverage.
 */
#include "content/buildings/chart_atlas.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace content {
namespace {

using glm::vec2;

// The indices 0 to count - 1, so that charts are placed in the order their sizes are listed.
std::vector<size_t> InOrder(size_t count) {
    std::vector<size_t> order;
    for (size_t i = 0; i < count; ++i) {
        order.push_back(i);
    }
    return order;
}

// Each placed chart with its gutter inside the mask, and no two of them overlapping.
void ExpectLaidOutApart(const std::vector<vec2>& sizes, const std::vector<vec2>& corners,
                        float scale, float gutter) {
    // An assertion that stops the helper, since the loop below indexes both lists together.
    ASSERT_EQ(corners.size(), sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        SCOPED_TRACE(i);
        const vec2 lo = corners[i];
        // The box includes the gutter on the right and top, as the packer reserves it. Boxes that
        // merely touch therefore still leave a full gutter between the charts themselves.
        const vec2 hi = lo + sizes[i] * scale + vec2(gutter);
        EXPECT_GE(lo.x, gutter - 1e-6f);
        EXPECT_GE(lo.y, gutter - 1e-6f);
        EXPECT_LE(hi.x, 1 + 1e-6f);
        EXPECT_LE(hi.y, 1 + 1e-6f);
        // Comparing with earlier charts only covers each pair once.
        for (size_t j = 0; j < i; ++j) {
            const vec2 lo2 = corners[j];
            const vec2 hi2 = lo2 + sizes[j] * scale + vec2(gutter);
            // Being clear along one axis is enough. The small tolerance lets boxes that share an
            // edge pass in spite of rounding.
            const bool apart = hi.x <= lo2.x + 1e-6f || hi2.x <= lo.x + 1e-6f ||
                               hi.y <= lo2.y + 1e-6f || hi2.y <= lo.y + 1e-6f;
            EXPECT_TRUE(apart) << "charts " << j << " and " << i << " overlap";
        }
    }
}

TEST(ChartAtlasTest, OneTryPlacesChartsApartFromTheTopDown) {
    // A tall wall, two long strips and a few small boxes: the short ones fill in beside the tall.
    const std::vector<vec2> sizes{{3, 4},       {3.4f, 0.2f},  {3.4f, 0.2f}, {0.3f, 0.3f},
                                  {0.3f, 0.3f}, {0.14f, 0.5f}, {2, 1.5f}};
    // At this scale the wall takes 0.45 x 0.6 of the mask and the long strips are 0.51 wide, so a
    // strip still fits beside the wall.
    const float scale = 0.15f;
    const float gutter = 6.0f / 512;
    const auto corners = PackChartsAtScale(sizes, InOrder(sizes.size()), scale, gutter);
    ASSERT_TRUE(corners);
    ExpectLaidOutApart(sizes, *corners, scale, gutter);
    // The first chart takes the top-left corner.
    EXPECT_FLOAT_EQ((*corners)[0].x, gutter);
    // The gutter lies between the chart's top and the mask's edge, so corner, height and gutter
    // add up to 1.
    EXPECT_FLOAT_EQ((*corners)[0].y + sizes[0].y * scale + gutter, 1);
}

TEST(ChartAtlasTest, OrderDecidesWhoGetsTheTop) {
    // Two wide strips, one above the other.
    const std::vector<vec2> sizes{{1.5f, 0.5f}, {1.5f, 0.5f}};
    // Each strip needs 0.91 x 0.31 with its gutter, too wide for two side by side, so they must
    // stack: the first placed has its corner at y = 0.69, the second at 0.38.
    const float gutter = 0.01f;
    const auto first = PackChartsAtScale(sizes, {0, 1}, 0.6f, gutter);
    const auto second = PackChartsAtScale(sizes, {1, 0}, 0.6f, gutter);
    ASSERT_TRUE(first && second);
    EXPECT_GT((*first)[0].y, (*first)[1].y);
    EXPECT_GT((*second)[1].y, (*second)[0].y);
}

TEST(ChartAtlasTest, OneTryFailsWhenTheChartsDoNotFit) {
    // The wide chart below comes to exactly 8 x 0.125 = 1, and the gutter makes it too wide.
    const float gutter = 6.0f / 512;
    // One chart wider than the mask at this scale.
    EXPECT_FALSE(PackChartsAtScale({{8, 1}}, {0}, 0.125f, gutter));
    // Two that each fit alone but not together.
    EXPECT_TRUE(PackChartsAtScale({{1, 1}}, {0}, 0.7f, gutter));
    // Each square needs about 0.71 a side with its gutter, so after the first there is no strip
    // left wide or high enough for the second.
    EXPECT_FALSE(PackChartsAtScale({{1, 1}, {1, 1}}, {0, 1}, 0.7f, gutter));
}

TEST(ChartAtlasTest, PacksAtTheLargestScaleOfItsSteps) {
    struct Case {
        const char* name;
        std::vector<vec2> sizes;
    };
    const Case cases[] = {
        {"one square", {{1, 1}}},
        {"two squares", {{1, 1}, {1, 1}}},
        {"a facade and its parts",
         {{3.5f, 5.1f}, {3.9f, 1.6f}, {3.9f, 1.6f}, {2.5f, 5.1f}, {2.5f, 5.1f}, {0.3f, 0.5f}}},
        {"many strips", std::vector<vec2>(40, vec2(2, 0.1f))},
    };
    // The gutter for the checks is worked out from the same mask size that PackCharts receives, so
    // both use the same spacing.
    const int maskSize = 512;
    const float gutter = ChartAtlas::kGutterTexels / maskSize;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto order = InOrder(c.sizes.size());
        const ChartAtlas atlas = PackCharts(c.sizes, order, maskSize);
        ExpectLaidOutApart(c.sizes, atlas.corners, atlas.scale, gutter);
        float area = 0;
        for (const vec2& size : c.sizes) {
            area += size.x * size.y;
        }
        // The scale PackCharts tries first, worked out again here from the same sum. The result
        // may equal it but not exceed it.
        const float first = std::sqrt(ChartAtlas::kFill / area);
        EXPECT_LE(atlas.scale, first);
        // Dividing by kShrink undoes the last step, to within rounding. A result at the first
        // scale has no earlier step to check.
        if (atlas.scale < first) {
            // One step larger would not have fitted.
            EXPECT_FALSE(
                PackChartsAtScale(c.sizes, order, atlas.scale / ChartAtlas::kShrink, gutter));
        }
    }
    // A single square fits at the first scale tried.
    EXPECT_FLOAT_EQ(PackCharts({{1, 1}}, {0}, maskSize).scale, std::sqrt(ChartAtlas::kFill));
}

// Text row 0 becomes y = 0 and '#' a reachable texel. The width is taken from the first row, so
// there must be one and the others must be as long.
paint::Coverage FromRows(const std::vector<std::string>& rows) {
    paint::Coverage c;
    c.height = static_cast<int>(rows.size());
    c.width = static_cast<int>(rows[0].size());
    for (const std::string& row : rows) {
        for (char texel : row) {
            c.reachable.push_back(texel == '#' ? 1 : 0);
        }
    }
    return c;
}

TEST(ChartAtlasTest, ErosionDropsTheRimOfEachRegionAndTheMaskEdgeIsARim) {
    struct Case {
        const char* name;
        std::vector<std::string> before;
        std::vector<std::string> after;
    };
    // In the notch case the hole clears its four side neighbours, while the texels diagonal to it
    // stay: only side neighbours count.
    const Case cases[] = {
        {"a block keeps its inside",
         {".....", ".###.", ".###.", ".###.", "....."},
         {".....", ".....", "..#..", ".....", "....."}},
        {"a line one texel wide goes",
         {"......", ".####.", "......"},
         {"......", "......", "......"}},
        {"the mask's edge counts as outside",
         {"####", "####", "####", "####"},
         {"....", ".##.", ".##.", "...."}},
        {"a notch eats into its neighbours",
         {"#####", "#####", "##.##", "#####", "#####"},
         {".....", ".#.#.", ".....", ".#.#.", "....."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const paint::Coverage eroded = ErodeByOneTexel(FromRows(c.before));
        EXPECT_EQ(eroded.width, static_cast<int>(c.before[0].size()));
        // Comparing the whole array also catches a texel that erosion wrongly added.
        EXPECT_EQ(eroded.reachable, FromRows(c.after).reachable);
    }
}

}  // namespace
}  // namespace content
