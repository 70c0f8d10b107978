#include "engine/render/ui_batch_builder.h"

#include <algorithm>

#include <glm/common.hpp>

namespace engine {

namespace {

void AddQuad(UiGeometry& g, std::vector<uint32_t>& indices, glm::vec2 min, glm::vec2 max,
             glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color, UiVertexMode mode,
             glm::vec4 outline = glm::vec4(0)) {
    const auto base = static_cast<uint32_t>(g.vertices.size());
    const float m = static_cast<float>(mode);
    // uvMin is the picture's top-left (v from the top), so the bottom edge takes uvMax.y.
    g.vertices.push_back({{min.x, min.y}, {uvMin.x, uvMax.y}, color, outline, m});
    g.vertices.push_back({{max.x, min.y}, {uvMax.x, uvMax.y}, color, outline, m});
    g.vertices.push_back({{max.x, max.y}, {uvMax.x, uvMin.y}, color, outline, m});
    g.vertices.push_back({{min.x, max.y}, {uvMin.x, uvMin.y}, color, outline, m});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void AppendGlyphQuads(UiGeometry& g, std::vector<uint32_t>& indices, const TextLayout& layout,
                      glm::vec4 color, glm::vec4 outlineColor) {
    const bool outlined = outlineColor.a > 0;
    // The outline reaches past the glyph's box: the quad grows to hold it.
    const glm::vec2 grow(outlined ? layout.outlineMargin : 0);
    const glm::vec2 growUv(outlined ? layout.outlineMarginUv : 0);
    const glm::vec4 outline = outlined ? outlineColor : glm::vec4(0);
    for (const GlyphQuad& q : layout.glyphs) {
        AddQuad(g, indices, q.min - grow, q.max + grow, q.uvMin - growUv, q.uvMax + growUv, color,
                UiVertexMode::Glyph, outline);
    }
}

struct UiScreenBox {
    glm::vec2 min;
    glm::vec2 max;

    // Sharing an edge is no overlap: each pixel on it belongs to one side only.
    bool Overlaps(const UiScreenBox& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

// The batches as they are filled: each with its own indices, and the boxes of what it draws.
struct UiBatchPlan {
    struct Run {
        std::shared_ptr<Texture> texture;
        std::vector<uint32_t> indices;
        std::vector<UiScreenBox> boxes;
    };
    // How many batches back a quad looks for one of its picture; beyond that a new one opens.
    static constexpr size_t kLookBack = 8;

    UiGeometry geometry;
    std::vector<Run> runs;

    // The run a piece covering `box` and showing `texture` (none: plain) goes into: the latest
    // one of that picture with nothing the piece overlaps after it, else a new one.
    std::vector<uint32_t>& RunFor(const std::shared_ptr<Texture>& texture, UiScreenBox box) {
        for (size_t back = 0; back < std::min(runs.size(), kLookBack); ++back) {
            Run& run = runs[runs.size() - 1 - back];
            if (run.texture == texture) {
                run.boxes.push_back(box);
                return run.indices;
            }
            if (std::any_of(run.boxes.begin(), run.boxes.end(),
                            [&](const UiScreenBox& b) { return b.Overlaps(box); })) {
                break;
            }
        }
        runs.push_back({texture, {}, {box}});
        return runs.back().indices;
    }

    void Quad(const std::shared_ptr<Texture>& texture, glm::vec2 min, glm::vec2 max,
              glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color) {
        if (max.x <= min.x || max.y <= min.y) {
            return;
        }
        AddQuad(geometry, RunFor(texture, {min, max}), min, max, uvMin, uvMax, color,
                texture ? UiVertexMode::Sprite : UiVertexMode::Plain);
    }

    UiGeometry Finish() {
        for (Run& run : runs) {
            UiBatch batch;
            batch.texture = std::move(run.texture);
            batch.firstIndex = static_cast<uint32_t>(geometry.indices.size());
            batch.indexCount = static_cast<uint32_t>(run.indices.size());
            geometry.indices.insert(geometry.indices.end(), run.indices.begin(), run.indices.end());
            geometry.batches.push_back(std::move(batch));
        }
        return std::move(geometry);
    }
};

void AddImage(UiBatchPlan& plan, const UiDrawItem& item) {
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
        plan.Quad(nullptr, item.min, max, {0, 0}, {0, 0}, item.color);
        return;
    }
    const std::shared_ptr<Texture>& texture = sprite->texture;
    const glm::vec2 uvMin(sprite->uv.x, sprite->uv.y);
    glm::vec2 uvMax(sprite->uv.z, sprite->uv.w);
    uvMax.x = uvMin.x + (uvMax.x - uvMin.x) * fill;
    // The solid part, within what is shown.
    const float su0 = std::clamp(sprite->solid.x, uvMin.x, uvMax.x);
    const float su1 = std::clamp(sprite->solid.z, uvMin.x, uvMax.x);
    const float sv0 = std::clamp(sprite->solid.y, uvMin.y, uvMax.y);
    const float sv1 = std::clamp(sprite->solid.w, uvMin.y, uvMax.y);
    if (su1 <= su0 || sv1 <= sv0) {
        plan.Quad(texture, item.min, max, uvMin, uvMax, item.color);
        return;
    }
    // Where a u or v of the picture lands on the screen, the image's own corners exactly.
    const glm::vec2 uvSpan(sprite->uv.z - sprite->uv.x, sprite->uv.w - sprite->uv.y);
    const auto xAt = [&](float u) {
        return u == uvMin.x   ? item.min.x
               : u == uvMax.x ? max.x
                              : item.min.x + (u - uvMin.x) / uvSpan.x * (item.max.x - item.min.x);
    };
    const auto yAt = [&](float v) {
        return v == uvMin.y   ? item.max.y
               : v == uvMax.y ? item.min.y
                              : item.max.y - (v - uvMin.y) / uvSpan.y * (item.max.y - item.min.y);
    };
    const auto piece = [&](const std::shared_ptr<Texture>& t, float u0, float v0, float u1,
                           float v1) {
        plan.Quad(t, {xAt(u0), yAt(v1)}, {xAt(u1), yAt(v0)}, {u0, v0}, {u1, v1}, item.color);
    };
    piece(nullptr, su0, sv0, su1, sv1);
    piece(texture, uvMin.x, uvMin.y, uvMax.x, sv0);  // the top, whole width
    piece(texture, uvMin.x, sv1, uvMax.x, uvMax.y);  // the bottom
    piece(texture, uvMin.x, sv0, su0, sv1);          // left of the solid part
    piece(texture, su1, sv0, uvMax.x, sv1);          // right of it
}

}  // namespace

void AppendGlyphs(UiGeometry& geometry, const TextLayout& layout,
                  const std::shared_ptr<Texture>& atlas, glm::vec4 color, glm::vec4 outlineColor) {
    if (layout.glyphs.empty()) {
        return;
    }
    if (geometry.batches.empty() || geometry.batches.back().texture != atlas) {
        UiBatch next;
        next.texture = atlas;
        next.firstIndex = static_cast<uint32_t>(geometry.indices.size());
        geometry.batches.push_back(next);
    }
    const size_t before = geometry.indices.size();
    AppendGlyphQuads(geometry, geometry.indices, layout, color, outlineColor);
    geometry.batches.back().indexCount += static_cast<uint32_t>(geometry.indices.size() - before);
}

UiGeometry BuildUiGeometry(const UiDrawList& list, const Font* font, bool waitForText) {
    const std::shared_ptr<Texture> atlas = !font         ? nullptr
                                           : waitForText ? font->atlas()
                                                         : font->atlasIfBaked();
    UiBatchPlan plan;
    for (const UiDrawItem& item : list.items) {
        if (item.kind == UiDrawItem::Kind::Image) {
            AddImage(plan, item);
        } else if (atlas && !item.text.empty()) {
            const TextLayout layout = font->Layout(item.text, item.fontSize, item.min, item.max,
                                                   item.alignment, item.wrap);
            if (layout.glyphs.empty()) {
                continue;
            }
            // One box for the whole text: its glyphs go into one batch.
            const glm::vec2 grow(item.outlineColor.a > 0 ? layout.outlineMargin : 0);
            UiScreenBox box{layout.glyphs.front().min - grow, layout.glyphs.front().max + grow};
            for (const GlyphQuad& q : layout.glyphs) {
                box.min = glm::min(box.min, q.min - grow);
                box.max = glm::max(box.max, q.max + grow);
            }
            AppendGlyphQuads(plan.geometry, plan.RunFor(atlas, box), layout, item.color,
                             item.outlineColor);
        }
    }
    return plan.Finish();
}

}  // namespace engine