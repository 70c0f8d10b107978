/*
 * Paints the card into a plain RGBA byte buffer, back to front: sky gradient, then for each side
 * the frame, picture, tag and label, and last the title, building and price. Later layers cover
 * earlier ones, so the order in Compose matters. Canvas does the painting, and apart from the
 * gradient every pixel goes through Blend, which clips to the card and keeps it opaque. Text is
 * laid out by the font in y-up coordinates and converted to the card's y-down rows before its
 * glyphs are sampled from the atlas.
 */
#include "game/ui/selling/share_card.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/vec4.hpp>

#include "engine/render/font.h"

namespace game {

namespace {

using Colour = glm::vec4;

constexpr Colour kSkyTop{0.09f, 0.22f, 0.42f, 1};
constexpr Colour kSkyBottom{0.23f, 0.52f, 0.82f, 1};
constexpr Colour kFrame{1, 1, 1, 1};
constexpr Colour kWhite{1, 1, 1, 1};
constexpr Colour kGold{1.0f, 0.84f, 0.20f, 1};
constexpr Colour kOutline{0.04f, 0.10f, 0.22f, 1};
constexpr Colour kTagBefore{0.45f, 0.33f, 0.20f, 0.92f};
constexpr Colour kTagAfter{0.30f, 0.78f, 0.30f, 0.92f};
// Must stay well below half of kMargin: the pictures are 24 pixels apart, and two frames of 8
// leave 8 pixels of sky between them.
constexpr int kFrameWidth = 8;
constexpr glm::ivec2 kTagSize{300, 76};

// A rectangle of the card in pixels from the top left: [x0, x1) x [y0, y1).
struct Box {
    int x0, y0, x1, y1;
};

// Paints on an image it does not own. The image must outlive the canvas, and its rgba must already
// hold width * height * 4 bytes, as pixels are written in place.
class Canvas {
public:
    explicit Canvas(engine::Image& image) : image_(image) {}

    void Blend(int x, int y, Colour colour, float coverage) {
        // Clipping here lets the callers pass boxes and glyphs that reach over the card's edge.
        if (x < 0 || y < 0 || x >= image_.width || y >= image_.height || coverage <= 0) {
            return;
        }
        uint8_t* p = &image_.rgba[(static_cast<size_t>(y) * image_.width + x) * 4];
        // Coverage and the colour's own alpha multiply. A tag red of 0.45 at alpha 0.92 over white
        // gives 0.08 + 0.414 = 0.494, stored as 126.
        const float a = std::min(1.0f, coverage * colour.a);
        for (int c = 0; c < 3; ++c) {
            const float mixed = p[c] / 255.0f * (1 - a) + colour[c] * a;
            p[c] = static_cast<uint8_t>(std::lround(std::clamp(mixed, 0.0f, 1.0f) * 255));
        }
        p[3] = 255;
    }

    void Fill(const Box& box, Colour colour) {
        for (int y = box.y0; y < box.y1; ++y) {
            for (int x = box.x0; x < box.x1; ++x) {
                Blend(x, y, colour, 1);
            }
        }
    }

    void Gradient(Colour top, Colour bottom) {
        for (int y = 0; y < image_.height; ++y) {
            // Runs from 0 on the first row to 1 on the last, so both end colours appear exactly.
            // The height must be at least 2 for the division.
            const float t = static_cast<float>(y) / static_cast<float>(image_.height - 1);
            const Colour c = glm::mix(top, bottom, t);
            const uint8_t rgba[4] = {Byte(c.r), Byte(c.g), Byte(c.b), 255};
            uint8_t* row = &image_.rgba[static_cast<size_t>(y) * image_.width * 4];
            for (int x = 0; x < image_.width; ++x) {
                std::copy(rgba, rgba + 4, row + static_cast<size_t>(x) * 4);
            }
        }
    }

