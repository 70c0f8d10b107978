#include "engine/render/ui_batch_builder.h"

#include <algorithm>

namespace engine {

namespace {

void AddQuad(UiGeometry& g, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
             glm::vec4 color, UiVertexMode mode, glm::vec4 outline = glm::vec4(0)) {
    const auto base = static_cast<uint32_t>(g.vertices.size());
    const float m = static_cast<float>(mode);
    // uvMin is the picture's top-left (v from the top), so the bottom edge takes uvMax.y.
    g.vertices.push_back({{min.x, min.y}, {uvMin.x, uvMax.y}, color, outline, m});
    g.vertices.push_back({{max.x, min.y}, {uvMax.x, uvMax.y}, color, outline, m});
    g.vertices.push_back({{max.x, max.y}, {uvMax.x, uvMin.y}, color, outline, m});
    g.vertices.push_back({{min.x, max.y}, {uvMin.x, uvMin.y}, color, outline, m});
    g.indices.insert(g.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    g.batches.back().indexCount += 6;
}

// Opens a new batch when the current one already shows a different picture.
void UseTexture(UiGeometry& g, const std::shared_ptr<Texture>& texture) {
    UiBatch& open = g.batches.back();
    if (!open.texture || open.texture == texture) {
        open.texture = texture;
        return;
    }
    UiBatch next;
    next.texture = texture;
    next.firstIndex = static_cast<uint32_t>(g.indices.size());
    g.batches.push_back(next);
}

void AddImage(UiGeometry& g, const UiDrawItem& item) {
    const float fill = std::clamp(item.fillAmount, 0.0f, 1.0f);
    // A see-through image (a fader at rest, a hidden panel) changes no pixel: not drawn at all,
    // which on a full-screen one saves a blended pass over every pixel.
    if (fill <= 0 || item.color.a <= 0) {
        return;
    }
    glm::vec2 max = item.max;
    max.x = item.min.x + (item.max.x - item.min.x) * fill;
    const Sprite* sprite = item.sprite.get();
    if (!sprite || !sprite->texture) {
        AddQuad(g, item.min, max, {0, 0}, {0, 0}, item.color, UiVertexMode::Plain);
        return;
    }
    UseTexture(g, sprite->texture);
    const glm::vec2 uvMin(sprite->uv.x, sprite->uv.y);
    glm::vec2 uvMax(sprite->uv.z, sprite->uv.w);
    uvMax.x = uvMin.x + (uvMax.x - uvMin.x) * fill;
    AddQuad(g, item.min, max, uvMin, uvMax, item.color, UiVertexMode::Sprite);
}

}  // namespace

void AppendGlyphs(UiGeometry& geometry, const TextLayout& layout,
                  const std::shared_ptr<Texture>& atlas, glm::vec4 color, glm::vec4 outlineColor) {
    if (layout.glyphs.empty()) {
        return;
    }
    UseTexture(geometry, atlas);
    const bool outlined = outlineColor.a > 0;
    // The outline reaches past the glyph's box: the quad grows to hold it.
    const glm::vec2 grow(outlined ? layout.outlineMargin : 0);
    const glm::vec2 growUv(outlined ? layout.outlineMarginUv : 0);
    const glm::vec4 outline = outlined ? outlineColor : glm::vec4(0);
    for (const GlyphQuad& q : layout.glyphs) {
        AddQuad(geometry, q.min - grow, q.max + grow, q.uvMin - growUv, q.uvMax + growUv, color,
                UiVertexMode::Glyph, outline);
    }
}

UiGeometry BuildUiGeometry(const UiDrawList& list, const Font* font, bool waitForText) {
    const std::shared_ptr<Texture> atlas = !font         ? nullptr
                                           : waitForText ? font->atlas()
                                                         : font->atlasIfBaked();
    UiGeometry g;
    g.batches.emplace_back();
    for (const UiDrawItem& item : list.items) {
        if (item.kind == UiDrawItem::Kind::Image) {
            AddImage(g, item);
        } else if (atlas && !item.text.empty()) {
            const TextLayout layout = font->Layout(item.text, item.fontSize, item.min, item.max,
                                                   item.alignment, item.wrap);
            AppendGlyphs(g, layout, atlas, item.color, item.outlineColor);
        }
    }
    if (g.batches.back().indexCount == 0) {
        g.batches.pop_back();
    }
    return g;
}

}  // namespace engine
