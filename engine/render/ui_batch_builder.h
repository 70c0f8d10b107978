#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/font.h"
#include "engine/render/ui_draw_list.h"

namespace engine {

// How a UI vertex is coloured: from the batch's picture, from the font atlas, or its colour only.
enum class UiVertexMode { Sprite = 0, Glyph = 1, Plain = 2 };

struct UiVertex {
    glm::vec2 position{0};  // screen pixels, y up
    glm::vec2 uv{0};        // v from the top
    glm::vec4 color{1};
    float mode = 0;  // UiVertexMode
};

// A run of triangles drawn in one call: images share it while they show the same picture; text
// and plain rectangles join whatever batch is open, because the font atlas and "no picture" have
// their own shader inputs.
struct UiBatch {
    std::shared_ptr<Texture> texture;  // the pictures' texture; none when the run has no images
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct UiGeometry {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiBatch> batches;
};

// Turns the draw list into triangles, back to front, in as few batches as the pictures allow.
// Text needs `font`; without one it is skipped. An outline is drawn as eight offset copies in the
// outline colour beneath the text.
UiGeometry BuildUiGeometry(const UiDrawList& list, const Font* font);

// Appends laid-out glyphs as quads of the given colour (outline first when it is visible).
void AppendGlyphs(UiGeometry& geometry, const TextLayout& layout, glm::vec4 color,
                  glm::vec4 outlineColor, float outlineWidth);

}  // namespace engine
