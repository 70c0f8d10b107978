/*
 * Turns a flat wall description into coloured rectangles on a chart. Features are clipped to the
 * wall as they are added; drawing then gathers the edges of features, hidden areas and cutouts
 * into sorted cuts along both axes. Each grid cell is settled by its centre, and equal neighbours
 * in a row are merged into one rectangle.
 */
#include "content/buildings/wall_plan.h"

#include <algorithm>

#include "content/buildings/building_chart.h"

namespace content {

namespace {

using glm::vec2;
using glm::vec4;

// Wall cuts closer than this are one.
constexpr float kMinCutGap = 1e-4f;

// The sorted cuts across a wall of `length`, from 0 to `length`, without near repeats.
std::vector<float> Breaks(float length, const std::vector<float>& cuts) {
    std::vector<float> out{0, length};
    for (float c : cuts) {
        if (c > 0 && c < length) {
            out.push_back(c);
        }
    }
    std::sort(out.begin(), out.end());
    std::vector<float> unique;
    for (float c : out) {
        if (unique.empty() || c - unique.back() > kMinCutGap) {
            unique.push_back(c);
        }
    }
    // A cut just short of the end would have pushed the end out: with length 3 and a cut at
    // 2.99995, the 3 is dropped as a near repeat. Writing it back keeps the wall its full size.
    unique.back() = length;
    return unique;
}

}  // namespace

void WallPlan::Add(WallRect rect, vec4 featureColor) {
    rect.s0 = std::max(rect.s0, 0.0f);
    rect.t0 = std::max(rect.t0, 0.0f);
    rect.s1 = std::min(rect.s1, size.x);
    rect.t1 = std::min(rect.t1, size.y);
    if (rect.s1 > rect.s0 && rect.t1 > rect.t0) {
        // The feature takes the plan's current `part`, so set that before adding.
        features.push_back({rect, featureColor, part});
    }
}

void DrawWall(Chart& chart, const WallPlan& plan) {
    std::vector<float> sCuts;
    std::vector<float> tCuts;
    auto addCuts = [&](const WallRect& r) {
        sCuts.insert(sCuts.end(), {r.s0, r.s1});
        tCuts.insert(tCuts.end(), {r.t0, r.t1});
    };
    for (const WallFeature& f : plan.features) {
        addCuts(f.rect);
    }
    for (const WallRect& r : plan.hidden) {
        addCuts(r);
    }
    for (const WallRect& r : plan.cutouts) {
        addCuts(r);
    }
    const BuildingPart chartPart = chart.part;
    const std::vector<float> ss = Breaks(plan.size.x, sCuts);
    const std::vector<float> ts = Breaks(plan.size.y, tCuts);
    for (size_t j = 0; j + 1 < ts.size(); ++j) {
        size_t runStart = 0;
        vec4 runColor{0};
        bool runCounted = false;
        BuildingPart runPart = BuildingPart::None;
        const auto drawRun = [&](size_t end) {
            // Negative alpha marks a cutout, so its run is skipped and leaves a gap.
            if (runColor.a >= 0) {
                chart.part = runPart;
                chart.Rect(ss[runStart], ts[j], ss[end], ts[j + 1], runColor, runCounted);
            }
        };
        for (size_t i = 0; i + 1 < ss.size(); ++i) {
            // Every rectangle edge is also a cut, so the centre can speak for the whole cell.
            const vec2 centre{(ss[i] + ss[i + 1]) * 0.5f, (ts[j] + ts[j + 1]) * 0.5f};
            vec4 color = plan.color;
            BuildingPart part = plan.wallPart;
            // No early exit: the last match wins, which puts later features on top.
            for (const WallFeature& f : plan.features) {
                if (f.rect.Contains(centre)) {
                    color = f.color;
                    part = f.part;
                }
            }
            bool counted = plan.counted;
            for (const WallRect& r : plan.hidden) {
                counted = counted && !r.Contains(centre);
            }
            for (const WallRect& r : plan.cutouts) {
                if (r.Contains(centre)) {
                    color = vec4(-1);  // no wall here
                }
            }
            if (i == 0) {
                runColor = color;
                runCounted = counted;
                runPart = part;
            } else if (color != runColor || counted != runCounted || part != runPart) {
                // Draw before the run's state is overwritten; cell i starts the next run.
                drawRun(i);
                runStart = i;
                runColor = color;
                runCounted = counted;
                runPart = part;
            }
        }
        // No change follows the row's last run, so it is drawn here.
        drawRun(ss.size() - 1);
    }
    chart.part = chartPart;
}

}  // namespace content
