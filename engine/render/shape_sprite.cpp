#include "engine/render/shape_sprite.h"

#include <cmath>

namespace engine {

std::shared_ptr<Sprite> RoundedRectangleSprite(std::string name, int width, int height,
                                               float radius) {
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    const float r = std::clamp(radius, 0.0f, std::min(w, h) / 2);
    auto sprite = ShapeSprite(std::move(name), width, height, [w, h, r](float px, float py) {
        // Distance outside the rectangle shrunk by the radius, minus the radius.
        const float dx = std::max({r - px, px - (w - r), 0.0f});
        const float dy = std::max({r - py, py - (h - r), 0.0f});
        return std::hypot(dx, dy) - r;
    });
    // Solid: the columns whose centres lie between the corners' arcs, over the whole height (an
    // edge texel's centre is half a texel inside), or the rows between them, whichever is larger.
    // Under half a texel of radius even the middle is soft.
    if (r < 0.5f) {
        return sprite;
    }
    const int x0 = static_cast<int>(std::ceil(r - 0.5f));
    const int x1 = static_cast<int>(std::floor(w - r - 0.5f));
    const int y0 = static_cast<int>(std::ceil(r - 0.5f));
    const int y1 = static_cast<int>(std::floor(h - r - 0.5f));
    if ((x1 - x0 + 1) * height >= (y1 - y0 + 1) * width) {
        SetSolidTexels(*sprite, x0, 0, x1, height - 1);
    } else {
        SetSolidTexels(*sprite, 0, y0, width - 1, y1);
    }
    return sprite;
}

}  // namespace engine
