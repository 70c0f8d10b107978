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

TEST(UiBatchBuilderTest, BatchesBreakOnlyWhereThePictureChanges) {
    auto atlas = SomeTexture();
    auto other = SomeTexture();
    UiDrawItem plain;
    plain.max = {10, 10};
    const struct {
        const char* name;
        std::vector<UiDrawItem> items;
        size_t batches;
    } cases[] = {
        {"same picture", {ImageItem(SpriteOn(atlas)), ImageItem(SpriteOn(atlas))}, 1},
        {"plain between", {ImageItem(SpriteOn(atlas)), plain, ImageItem(SpriteOn(atlas))}, 1},
        {"plain first", {plain, ImageItem(SpriteOn(other))}, 1},
        {"two pictures", {ImageItem(SpriteOn(atlas)), ImageItem(SpriteOn(other))}, 2},
        {"back again",
         {ImageItem(SpriteOn(atlas)), ImageItem(SpriteOn(other)), ImageItem(SpriteOn(atlas))},
         3},
        {"nothing", {}, 0},
    };
    for (const auto& c : cases) {
        UiDrawList list;
        list.items = c.items;
        const UiGeometry g = BuildUiGeometry(list, nullptr);
        EXPECT_EQ(g.batches.size(), c.batches) << c.name;
        uint32_t indices = 0;
        for (const UiBatch& b : g.batches) {
            EXPECT_EQ(b.firstIndex, indices) << c.name;
            indices += b.indexCount;
        }
        EXPECT_EQ(indices, g.indices.size()) << c.name;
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

// Text reads the font atlas through the batch's one texture: a picture between two labels
// breaks the run, labels and plain rectangles share it.
TEST_F(UiTextGeometryTest, TextSharesABatchWithTextAndBreaksOneOfAPicture) {
    ASSERT_TRUE(font_);
    UiDrawItem plain;
    plain.max = {10, 10};
    const glm::vec4 none(0);
    UiDrawList list;
    list.items = {Label("A", none), plain, Label("B", none), ImageItem(SpriteOn(SomeTexture())),
                  Label("C", none)};
    const UiGeometry g = BuildUiGeometry(list, font_.get());
    ASSERT_EQ(g.batches.size(), 3u);
    EXPECT_EQ(g.batches[0].texture, font_->atlas());
    EXPECT_EQ(g.batches[0].indexCount, 18u);  // two glyphs and the plain rectangle
    EXPECT_NE(g.batches[1].texture, font_->atlas());
    EXPECT_EQ(g.batches[2].texture, font_->atlas());
}

}  // namespace
}  // namespace engine
