/*
 * Lays out rectangles in the unit square of a mask, and trims coverage masks. PackCharts derives a
 * first scale from the total area and calls PackChartsAtScale at ever smaller scales until a try
 * returns corners; each try starts from an empty mask. ErodeByOneTexel stands apart from both.
 */
#include "content/buildings/chart_atlas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace content {

using glm::vec2;

ChartAtlas PackCharts(const std::vector<vec2>& sizes, const std::vector<size_t>& order,
                      int maskSize) {
    float area = 0;
    for (const vec2& size : sizes) {
        area += size.x * size.y;
    }
    const float gutter = ChartAtlas::kGutterTexels / static_cast<float>(maskSize);
    ChartAtlas atlas;
    // Two unit squares start at sqrt(0.85 / 2) = 0.65, too wide for a pair, and shrink to about
    // 0.48 at 512 texels. Charts of no area would make this infinite, and no try would succeed.
    atlas.scale = std::sqrt(ChartAtlas::kFill / area);
    std::optional<std::vector<vec2>> corners;
    while (!(corners = PackChartsAtScale(sizes, order, atlas.scale, gutter))) {
        atlas.scale *= ChartAtlas::kShrink;
    }
    atlas.corners = std::move(*corners);
    return atlas;
}

std::optional<std::vector<vec2>> PackChartsAtScale(const std::vector<vec2>& sizes,
                                                   const std::vector<size_t>& order, float scale,
                                                   float gutter) {
    struct Free {
        vec2 min, max;  // UV, min at the top-left corner's u and the bottom's v
    };
    // The gutter is left out here only at the left and bottom; each chart brings its own on its
    // right and top.
    std::vector<Free> free{{{gutter, gutter}, {1, 1}}};
    std::vector<vec2> corners(sizes.size(), vec2(0));
    for (const size_t chart : order) {
        const vec2 need = sizes[chart] * scale + vec2(gutter);
        int best = -1;
        // No room exceeds 1, so the first rectangle that fits beats this.
        float bestFit = 2;
        for (size_t i = 0; i < free.size(); ++i) {
            const vec2 room = free[i].max - free[i].min;
            if (room.x < need.x || room.y < need.y) {
                continue;
            }
            const float fit = std::min(room.x - need.x, room.y - need.y);
            if (fit < bestFit) {
                bestFit = fit;
                best = static_cast<int>(i);
            }
        }
        if (best < 0) {
            return std::nullopt;
        }
        const Free f = free[static_cast<size_t>(best)];
        free.erase(free.begin() + best);
        // From the top down, so the first charts sit at the top of the mask.
        corners[chart] = {f.min.x, f.max.y - need.y};
        const vec2 left = f.max - f.min - need;
        // The longer leftover stays whole: a 0.4 x 0.7 need in a 1 x 1 space leaves 0.6 x 1 beside
        // it and 0.4 x 0.3 below.
        if (left.x > left.y) {
            free.push_back({{f.min.x + need.x, f.min.y}, f.max});
            free.push_back({f.min, {f.min.x + need.x, f.max.y - need.y}});
        } else {
            free.push_back({{f.min.x + need.x, f.max.y - need.y}, f.max});
            free.push_back({f.min, {f.max.x, f.max.y - need.y}});
        }
    }
    return corners;
}

paint::Coverage ErodeByOneTexel(paint::Coverage coverage) {
    const int w = coverage.width;
    const int h = coverage.height;
    // Neighbours are read from this copy; reading the mask being cleared would let the erosion run
    // on across a region.
    const std::vector<uint8_t> before = coverage.reachable;
    const auto at = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && before[static_cast<size_t>(y * w + x)];
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (at(x, y) && !(at(x - 1, y) && at(x + 1, y) && at(x, y - 1) && at(x, y + 1))) {
                coverage.reachable[static_cast<size_t>(y * w + x)] = 0;
            }
        }
    }
    return coverage;
}

}  // namespace content
