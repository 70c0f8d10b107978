#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

// Pixels in memory: RGBA8, rows from top to bottom (as in a PNG file); a two-channel texture's
// are red and green alone (Texture::Channels).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// A picture the renderer can sample. A back end uploads it when first drawn and again after
// MarkChanged, and keeps its GPU copy to itself; `changedRows` lets it upload only the rows
// that changed (painted masks).
class Texture {
public:
    explicit Texture(Image image) : image_(std::move(image)) {}
    // A picture drawn on the GPU (a render target's): it has a size but keeps no pixels in memory
    // unless a renderer reads them back into image(). Sampled before it is drawn into, it is
    // transparent black.
    static std::shared_ptr<Texture> OnGpu(int width, int height);
    // A picture whose pixels `draw` makes when they are first needed (uploaded or read), and a
    // renderer lets go of once it has uploaded them: `draw` makes them again should they be
    // asked for once more. For pictures made in code that only the GPU needs to keep.
    static std::shared_ptr<Texture> Redrawable(int width, int height, std::function<Image()> draw);

    // Drawn on the GPU: width and height are its size; image().rgba is empty or read back.
    bool onGpu() const { return onGpu_; }
    bool redrawable() const { return static_cast<bool>(draw_); }
    // The pixels are in memory now (a redrawable picture's may not be).
    bool pixelsInMemory() const { return !image_.rgba.empty(); }
    // A redrawable picture's pixels go (its size stays) until they are needed again.
    void ReleasePixels();

    // The pixels; a redrawable picture's are drawn now if they are not in memory.
    const Image& image() const;
    Image& mutableImage();
    int width() const { return image_.width; }
    int height() const { return image_.height; }

    // What its samplers read. A picture read only in red and green (a glyph atlas) is kept in
    // those two channels alone, in memory (two bytes a texel in image().rgba, red then green) and
    // on the GPU: half the memory. Sampled, its blue is then 0 and its alpha 1. Set before the
    // pixels are first read, to match them.
    enum class Channels { Rgba, RedGreen };
    Channels channels() const { return channels_; }
    void SetChannels(Channels channels) { channels_ = channels; }
    int bytesPerTexel() const { return channels_ == Channels::RedGreen ? 2 : 4; }

    // Rows [firstRow, lastRow] (inclusive, top-to-bottom numbering) differ from the GPU copy.
    void MarkChanged(int firstRow, int lastRow);
    void MarkAllChanged() { MarkChanged(0, image_.height - 1); }
    uint64_t version() const { return version_; }
    int changedFirstRow() const { return changedFirst_; }
    int changedLastRow() const { return changedLast_; }
    void ClearChanged() { changedFirst_ = changedLast_ = -1; }

private:
    mutable Image image_;
    std::function<Image()> draw_;
    bool onGpu_ = false;
    Channels channels_ = Channels::Rgba;
    uint64_t version_ = 1;
    int changedFirst_ = 0;
    int changedLast_ = -1;
};

inline std::shared_ptr<Texture> Texture::OnGpu(int width, int height) {
    Image size;
    size.width = width;
    size.height = height;
    auto texture = std::make_shared<Texture>(std::move(size));
    texture->onGpu_ = true;
    return texture;
}

inline std::shared_ptr<Texture> Texture::Redrawable(int width, int height,
                                                    std::function<Image()> draw) {
    Image size;
    size.width = width;
    size.height = height;
    auto texture = std::make_shared<Texture>(std::move(size));
    texture->draw_ = std::move(draw);
    return texture;
}

inline const Image& Texture::image() const {
    if (draw_ && image_.rgba.empty()) {
        Image drawn = draw_();
        if (drawn.width == image_.width && drawn.height == image_.height) {
            image_ = std::move(drawn);
        }
    }
    return image_;
}

inline Image& Texture::mutableImage() {
    image();
    return image_;
}

inline void Texture::ReleasePixels() {
    if (draw_) {
        image_.rgba = {};
    }
}

inline void Texture::MarkChanged(int firstRow, int lastRow) {
    ++version_;
    if (changedFirst_ < 0 || changedLast_ < changedFirst_) {
        changedFirst_ = firstRow;
        changedLast_ = lastRow;
        return;
    }
    changedFirst_ = std::min(changedFirst_, firstRow);
    changedLast_ = std::max(changedLast_, lastRow);
}

// A named part of a texture, as UI images and icons use it.
struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    glm::vec4 uv{0, 0, 1, 1};  // u0, v0, u1, v1 of the part, v from the top
    glm::vec2 pixelSize{0};    // size of the part in pixels
    // Where, inside the part, every sample (bilinear, clamped at the edges) reads only opaque
    // white texels, as u0, v0, u1, v1 (v from the top); none where u1 <= u0. An image shows just
    // its colour there, which the UI draws without reading the picture.
    glm::vec4 solid{0};
};

// Texels [x0, x1] x [y0, y1] (inclusive, from the top left) of the sprite's picture as its
// solid part: the samples that read only them. A side on the picture's edge reaches the edge.
inline void SetSolidTexels(Sprite& sprite, int x0, int y0, int x1, int y1) {
    const auto w = static_cast<float>(sprite.texture->width());
    const auto h = static_cast<float>(sprite.texture->height());
    if (x1 < x0 || y1 < y0) {
        sprite.solid = glm::vec4(0);
        return;
    }
    sprite.solid = {x0 <= 0 ? 0 : (static_cast<float>(x0) + 0.5f) / w,
                    y0 <= 0 ? 0 : (static_cast<float>(y0) + 0.5f) / h,
                    x1 + 1 >= sprite.texture->width() ? 1 : (static_cast<float>(x1) + 0.5f) / w,
                    y1 + 1 >= sprite.texture->height() ? 1 : (static_cast<float>(y1) + 0.5f) / h};
}

}  // namespace engine
