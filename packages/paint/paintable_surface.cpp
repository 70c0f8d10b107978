/*
 * Keeps a paint mask of four channels for each surface, with running counts of its painted texels,
 * so that shares can be read without scanning the image. Coverage decides which texels count.
 * Paint and Fill write through Set, which moves the counts as a texel crosses kPaintedLevel, while
 * MarkReachable writes the mask and the counts in bulk; all three then mark the texture as
 * changed. PaintSystem adds up the counts of the surfaces registered with it.
 */
#include "packages/paint/paintable_surface.h"

#include <algorithm>
#include <cmath>

namespace paint {

Coverage Coverage::Full(int width, int height) {
    Coverage c;
    c.width = width;
    c.height = height;
    c.reachable.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 1);
    return c;
}

// Every three UVs make a triangle, and a texel is reachable when its centre lies inside one.
// `regions` holds one id per triangle; left empty, the whole surface is a single region.
Coverage Coverage::FromTriangles(int width, int height, const std::vector<glm::vec2>& uvs,
                                 const std::vector<uint8_t>& regions) {
    Coverage c;
    c.width = width;
    c.height = height;
    c.reachable.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    if (!regions.empty()) {
        c.region.assign(c.reachable.size(), 0);
    }
    auto edge = [](glm::vec2 a, glm::vec2 b, glm::vec2 p) {
        return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    };
    // Written as t + 2 < size so that one or two leftover UVs are ignored and an empty list does
    // not wrap around.
    for (size_t t = 0; t + 2 < uvs.size(); t += 3) {
        // In texel space, rows counted from the top.
        glm::vec2 v[3];
        for (int k = 0; k < 3; ++k) {
            v[k] = {uvs[t + k].x * static_cast<float>(width),
                    (1.0f - uvs[t + k].y) * static_cast<float>(height)};
        }
        // Twice the signed area. A triangle without area is skipped, as the weights below divide
        // by it.
        const float area = edge(v[0], v[1], v[2]);
        if (std::abs(area) < 1e-9f) {
            continue;
        }
        // The box is cut to the mask, so UVs outside 0..1 never index past the image; a triangle
        // wholly outside leaves an empty range.
        const int x0 =
            std::max(0, static_cast<int>(std::floor(std::min({v[0].x, v[1].x, v[2].x}))));
        const int x1 =
            std::min(width - 1, static_cast<int>(std::ceil(std::max({v[0].x, v[1].x, v[2].x}))));
        const int y0 =
            std::max(0, static_cast<int>(std::floor(std::min({v[0].y, v[1].y, v[2].y}))));
        const int y1 =
            std::min(height - 1, static_cast<int>(std::ceil(std::max({v[0].y, v[1].y, v[2].y}))));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const glm::vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                // Dividing by the signed area makes the weights positive inside for either
                // winding. For (0,0), (4,0), (0,4) the area is 16, and the centre (0.5, 0.5) gets
                // 12/16, 2/16 and 2/16, which add up to 1.
                const float w0 = edge(v[1], v[2], p) / area;
                const float w1 = edge(v[2], v[0], p) / area;
                const float w2 = edge(v[0], v[1], p) / area;
                // Zero counts as inside, so a centre on an edge shared by two triangles is not
                // lost. Where triangles overlap, the later one sets the region.
                if (w0 >= 0 && w1 >= 0 && w2 >= 0) {
                    const size_t texel = static_cast<size_t>(y) * width + x;
                    c.reachable[texel] = 1;
                    // Also keeps `region` untouched when it was left empty; a triangle past the
                    // end of the list stays in region 0.
                    if (t / 3 < regions.size()) {
                        c.region[texel] = regions[t / 3];
                    }
                }
            }
        }
    }
    return c;
}

int Coverage::Count() const {
    return static_cast<int>(std::count(reachable.begin(), reachable.end(), uint8_t{1}));
}

int Coverage::RegionCount() const {
    // Ids count from 0, so the highest plus one is the size needed: ids 0 and 2 make three
    // regions, with region 1 empty.
    return region.empty() ? 1 : *std::max_element(region.begin(), region.end()) + 1;
}

