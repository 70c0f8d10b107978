/*
 * Checks that the painted-texel counters, which change stamp by stamp, agree with the mask itself.
 * Each test builds its surfaces on the running engine from a coverage, paints or fills them, then
 * compares counts, shares or changed rows with figures worked out by hand or by reading the mask.
 * The ratio test goes through the scene-wide query instead of a single surface.
 */
#include "packages/paint/paintable_surface.h"

#include <random>

#include "tests/support/engine_fixture.h"

namespace paint {
namespace {

class PaintTest : public engine::testing::EngineTest {
protected:
    // The surface belongs to a new scene object, so tests get a plain pointer and never delete it.
    PaintableSurface* MakeSurface(Coverage coverage) {
        return engine::GameObject::Create("Wall")->AddComponent<PaintableSurface>(
            std::move(coverage));
    }
};

TEST_F(PaintTest, CountersMatchAFullRecountAfterRandomStamps) {
    // Half the mask reachable: the left half, as two triangles, each a region of its own.
    const std::vector<glm::vec2> leftHalf{{0, 0}, {0.5f, 0}, {0.5f, 1}, {0, 0}, {0.5f, 1}, {0, 1}};
    PaintableSurface* surface = MakeSurface(Coverage::FromTriangles(128, 128, leftHalf, {1, 2}));
    EXPECT_EQ(surface->ReachableTexels(), 64 * 128);
    ASSERT_EQ(surface->RegionCount(), 3);
    EXPECT_EQ(surface->RegionReachableTexels(0), 0);
    EXPECT_EQ(surface->RegionReachableTexels(1) + surface->RegionReachableTexels(2), 64 * 128);
    // The diagonal splits 64 columns into two equal halves; the tolerance allows one texel per row
    // for centres near that edge.
    EXPECT_NEAR(surface->RegionReachableTexels(1), 32 * 128, 128);

    // A fixed seed gives the same stamps on each run.
    std::mt19937 random(5);
    // Centres may fall off the mask or on its unreachable half, so clipped and uncounted paint is
    // covered too.
    std::uniform_real_distribution<float> uv(-0.1f, 1.1f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < 2000; ++i) {
        Stamp stamp;
        stamp.uv = {uv(random), uv(random)};
        // From 0.01 to 0.06, about 1 to 8 texels on this mask.
        stamp.radius = 0.01f + 0.05f * unit(random);
        stamp.strength = unit(random);
        // Only red, green and blue take turns; alpha stays unpainted, which the last check relies
        // on.
        stamp.channel = static_cast<Channel>(i % 3);
        surface->Paint(stamp);
    }
    // The surface took the first coverage, so the same inputs build another for a tally that uses
    // none of the surface's counters.
    const Coverage regions = Coverage::FromTriangles(128, 128, leftHalf, {1, 2});
    const auto& rgba = surface->mask()->image().rgba;
    for (Channel c : {Channel::Red, Channel::Green, Channel::Blue, Channel::Alpha}) {
        EXPECT_EQ(surface->PaintedTexels(c), surface->RecountPainted(c));
        int inRegion[3] = {0, 0, 0};
        // Four bytes per texel: blue of texel 10 is byte 42. Unreachable texels are skipped even
        // when painted, as the counters must do.
        for (size_t texel = 0; texel < regions.reachable.size(); ++texel) {
            if (regions.reachable[texel] &&
                rgba[texel * 4 + static_cast<size_t>(c)] >= PaintableSurface::kPaintedLevel) {
                ++inRegion[regions.region[texel]];
            }
        }
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(surface->RegionPaintedTexels(r, c), inRegion[r]) << r;
        }
    }
    EXPECT_GT(surface->RegionShare(1, Channel::Red), 0.0f);
    EXPECT_GT(surface->RegionShare(2, Channel::Red), 0.0f);
    EXPECT_GT(surface->PaintedTexels(Channel::Red), 0);
    EXPECT_EQ(surface->PaintedTexels(Channel::Alpha), 0);
}

TEST_F(PaintTest, EveryReachableTexelCanBePaintedToAWhole) {
    const std::vector<glm::vec2> triangle{{0.1f, 0.1f}, {0.9f, 0.1f}, {0.5f, 0.9f}};
    PaintableSurface* surface = MakeSurface(Coverage::FromTriangles(64, 64, triangle));
    // Steps of half the radius make neighbouring stamps overlap, so no texel is left at the faint
    // rim of all of them.
    for (float u = 0; u <= 1.0f; u += 0.02f) {
        for (float v = 0; v <= 1.0f; v += 0.02f) {
            surface->Paint({{u, v}, 0.04f, 1.0f, Channel::Green});
        }
    }
    // Exact equality holds because the share divides two equal counts.
    EXPECT_EQ(surface->Share(Channel::Green), 1.0f);
    EXPECT_EQ(surface->Share(Channel::Red), 0.0f);
    // Marking the reachable texels paints exactly them.
    surface->MarkReachable(Channel::Blue);
    EXPECT_EQ(surface->Share(Channel::Blue), 1.0f);
    EXPECT_EQ(surface->RecountPainted(Channel::Blue), surface->ReachableTexels());
    int marked = 0;
    for (size_t texel = 0; texel < size_t{64} * 64; ++texel) {
        // Any value above zero counts here, not just the painted level, so faint paint outside the
        // reachable texels would show.
        marked += surface->mask()->image().rgba[texel * 4 + 2] > 0 ? 1 : 0;
    }
    EXPECT_EQ(marked, surface->ReachableTexels());
}

TEST_F(PaintTest, StampMarksOnlyTheRowsItTouched) {
    PaintableSurface* surface = MakeSurface(Coverage::Full(100, 100));
    // Forgets earlier changes, so the range below comes from this one stamp.
    surface->mask()->ClearChanged();
    surface->Paint({{0.5f, 0.75f}, 0.05f, 1.0f, Channel::Red});  // v up: row 25 from the top
    // A radius of 0.05 is 5 rows of 100: rows 20 to 30, with one row of slack at each end.
    EXPECT_GE(surface->mask()->changedFirstRow(), 19);
    EXPECT_LE(surface->mask()->changedLastRow(), 31);
    EXPECT_LT(surface->mask()->changedFirstRow(), 25);
    EXPECT_GT(surface->mask()->changedLastRow(), 25);
}

TEST_F(PaintTest, SoftStampsBuildUpTowardsPainted) {
    PaintableSurface* surface = MakeSurface(Coverage::Full(32, 32));
    // At most about 51 of 255 per stamp, so even the centre needs three stamps to reach 128: 51,
    // 102, 153.
    const Stamp faint{{0.5f, 0.5f}, 0.1f, 0.2f, Channel::Red};
    surface->Paint(faint);
    EXPECT_EQ(surface->PaintedTexels(Channel::Red), 0);  // 0.2 of full paint is not enough
    for (int i = 0; i < 4; ++i) {
        surface->Paint(faint);
    }
    EXPECT_GT(surface->PaintedTexels(Channel::Red), 0);
}

TEST_F(PaintTest, RatioQueryCoversEveryActiveSurface) {
    PaintableSurface* a = MakeSurface(Coverage::Full(10, 10));
    // The sizes differ on purpose: the query weighs by texels, giving 100 of 400, where averaging
    // the two shares would give a half.
    PaintableSurface* b = MakeSurface(Coverage::Full(10, 30));
    a->Fill(Channel::Red, 255);
    glm::vec4 ratio = GetPaintedRatio();
    EXPECT_FLOAT_EQ(ratio.r, 100.0f / 400.0f);
    EXPECT_EQ(ratio.g, 0);
    // An inactive surface leaves both sides of the ratio: 100 painted of 100.
    b->gameObject()->SetActive(false);
    EXPECT_FLOAT_EQ(GetPaintedRatio().r, 1.0f);
    // Filling with a lower value must take texels back out of the counter.
    a->Fill(Channel::Red, 0);
    EXPECT_EQ(GetPaintedRatio().r, 0);
}

}  // namespace
}  // namespace paint
