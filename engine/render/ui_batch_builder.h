#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/font.h"
#include "engine/render/ui_draw_list.h"

namespace engine {

// How a UI vertex is coloured: from the batch's picture, from the font atlas (the batch's
// picture too) with its outline beneath, or its colour only.
enum class UiVertexMode { Sprite = 0, Glyph = 1, Plain = 2 };

struct UiVertex {
    glm::vec2 position{0};  // screen pixels, y up
    glm::vec2 uv{0};        // v from the top
    glm::vec4 color{1};
    glm::vec4 outline{0};  // a glyph's outline colour; transparent: none
    float mode = 0;        // UiVertexMode
};

// A run of triangles drawn in one call, with one picture: images and text share it while they
// show the same picture (text's is the font atlas). A run without one reads no picture at all:
// plain rectangles, and the solid middles of images (Sprite::solid), their colours alone.
struct UiBatch {
    std::shared_ptr<Texture> texture;  // none: a plain run
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct UiGeometry {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiBatch> batches;
};

// Turns the draw list into triangles in as few batches as the pictures allow: a quad may join an
// earlier batch of its picture when it overlaps nothing drawn after that batch, so every pixel
// still sees the list's order, back to front. An image with a solid part is drawn as that part,
// plain, and the ring of the picture around it. Text needs `font`; without one it is skipped,
// and so it is while the font's atlas is still being baked unless `waitForText`. Each glyph is
// one quad, grown by the outline's margin when its outline shows.
UiGeometry BuildUiGeometry(const UiDrawList& list, const Font* font, bool waitForText = true);

// Appends laid-out glyphs as quads of the given colour, with the atlas's outline in
// `outlineColor` beneath (none when it is transparent), in a batch showing `atlas`.
void AppendGlyphs(UiGeometry& geometry, const TextLayout& layout,
                  const std::shared_ptr<Texture>& atlas, glm::vec4 color, glm::vec4 outlineColor);

}  // namespace engine