    // `picture` scaled to cover `box` (cropped to its shape, centred), sampled bilinearly.
    void Picture(const engine::Image& picture, const Box& box) {
        // Sampling relies on a buffer that matches the stated size. An empty or mismatched picture
        // becomes a flat dark placeholder, and the rest of the card is still drawn.
        if (picture.width <= 0 || picture.height <= 0 ||
            picture.rgba.size() != static_cast<size_t>(picture.width) * picture.height * 4) {
            Fill(box, kOutline);
            return;
        }
        const float w = static_cast<float>(box.x1 - box.x0);
        const float h = static_cast<float>(box.y1 - box.y0);
        // The larger ratio fills both directions and the overhang is cropped evenly. A 640x360
        // picture in a 504x800 box takes max(0.79, 2.22) = 2.22, becomes about 1422 wide and loses
        // about 459 scaled pixels on each side.
        const float scale =
            std::max(w / static_cast<float>(picture.width), h / static_cast<float>(picture.height));
        const float offsetX = (static_cast<float>(picture.width) * scale - w) / 2;
        const float offsetY = (static_cast<float>(picture.height) * scale - h) / 2;
        for (int y = box.y0; y < box.y1; ++y) {
            for (int x = box.x0; x < box.x1; ++x) {
                // Adding 0.5 aims at the pixel's centre, and subtracting 0.5 returns to texel
                // indices. At scale 1 without cropping, u is exactly x - box.x0; leaving the
                // halves out would shift scaled pictures.
                const float u = (static_cast<float>(x - box.x0) + 0.5f + offsetX) / scale - 0.5f;
                const float v = (static_cast<float>(y - box.y0) + 0.5f + offsetY) / scale - 0.5f;
                Blend(x, y, Sample(picture, u, v), 1);
            }
        }
    }

    // One line of `text` centred in `box`, drawn smaller when it would not fit its width; the
    // glyphs come from the font's atlas as the UI draws them, the fill over a dark outline.
    void Text(const engine::Font& font, const std::string& text, float size, const Box& box,
              Colour colour) {
        if (text.empty()) {
            return;
        }
        const float width = static_cast<float>(box.x1 - box.x0);
        const float measured = font.Measure(text, size).x;
        // Width is taken to grow in proportion to size. In a 1032 pixel wide box the limit is
        // about 970, so a line measuring 1940 at size 120 is drawn at about 60.
        if (measured > width * 0.94f) {
            size *= width * 0.94f / measured;
        }
        // The layout is y up: the card's rows count down from its top.
        const float height = static_cast<float>(image_.height);
        // Flipping swaps the edges, so the box's bottom y1 gives the minimum. A tag on rows 208 to
        // 284 of the 1350 spans 1066 to 1142 in the layout.
        const glm::vec2 min(static_cast<float>(box.x0), height - static_cast<float>(box.y1));
        const glm::vec2 max(static_cast<float>(box.x1), height - static_cast<float>(box.y0));
        const engine::TextLayout layout =
            font.Layout(text, size, min, max, engine::TextAlignment::MiddleCenter, false);
        const engine::Image& atlas = font.atlas()->image();
        for (const engine::GlyphQuad& q : layout.glyphs) {
            Glyph(atlas, q, layout.outlineMargin, layout.outlineMarginUv, colour);
        }
    }

private:
    static uint8_t Byte(float v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    }

    // The texel of a picture of `channels` bytes a texel (4: RGBA; fewer: the first of them,
    // the rest 0).
    static Colour Texel(const engine::Image& image, int x, int y, int channels = 4) {
        // Bilinear sampling asks for neighbours one step outside the image; clamping repeats the
        // border texel for them. The image must not be empty.
        x = std::clamp(x, 0, image.width - 1);
        y = std::clamp(y, 0, image.height - 1);
        const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * channels];
        Colour c(0);
        for (int i = 0; i < channels; ++i) {
            c[i] = p[i] / 255.0f;
        }
        return c;
    }

    // A picture's colour, opaque.
    static Colour Sample(const engine::Image& image, float u, float v) {
        Colour c = SampleRaw(image, u, v);
        c.a = 1;
        return c;
    }

    // Draws one atlas quad, widened so that the outline around the letter fits in. `grow` and
    // `growUv` must describe the same margin, one in layout units and one in atlas coordinates, or
    // the letter would be stretched.
    void Glyph(const engine::Image& atlas, const engine::GlyphQuad& q, float grow, float growUv,
               Colour colour) {
        const glm::vec2 min = q.min - grow;
        const glm::vec2 max = q.max + grow;
        const glm::vec2 uvMin = q.uvMin - growUv;
        const glm::vec2 uvMax = q.uvMax + growUv;
        const float height = static_cast<float>(image_.height);
        // Rows of the card: y up in the layout, down in the picture.
        const int x0 = static_cast<int>(std::floor(min.x));
        const int x1 = static_cast<int>(std::ceil(max.x));
        // Floor and ceil take in rows the quad only partly touches; the centre tests in the loops
        // then drop those that lie outside. With max.y at 1140.3, row 209 is visited, but its
        // centre at 1140.5 is above the quad and is skipped.
        const int y0 = static_cast<int>(std::floor(height - max.y));
        const int y1 = static_cast<int>(std::ceil(height - min.y));
        for (int y = y0; y < y1; ++y) {
            // The quad's top (its max.y) shows the glyph's top row (uvMin.y, v from the top).
            const float ty = (height - (static_cast<float>(y) + 0.5f) - max.y) / (min.y - max.y);
            if (ty < 0 || ty > 1) {
                continue;
            }
            for (int x = x0; x < x1; ++x) {
                const float tx = (static_cast<float>(x) + 0.5f - min.x) / (max.x - min.x);
                if (tx < 0 || tx > 1) {
                    continue;
                }
                const float u = (uvMin.x + (uvMax.x - uvMin.x) * tx) * atlas.width - 0.5f;
                const float v = (uvMin.y + (uvMax.y - uvMin.y) * ty) * atlas.height - 0.5f;
                // The atlas keeps the glyph's coverage in green and its outline in red alone.
                const Colour t = SampleRaw(atlas, u, v, 2);
                const float glyph = t.g;
                // Red counts only where the fill leaves room: red 0.8 under a glyph coverage of
                // 0.25 gives an outline of 0.6. The outline is blended first so that the fill's
                // soft edge lies over it.
                const float outline = t.r * (1 - glyph);
                Blend(x, y, kOutline, outline);
                Blend(x, y, colour, glyph);
            }
        }
    }

