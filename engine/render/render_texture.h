#pragma once

#include <memory>

#include <glm/vec4.hpp>

#include "engine/render/sprite.h"

namespace engine {

// A picture a camera draws into instead of the screen (building icons). `texture` can be used
// anywhere a texture or sprite can; only the GPU keeps its pixels. With `readBack` the renderer
// also copies them into texture->image() after each render, for saving or checking them on the
// CPU.
struct RenderTexture {
    RenderTexture(int width, int height);

    int width() const { return texture->width(); }
    int height() const { return texture->height(); }
    // A sprite showing the whole picture, for UI images.
    std::shared_ptr<Sprite> MakeSprite(const std::string& name) const;

    std::shared_ptr<Texture> texture;
    bool readBack = false;
    // Drawn with a depth buffer (shared by the targets of its size); without one for pictures
    // whose triangles never overlap, such as a bake into a mesh's UV charts.
    bool depth = true;
};

}  // namespace engine