PaintableSurface::PaintableSurface(Coverage coverage)
    : PaintableSurface(std::make_shared<const Coverage>(std::move(coverage))) {}

PaintableSurface::PaintableSurface(std::shared_ptr<const Coverage> coverage)
    : coverage_(std::move(coverage)) {
    engine::Image image;
    image.width = coverage_->width;
    image.height = coverage_->height;
    // Starts with no paint in any channel.
    image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
    mask_ = std::make_shared<engine::Texture>(std::move(image));
    reachable_ = coverage_->Count();
    regionReachable_.assign(static_cast<size_t>(coverage_->RegionCount()), 0);
    regionPainted_.assign(regionReachable_.size(), {});
    if (coverage_->region.empty()) {
        regionReachable_[0] = reachable_;
        return;
    }
    for (size_t texel = 0; texel < coverage_->reachable.size(); ++texel) {
        // `reachable` holds 0 or 1, so adding it counts the texels.
        regionReachable_[coverage_->region[texel]] += coverage_->reachable[texel];
    }
}

void PaintableSurface::OnEnable() {
    // Registered only while enabled, so a disabled surface drops out of the overall ratio.
    engine().Service<PaintSystem>().Add(this);
}

void PaintableSurface::OnDisable() {
    engine().Service<PaintSystem>().Remove(this);
}

// Writes one texel and keeps the counts in step: they move only when the value crosses
// kPaintedLevel, in either direction. Unreachable texels take the paint but are not counted. The
// caller must mark the texture as changed.
void PaintableSurface::Set(size_t texel, Channel channel, int value) {
    uint8_t& slot = mask_->mutableImage().rgba[texel * 4 + static_cast<size_t>(channel)];
    const bool was = slot >= kPaintedLevel;
    slot = static_cast<uint8_t>(std::clamp(value, 0, 255));
    const bool is = slot >= kPaintedLevel;
    if (was != is && coverage_->reachable[texel]) {
        const int step = is ? 1 : -1;
        painted_[static_cast<size_t>(channel)] += step;
        const size_t region = coverage_->region.empty() ? 0 : coverage_->region[texel];
        regionPainted_[region][static_cast<size_t>(channel)] += step;
    }
}

// Adds a round, soft stamp to one channel. At UV (0.25, 0.5) with radius 0.1 on a 64 x 64 mask,
// the centre is texel position (16, 32), r is 6.4 and the columns visited are 9 to 23.
void PaintableSurface::Paint(const Stamp& stamp) {
    const int width = coverage_->width;
    const int height = coverage_->height;
    const float cx = stamp.uv.x * static_cast<float>(width);
    const float cy = (1.0f - stamp.uv.y) * static_cast<float>(height);
    // Measured against the width in both directions, which keeps the stamp round in texels. The
    // half-texel floor also keeps 1 / r^2 finite for a zero radius.
    const float r = std::max(0.5f, stamp.radius * static_cast<float>(width));
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - r)));
    const int x1 = std::min(width - 1, static_cast<int>(std::ceil(cx + r)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - r)));
    const int y1 = std::min(height - 1, static_cast<int>(std::ceil(cy + r)));
    // The stamp lies wholly off the mask, so there is nothing to write or mark.
    if (x0 > x1 || y0 > y1) {
        return;
    }
    const auto& rgba = mask_->image().rgba;
    const float peak = 255.0f * std::clamp(stamp.strength, 0.0f, 1.0f);
    // The soft edge, 1 - (distance / r)^2, needs only the squared distance: no square root, and
    // the amount is never negative, so adding a half and truncating rounds it.
    const float inverseR2 = 1.0f / (r * r);
    for (int y = y0; y <= y1; ++y) {
        const float dy = static_cast<float>(y) + 0.5f - cy;
        const float dy2 = dy * dy * inverseR2;
        // The row alone is already out of reach, so its texels need no test.
        if (dy2 >= 1.0f) {
            continue;
        }
        const size_t row = static_cast<size_t>(y) * width;
        for (int x = x0; x <= x1; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - cx;
            const float d2 = dx * dx * inverseR2 + dy2;
            if (d2 >= 1.0f) {
                continue;
            }
            const size_t texel = row + static_cast<size_t>(x);
            // Stamps add up: at strength 0.5 the very centre gains 128, and a second stamp makes
            // 256, which Set clamps to 255.
            const int old = rgba[texel * 4 + static_cast<size_t>(stamp.channel)];
            // Never negative: adding a half and truncating rounds it.
            // NOLINTNEXTLINE(bugprone-incorrect-roundings)
            const int amount = static_cast<int>(peak * (1.0f - d2) + 0.5f);
            Set(texel, stamp.channel, old + amount);
        }
    }
    mask_->MarkChanged(y0, y1);
}

