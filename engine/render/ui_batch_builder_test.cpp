#include "engine/render/ui_batch_builder.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

std::shared_ptr<Sprite> SpriteOn(std::shared_ptr<Texture> texture, glm::vec4 uv = {0, 0, 1, 1}) {
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = std::move(texture);
    sprite->uv = uv;
    return sprite;
}

std::shared_ptr<Texture> SomeTexture() {
    Image image;
    image.width = image.height = 2;
    image.rgba.assign(16, 255);
    return std::make_shared<Texture>(image);
}

UiDrawItem ImageItem(std::shared_ptr<Sprite> sprite) {
    UiDrawItem item;
    item.min = {0, 0};
    item.max = {100, 50};
    item.sprite = std::move(sprite);
    return item;
}

UiDrawItem ImageAt(std::shared_ptr<Sprite> sprite, glm::vec2 min, glm::vec2 max) {
    UiDrawItem item = ImageItem(std::move(sprite));
    item.min = min;
    item.max = max;
    return item;
}

// A batch shows one picture or none (plain rectangles); a quad joins an earlier batch of its own
// only past batches it does not overlap, so overlapping items keep the list's order.
TEST(UiBatchBuilderTest, BatchesBreakWherePicturesChangeUnderEachOther) {
    auto atlas = SomeTexture();
    auto other = SomeTexture();
    UiDrawItem plain;
    plain.max = {10, 10};
    UiDrawItem plainApart = plain;
    plainApart.min = {200, 0};
    plainApart.max = {210, 10};
    const struct {
        const char* name;
        std::vector<UiDrawItem> items;
        std::vector<std::shared_ptr<Texture>> batches;
    } cases[] = {
        {"same picture", {ImageItem(SpriteOn(atlas)), ImageItem(SpriteOn(atlas))}, {atlas}},
        {"plain over and under",
         {ImageItem(SpriteOn(atlas)), plain, ImageItem(SpriteOn(atlas))},
         {atlas, nullptr, atlas}},
        {"plain first", {plain, ImageItem(SpriteOn(other))}, {nullptr, other}},
        {"two pictures", {ImageItem(SpriteOn(atlas)), ImageItem(SpriteOn(other))}, {atlas, other}},
        {"back again",
         {ImageItem(SpriteOn(atlas)), ImageItem(SpriteOn(other)), ImageItem(SpriteOn(atlas))},
         {atlas, other, atlas}},
        {"back again beside it",
         {ImageItem(SpriteOn(atlas)), ImageItem(SpriteOn(other)),
          ImageAt(SpriteOn(atlas), {150, 0}, {190, 50})},
         {atlas, other}},
        {"plain beside a picture",
         {plain, ImageItem(SpriteOn(other)), plainApart},
         {nullptr, other}},
        {"nothing", {}, {}},
    };
    for (const auto& c : cases) {
        UiDrawList list;
        list.items = c.items;
        const UiGeometry g = BuildUiGeometry(list, nullptr);
        ASSERT_EQ(g.batches.size(), c.batches.size()) << c.name;
        uint32_t indices = 0;
        for (size_t i = 0; i < g.batches.size(); ++i) {
            const UiBatch& b = g.batches[i];
            EXPECT_EQ(b.texture, c.batches[i]) << c.name << " " << i;
            EXPECT_EQ(b.firstIndex, indices) << c.name;
            indices += b.indexCount;
        }
        EXPECT_EQ(indices, g.indices.size()) << c.name;
        EXPECT_EQ(g.vertices.size(), c.items.size() * 4) << c.name;
    }
}

