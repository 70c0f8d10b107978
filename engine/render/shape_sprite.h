#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/render/sprite.h"

namespace engine {

// A white picture of a shape, `width` x `height` texels, one texel soft at its edge; images tint
// it with their colour. `distance(x, y)` is the signed distance from a texel's centre (x and y
// from 0 at the top left, in texels) to the shape's edge, negative inside. The texels are
// worked out when the picture is first drawn or read (a redrawable texture), so `distance` is
// kept: it must not refer to anything that does not live as long as the sprite.
template <class Distance>
std::shared_ptr<Sprite> ShapeSprite(std::string name, int width, int height, Distance distance) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    sprite->pixelSize = {width, height};
    sprite->texture = Texture::Redrawable(width, height, [width, height, distance] {
        Image image;
        image.width = width;
        image.height = height;
        image.rgba.resize(static_cast<size_t>(width) * height * 4);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const float d =
                    distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
                uint8_t* texel = &image.rgba[(static_cast<size_t>(y) * width + x) * 4];
                texel[0] = texel[1] = texel[2] = 255;
                texel[3] = static_cast<uint8_t>(std::lround(coverage * 255));
            }
        }
        return image;
    });
    return sprite;
}

// A white rectangle with round corners of `radius` texels (at most half its shorter side).
std::shared_ptr<Sprite> RoundedRectangleSprite(std::string name, int width, int height,
                                               float radius);

}  // namespace engine
