#include "engine/render/shape_sprite.h"

namespace engine {

std::shared_ptr<Sprite> RoundedRectangleSprite(std::string name, int width, int height,
                                               float radius) {
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    const float r = std::clamp(radius, 0.0f, std::min(w, h) / 2);
    return ShapeSprite(std::move(name), width, height, [w, h, r](float px, float py) {
        // Distance outside the rectangle shrunk by the radius, minus the radius.
        const float dx = std::max({r - px, px - (w - r), 0.0f});
        const float dy = std::max({r - py, py - (h - r), 0.0f});
        return std::hypot(dx, dy) - r;
    });
}

}  // namespace engine