// An image with a solid part is that part, plain, and the ring of its picture around it: pieces
// that tile the image (filled or cut short) without overlapping, each vertex at the UV the whole
// image has there, and the plain piece only where every sample would read solid texels.
TEST(UiBatchBuilderTest, ASolidPartIsDrawnPlainInsideARingOfThePicture) {
    const struct {
        const char* name;
        glm::vec4 uv;
        glm::vec4 solid;
        float fill;
        size_t plainQuads;
        size_t pictureQuads;
    } cases[] = {
        {"columns", {0, 0, 1, 1}, {0.25f, 0, 0.75f, 1}, 1, 1, 2},
        {"middle", {0, 0, 1, 1}, {0.25f, 0.2f, 0.75f, 0.6f}, 1, 1, 4},
        {"cut inside the solid part", {0, 0, 1, 1}, {0.25f, 0.2f, 0.75f, 0.6f}, 0.5f, 1, 3},
        {"cut before it", {0, 0, 1, 1}, {0.25f, 0.2f, 0.75f, 0.6f}, 0.2f, 0, 1},
        {"part of a picture", {0.5f, 0.5f, 1, 1}, {0.6f, 0.5f, 0.9f, 1}, 1, 1, 2},
        {"none", {0, 0, 1, 1}, {0, 0, 0, 0}, 1, 0, 1},
    };
    for (const auto& c : cases) {
        auto sprite = SpriteOn(SomeTexture(), c.uv);
        sprite->solid = c.solid;
        UiDrawList list;
        list.items.push_back(ImageAt(sprite, {10, 20}, {110, 70}));
        list.items.back().fillAmount = c.fill;
        list.items.back().color = {0.2f, 0.4f, 0.6f, 0.5f};
        const UiGeometry g = BuildUiGeometry(list, nullptr);
        size_t plainQuads = 0;
        size_t pictureQuads = 0;
        float area = 0;
        for (const UiBatch& b : g.batches) {
            (b.texture ? pictureQuads : plainQuads) += b.indexCount / 6;
        }
        ASSERT_EQ(plainQuads, c.plainQuads) << c.name;
        ASSERT_EQ(pictureQuads, c.pictureQuads) << c.name;
        const float right = 10 + 100 * c.fill;
        for (size_t q = 0; q < g.vertices.size() / 4; ++q) {
            const UiVertex& low = g.vertices[q * 4];
            const UiVertex& high = g.vertices[q * 4 + 2];
            EXPECT_EQ(low.color, list.items[0].color) << c.name;
            EXPECT_GE(low.position.x, 10) << c.name;
            EXPECT_LE(high.position.x, right) << c.name;
            EXPECT_GE(low.position.y, 20) << c.name;
            EXPECT_LE(high.position.y, 70) << c.name;
            area += (high.position.x - low.position.x) * (high.position.y - low.position.y);
            for (const UiVertex* v : {&low, &high}) {
                // The whole image's UV at this corner.
                const glm::vec2 uv(c.uv.x + (v->position.x - 10) / 100 * (c.uv.z - c.uv.x),
                                   c.uv.y + (70 - v->position.y) / 50 * (c.uv.w - c.uv.y));
                if (v->mode == static_cast<float>(UiVertexMode::Plain)) {
                    EXPECT_GE(uv.x, c.solid.x - 1e-5f) << c.name;
                    EXPECT_LE(uv.x, c.solid.z + 1e-5f) << c.name;
                    EXPECT_GE(uv.y, c.solid.y - 1e-5f) << c.name;
                    EXPECT_LE(uv.y, c.solid.w + 1e-5f) << c.name;
                } else {
                    EXPECT_NEAR(v->uv.x, uv.x, 1e-5f) << c.name;
                    EXPECT_NEAR(v->uv.y, uv.y, 1e-5f) << c.name;
                }
            }
        }
        // Tiled: the pieces lie inside the image and add up to its area, so none overlap.
        EXPECT_NEAR(area, 100 * c.fill * 50, 1e-2f) << c.name;
    }
}

TEST(UiBatchBuilderTest, FillAmountCutsTheImageFromTheRight) {
    const struct {
        float fill;
        size_t quads;
        float right;
        float uvRight;
    } cases[] = {{1, 1, 100, 0.75f}, {0.5f, 1, 50, 0.5f}, {0, 0, 0, 0}, {2, 1, 100, 0.75f}};
    for (const auto& c : cases) {
        UiDrawList list;
        list.items.push_back(ImageItem(SpriteOn(SomeTexture(), {0.25f, 0, 0.75f, 1})));
        list.items.back().fillAmount = c.fill;
        const UiGeometry g = BuildUiGeometry(list, nullptr);
        ASSERT_EQ(g.vertices.size(), c.quads * 4) << c.fill;
        if (c.quads) {
            EXPECT_FLOAT_EQ(g.vertices[1].position.x, c.right);
            EXPECT_FLOAT_EQ(g.vertices[1].uv.x, c.uvRight);
            // The bottom edge samples the picture's bottom: v runs from the top.
            EXPECT_FLOAT_EQ(g.vertices[0].uv.y, 1);
            EXPECT_FLOAT_EQ(g.vertices[3].uv.y, 0);
        }
    }
}