    static Colour SampleRaw(const engine::Image& image, float u, float v, int channels = 4) {
        // Floor rather than a plain cast, because u can be negative at the left edge. For -0.25 it
        // gives x = -1 and fx = 0.75, a proper mix; a cast would give 0 and a weight of -0.25.
        const int x = static_cast<int>(std::floor(u));
        const int y = static_cast<int>(std::floor(v));
        const float fx = u - static_cast<float>(x);
        const float fy = v - static_cast<float>(y);
        const Colour top =
            glm::mix(Texel(image, x, y, channels), Texel(image, x + 1, y, channels), fx);
        const Colour bottom =
            glm::mix(Texel(image, x, y + 1, channels), Texel(image, x + 1, y + 1, channels), fx);
        return glm::mix(top, bottom, fy);
    }

    engine::Image& image_;
};

}  // namespace

glm::ivec2 ShareCard::PictureCorner(int side) {
    // The left edges come out at 24 and 552. Two pictures of 504 and three margins of 24 add up to
    // the width of 1080, so changing one of these constants means adjusting the others.
    return {kMargin + side * (kPictureSize.x + kMargin), kPictureTop};
}

engine::Image ShareCard::Compose(const engine::Image& before, const engine::Image& after,
                                 const Texts& texts, const engine::Font* font) {
    engine::Image card;
    card.width = kWidth;
    card.height = kHeight;
    // Sized before the canvas is made, since its methods write into existing bytes.
    card.rgba.assign(static_cast<size_t>(kWidth) * kHeight * 4, 255);
    Canvas canvas(card);
    canvas.Gradient(kSkyTop, kSkyBottom);

    // The three arrays are indexed by side and must keep PictureCorner's order, before first.
    const engine::Image* pictures[] = {&before, &after};
    const std::string* tags[] = {&texts.before, &texts.after};
    const Colour tagColours[] = {kTagBefore, kTagAfter};
    for (int side = 0; side < 2; ++side) {
        const glm::ivec2 corner = PictureCorner(side);
        const Box box{corner.x, corner.y, corner.x + kPictureSize.x, corner.y + kPictureSize.y};
        canvas.Fill({box.x0 - kFrameWidth, box.y0 - kFrameWidth, box.x1 + kFrameWidth,
                     box.y1 + kFrameWidth},
                    kFrame);
        canvas.Picture(*pictures[side], box);
        // The label sits on the picture's top edge, in the middle.
        const int middle = (box.x0 + box.x1) / 2;
        const Box tag{middle - kTagSize.x / 2, box.y0 + 18, middle + kTagSize.x / 2,
                      box.y0 + 18 + kTagSize.y};
        canvas.Fill(tag, tagColours[side]);
        // Without a font the coloured tags are still painted, only empty.
        if (font) {
            canvas.Text(*font, *tags[side], 54, tag, kWhite);
        }
    }
    if (font) {
        canvas.Text(*font, texts.title, 120, {kMargin, 30, kWidth - kMargin, 170}, kWhite);
        // The first row under the frame, 190 + 800 + 8 = 998. The building's line then takes rows
        // 1028 to 1128 and the price 1148 to 1288, inside the height of 1350.
        const int below = kPictureTop + kPictureSize.y + kFrameWidth;
        canvas.Text(*font, texts.building, 72, {kMargin, below + 30, kWidth - kMargin, below + 130},
                    kWhite);
        canvas.Text(*font, texts.price, 104, {kMargin, below + 150, kWidth - kMargin, below + 290},
                    kGold);
    }
    return card;
}

}  // namespace game
