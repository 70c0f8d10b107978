#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "packages/paint/paintable_surface.h"

namespace content {

// The charts of one building laid out in its square mask: flat rectangles of world units, all at
// one texel density, so a brush of a given world radius paints the same size on every chart.
struct ChartAtlas {
    // The share of the mask the charts would cover at the first scale tried.
    static constexpr float kFill = 0.85f;
    // Each try that does not fit shrinks the scale by this factor.
    static constexpr float kShrink = 0.98f;
    // Texels kept free between charts and along the mask's edges, so that a stamp on one chart
    // does not bleed into its neighbour when the mask is filtered.
    static constexpr float kGutterTexels = 6.0f;

    // Mask UV units per world unit, the same for every chart.
    float scale = 0;
    // The UV of each chart's corner (its chart coordinates' minimum), in the order of the sizes.
    std::vector<glm::vec2> corners;
};

// Lays out charts of the given world sizes in a `maskSize` texel square mask at the largest scale
// that fits, trying from the one at which they cover ChartAtlas::kFill of it down in steps of
// ChartAtlas::kShrink. `order` lists the charts (indices into `sizes`) from the first placed to
// the last; the first ones sit at the top of the mask. The sizes must not all be zero.
ChartAtlas PackCharts(const std::vector<glm::vec2>& sizes, const std::vector<size_t>& order,
                      int maskSize);

// One try of the layout at `scale` UV units per world unit, keeping `gutter` UV units between
// charts: each chart, in `order`, goes into the free rectangle that fits it most tightly, whose
// remainder is cut in two (guillotine packing), so short charts fill in beside tall walls. The
// corners, indexed like `sizes`, or nothing if the charts do not all fit.
std::optional<std::vector<glm::vec2>> PackChartsAtScale(const std::vector<glm::vec2>& sizes,
                                                        const std::vector<size_t>& order,
                                                        float scale, float gutter);

// Drops the texels on the rim of each counted region: every reachable texel with a side
// neighbour that is not (the mask's edge counts as not reachable). A stamp there lands half
// outside, so rim texels fill only from hits right at the edge; without them the last per cent
// comes as quickly as the rest.
paint::Coverage ErodeByOneTexel(paint::Coverage coverage);

}  // namespace content