// A fader at rest or a panel faded out covers the screen with nothing: no quad, so no blended
// pass over every pixel; the least visible alpha is still drawn.
TEST(UiBatchBuilderTest, SeeThroughImagesAreNotDrawn) {
    for (const float alpha : {0.0f, 0.01f}) {
        UiDrawList list;
        list.items.push_back(ImageItem(SpriteOn(SomeTexture(), {0, 0, 1, 1})));
        list.items.back().color = {0, 0, 0, alpha};
        list.items.push_back(ImageItem(nullptr));
        list.items.back().color = {1, 1, 1, alpha};
        const UiGeometry g = BuildUiGeometry(list, nullptr);
        EXPECT_EQ(g.vertices.size(), alpha > 0 ? 8u : 0u) << alpha;
    }
}

class UiTextGeometryTest : public ::testing::Test {
protected:
    UiTextGeometryTest() {
        std::string error;
        font_ = Font::Load(FontLibrary().FontFolder() + "/DejaVuSans-Bold.ttf", 48, error);
    }
    UiDrawItem Label(const char* text, glm::vec4 outline) const {
        UiDrawItem item;
        item.kind = UiDrawItem::Kind::Text;
        item.max = {400, 100};
        item.text = text;
        item.fontSize = 24;
        item.color = {1, 1, 1, 1};
        item.outlineColor = outline;
        return item;
    }
    std::shared_ptr<Font> font_;
};

// Outlined or not, a glyph is one quad; an outlined one grows by the outline's margin all round
// and carries both colours, a plain one keeps its box and a transparent outline.
TEST_F(UiTextGeometryTest, EachGlyphIsOneQuadWithItsOutlineColour) {
    ASSERT_TRUE(font_);
    const glm::vec4 dark(0.1f, 0.1f, 0.3f, 1);
    const TextLayout layout =
        font_->Layout("Clean", 24, {0, 0}, {400, 100}, TextAlignment::MiddleCenter, true);
    for (const glm::vec4 outline : {dark, glm::vec4(0)}) {
        UiDrawList list;
        list.items.push_back(Label("Clean", outline));
        const UiGeometry g = BuildUiGeometry(list, font_.get());
        ASSERT_EQ(g.vertices.size(), layout.glyphs.size() * 4);
        const float grow = outline.a > 0 ? layout.outlineMargin : 0;
        EXPECT_GT(layout.outlineMargin, 0);
        for (size_t i = 0; i < layout.glyphs.size(); ++i) {
            const UiVertex& low = g.vertices[i * 4];
            const UiVertex& high = g.vertices[i * 4 + 2];
            EXPECT_FLOAT_EQ(low.position.x, layout.glyphs[i].min.x - grow);
            EXPECT_FLOAT_EQ(high.position.y, layout.glyphs[i].max.y + grow);
            EXPECT_EQ(low.outline, outline);
            EXPECT_EQ(low.color, glm::vec4(1));
            EXPECT_EQ(low.mode, static_cast<float>(UiVertexMode::Glyph));
        }
        ASSERT_EQ(g.batches.size(), 1u);
        EXPECT_EQ(g.batches[0].texture, font_->atlas());
    }
}

// Text reads the font atlas through a batch of its own: a later label joins an earlier run of the
// atlas past the plain rectangle and the picture it does not overlap, and stays after one it does.
TEST_F(UiTextGeometryTest, TextJoinsAnEarlierRunOfTheAtlasOnlyPastWhatItDoesNotOverlap) {
    ASSERT_TRUE(font_);
    UiDrawItem plain;
    plain.max = {10, 10};
    const glm::vec4 none(0);
    UiDrawList list;
    list.items = {Label("A", none), plain,
                  Label("B", none), ImageAt(SpriteOn(SomeTexture()), {0, 0}, {20, 20}),
                  Label("C", none), ImageAt(SpriteOn(SomeTexture()), {150, 0}, {250, 100}),
                  Label("D", none)};
    const UiGeometry g = BuildUiGeometry(list, font_.get());
    ASSERT_EQ(g.batches.size(), 5u);
    EXPECT_EQ(g.batches[0].texture, font_->atlas());
    EXPECT_EQ(g.batches[0].indexCount, 18u);  // A, B and C
    EXPECT_EQ(g.batches[1].texture, nullptr);
    EXPECT_NE(g.batches[2].texture, font_->atlas());
    EXPECT_NE(g.batches[3].texture, font_->atlas());
    EXPECT_EQ(g.batches[4].texture, font_->atlas());
    EXPECT_EQ(g.batches[4].indexCount, 6u);  // D, over the picture under it
}

}  // namespace
}  // namespace engine