// Goes through Set so that the counts follow; texels outside the coverage are filled as well.
void PaintableSurface::Fill(Channel channel, uint8_t value) {
    const size_t texels = coverage_->reachable.size();
    for (size_t texel = 0; texel < texels; ++texel) {
        Set(texel, channel, value);
    }
    mask_->MarkAllChanged();
}

void PaintableSurface::MarkReachable(Channel channel) {
    // Done as a building is copied onto the stage: one pass, the counters set at once.
    const auto c = static_cast<size_t>(channel);
    auto& rgba = mask_->mutableImage().rgba;
    const std::vector<uint8_t>& reachable = coverage_->reachable;
    for (size_t texel = 0; texel < reachable.size(); ++texel) {
        rgba[texel * 4 + c] = reachable[texel] ? 255 : 0;
    }
    // 255 is the highest level, so each reachable texel now counts as painted and the totals can
    // be copied over.
    painted_[c] = reachable_;
    for (size_t region = 0; region < regionPainted_.size(); ++region) {
        regionPainted_[region][c] = regionReachable_[region];
    }
    mask_->MarkAllChanged();
}

float PaintableSurface::Share(Channel channel) const {
    return reachable_ > 0
               ? static_cast<float>(PaintedTexels(channel)) / static_cast<float>(reachable_)
               : 0.0f;
}

// `region` must be below the coverage's RegionCount; it is not checked here. A region with no
// reachable texels reads 0.
float PaintableSurface::RegionShare(int region, Channel channel) const {
    const int reachable = regionReachable_[static_cast<size_t>(region)];
    return reachable > 0 ? static_cast<float>(RegionPaintedTexels(region, channel)) /
                               static_cast<float>(reachable)
                         : 0.0f;
}

// Scans the whole mask instead of using the running count, which makes it a check on Set's
// bookkeeping.
int PaintableSurface::RecountPainted(Channel channel) const {
    const auto& rgba = mask_->image().rgba;
    int n = 0;
    for (size_t texel = 0; texel < coverage_->reachable.size(); ++texel) {
        n += (coverage_->reachable[texel] &&
              rgba[texel * 4 + static_cast<size_t>(channel)] >= kPaintedLevel)
                 ? 1
                 : 0;
    }
    return n;
}

// Sums first and divides once, so large surfaces weigh more: 50 of 100 texels and 0 of 300 give
// 0.125, not the 0.25 that averaging the two shares would.
glm::vec4 PaintSystem::GetPaintedRatio() const {
    glm::vec4 painted(0);
    float reachable = 0;
    for (const PaintableSurface* s : surfaces_) {
        for (int c = 0; c < 4; ++c) {
            painted[c] += static_cast<float>(s->PaintedTexels(static_cast<Channel>(c)));
        }
        reachable += static_cast<float>(s->ReachableTexels());
    }
    return reachable > 0 ? painted / reachable : glm::vec4(0);
}

// Reads zero in all channels while the engine has no PaintSystem.
glm::vec4 GetPaintedRatio() {
    const auto* system = engine::Engine::Get().FindService<PaintSystem>();
    return system ? system->GetPaintedRatio() : glm::vec4(0);
}

}  // namespace paint
