/*
 * Paints the buyers' faces out of signed-distance shapes and offers them to the engine as sprites.
 * A number n goes through FaceOf, which derives a set of traits from it; DrawPortrait then fills
 * shapes on a Painter from back to front, and Take turns the result into bytes. Later fills cover
 * earlier ones, so the order of the Fill calls decides what hides what. RegisterPortraits ties
 * each number to an asset path and puts off the painting. Nothing is random or kept between calls,
 * so the same n gives the same picture.
 */
#include "content/ui/portraits.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/engine.h"
#include "engine/render/sprite.h"

namespace content {

namespace {

using Rgb = glm::vec3;

// A square picture painted shape by shape, y downwards, in texels; each shape is a signed
// distance (negative inside) blended with one texel of softness.
class Painter {
public:
    explicit Painter(int size)
        : size_(size),
          pixels_(static_cast<size_t>(size) * size, Rgb(0)),
          alpha_(static_cast<size_t>(size) * size, 0.0f) {}

    using Shape = std::function<float(glm::vec2)>;

    // Cells of 8 x 8 texels whose centre lies well outside the shape are skipped; the shapes'
    // distances never overstate, so no covered texel is missed.
    void Fill(const Shape& shape, Rgb color, float opacity = 1) {
        constexpr int kCell = 8;
        for (int cy = 0; cy < size_; cy += kCell) {
            for (int cx = 0; cx < size_; cx += kCell) {
                // The farthest texel centre in a cell is 3.5 * sqrt(2), about 4.95, from the
                // cell's centre, and the softness reaches 0.5 further, so a distance above 5.45
                // cannot touch the cell; the limit of 6.5 leaves some slack. A shape that
                // overstated its distance would lose whole blocks here.
                if (shape({cx + kCell / 2.0f, cy + kCell / 2.0f}) > kCell * 0.75f + 0.5f) {
                    continue;
                }
                // The bounds are clamped because the last cells overhang when the size is not a
                // multiple of 8.
                for (int y = cy; y < std::min(cy + kCell, size_); ++y) {
                    for (int x = cx; x < std::min(cx + kCell, size_); ++x) {
                        Blend(x, y, shape({x + 0.5f, y + 0.5f}), color, opacity);
                    }
                }
            }
        }
    }

    engine::Image Take() const {
        engine::Image image;
        image.width = image.height = size_;
        image.rgba.resize(static_cast<size_t>(size_) * size_ * 4);
        // Blending only mixes, so colours stay within 0 to 1 as long as the filled colours do; a
        // larger value would not fit the byte it is cast to.
        for (size_t i = 0; i < pixels_.size(); ++i) {
            image.rgba[i * 4 + 0] = static_cast<uint8_t>(std::lround(pixels_[i].r * 255));
            image.rgba[i * 4 + 1] = static_cast<uint8_t>(std::lround(pixels_[i].g * 255));
            image.rgba[i * 4 + 2] = static_cast<uint8_t>(std::lround(pixels_[i].b * 255));
            image.rgba[i * 4 + 3] = static_cast<uint8_t>(std::lround(alpha_[i] * 255));
        }
        return image;
    }

private:
    void Blend(int x, int y, float distance, Rgb color, float opacity) {
        // Coverage falls from 1 at half a texel inside the edge to 0 at half a texel outside: a
        // distance of 0 gives 0.5, and -0.25 gives 0.75.
        const float a = std::clamp(0.5f - distance, 0.0f, 1.0f) * opacity;
        if (a <= 0) {
            return;
        }
        const size_t i = static_cast<size_t>(y) * size_ + x;
        pixels_[i] = glm::mix(pixels_[i], color, a);
        // Layers add up without passing 1: 0.5 over 0.5 gives 0.75, and a texel that is already
        // opaque stays so.
        alpha_[i] = alpha_[i] + a * (1 - alpha_[i]);
    }

    int size_;
    // Both arrays go row by row, with texel (x, y) at y * size_ + x.
    std::vector<Rgb> pixels_;
    std::vector<float> alpha_;
};

// Signed distances of the shapes the faces are made of.
Painter::Shape Circle(glm::vec2 c, float r) {
    // Captured by value, here and in the shapes below, because the returned function is called
    // after the arguments have gone.
    return [=](glm::vec2 p) { return glm::length(p - c) - r; };
}
Painter::Shape Ellipse(glm::vec2 c, glm::vec2 r) {
    // Scaled circle: close enough to a true distance for round-ish ellipses.
    return [=](glm::vec2 p) {
        const glm::vec2 q = (p - c) / r;
        // The smaller radius keeps the result from overstating the distance, which Fill's skipping
        // relies on; the larger one would overstate it along the short axis.
        return (glm::length(q) - 1) * std::min(r.x, r.y);
    };
}
Painter::Shape RoundedBox(glm::vec2 c, glm::vec2 half, float radius = 0) {
    return [=](glm::vec2 p) {
        // The half size includes the rounding: the box is shrunk by the radius, then the distance
        // is reduced by it. With half 124 and radius 40, a point 124 from the centre along x gives
        // q.x = 40 and a distance of 0. Calls here keep the radius within the smaller half.
        const glm::vec2 q = glm::abs(p - c) - half + glm::vec2(radius);
        return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    };
}
Painter::Shape Ring(glm::vec2 c, float r, float width) {
    // The band lies half its width to either side of r: radius 17 and width 5 cover 14.5 to 19.5.
    return [=](glm::vec2 p) { return std::abs(glm::length(p - c) - r) - width / 2; };
}
Painter::Shape Intersect(const Painter::Shape& a, const Painter::Shape& b) {
    // The larger distance is negative only where both are. It may understate the true distance but
    // does not exceed it if a and b do not, so Fill can still skip cells.
    return [=](glm::vec2 p) { return std::max(a(p), b(p)); };
}
Painter::Shape Subtract(const Painter::Shape& a, const Painter::Shape& b) {
    // Negating b swaps its inside and outside, which leaves the part of a that b does not cover.
    return [=](glm::vec2 p) { return std::max(a(p), -b(p)); };
}
Painter::Shape Below(float y) {
    // As y grows downwards, this keeps the larger y values: Below(140) gives -10 at y = 150.
    return [=](glm::vec2 p) { return y - p.y; };
}
Painter::Shape Above(float y) {
    return [=](glm::vec2 p) { return p.y - y; };
}

constexpr std::array<Rgb, 6> kSkins = {{{1.00f, 0.86f, 0.74f},
                                        {0.96f, 0.76f, 0.60f},
                                        {0.87f, 0.64f, 0.46f},
                                        {0.72f, 0.50f, 0.34f},
                                        {0.55f, 0.37f, 0.24f},
                                        {0.40f, 0.27f, 0.18f}}};
constexpr std::array<Rgb, 6> kHairs = {{{0.16f, 0.11f, 0.08f},
                                        {0.42f, 0.26f, 0.13f},
                                        {0.86f, 0.68f, 0.36f},
                                        {0.70f, 0.30f, 0.12f},
                                        {0.78f, 0.78f, 0.80f},
                                        {0.08f, 0.08f, 0.10f}}};
constexpr std::array<Rgb, 7> kBackgrounds = {{{0.60f, 0.84f, 0.98f},
                                              {0.99f, 0.82f, 0.55f},
                                              {0.72f, 0.90f, 0.66f},
                                              {0.96f, 0.70f, 0.78f},
                                              {0.80f, 0.74f, 0.98f},
                                              {0.98f, 0.92f, 0.56f},
                                              {0.62f, 0.90f, 0.86f}}};
constexpr std::array<Rgb, 6> kShirts = {{{0.20f, 0.45f, 0.85f},
                                         {0.85f, 0.25f, 0.25f},
                                         {0.25f, 0.65f, 0.35f},
                                         {0.95f, 0.60f, 0.15f},
                                         {0.50f, 0.30f, 0.70f},
                                         {0.25f, 0.25f, 0.30f}}};

// What tells one buyer from another, picked so that the 19 are all different.
struct Face {
    Rgb skin, hair, background, shirt;
    int hairStyle;  // 0 short, 1 long, 2 bald, 3 curly, 4 bun, 5 spiky
    int hat;        // 0 none, 1 cap, 2 top hat, 3 beanie
    bool glasses;
    int mouth;  // 0 smile, 1 open smile, 2 grin
    int beard;  // 0 none, 1 moustache, 2 beard
};

// Takes each trait from a remainder of i = n - 1. Skin repeats every 6 faces and background every
// 7, so no two of the first 42 share both; a larger count would lose that guarantee. n must be at
// least 1, since a negative remainder cast to size_t would index far outside the tables. Person 8
// (i = 7) gets skin 5, hair 2, background 0, shirt 0, long hair, a top hat, glasses, a smile and a
// beard.
Face FaceOf(int n) {
    const int i = n - 1;
    Face face{};
    face.skin = kSkins[static_cast<size_t>((i * 5) % 6)];
    face.hair = kHairs[static_cast<size_t>((i * 7 + 1) % 6)];
    face.background = kBackgrounds[static_cast<size_t>(i % 7)];
    face.shirt = kShirts[static_cast<size_t>((i * 4 + 2) % 6)];
    face.hairStyle = i % 6;
    // For i = 3, 7, 11 and 15 this gives cap, top hat, beanie and cap. Those i are odd, so a hat
    // meets long, curly or spiky hair but not the bun, which it would collide with.
    face.hat = (i % 4 == 3) ? 1 + (i / 4) % 3 : 0;
    face.glasses = (i % 3 == 1);
    face.mouth = (i / 2) % 3;
    face.beard = (i % 5 == 2) ? 1 + (i / 5) % 2 : 0;
    return face;
}

}  // namespace

engine::Image DrawPortrait(int n) {
    const Face face = FaceOf(n);
    // Coordinates are written for a picture of 256 texels. at() scales points and pairs of radii;
    // single radii, widths and cut lines need their own * s, or they would keep their size when
    // kPortraitSize changes.
    const float s = kPortraitSize / 256.0f;
    auto at = [s](float x, float y) { return glm::vec2(x, y) * s; };
    Painter p(kPortraitSize);
    const Rgb dark{0.12f, 0.10f, 0.12f};
    const Rgb white{1, 1, 1};

    p.Fill(RoundedBox(at(128, 128), at(124, 124), 40 * s), face.background);
    // The card's outline again, to clip what would run past it: the shoulders' ellipse reaches
    // down to y = 332 and would otherwise colour the transparent margin.
    const auto frame = RoundedBox(at(128, 128), at(124, 124), 40 * s);

    // Long hair falls behind the head and the shoulders.
    if (face.hairStyle == 1) {
        p.Fill(Intersect(RoundedBox(at(128, 150), at(78, 72), 40 * s), frame), face.hair);
    }
    // Shoulders and shirt, with a collar.
    p.Fill(Intersect(Ellipse(at(128, 262), at(104, 70)), frame), face.shirt);
    // The neck, y = 178 to 222, bridges the gap between the shirt's top at 192 and the head's
    // lower end at 186.
    p.Fill(Intersect(RoundedBox(at(128, 200), at(18, 22), 6 * s), frame), face.skin);
    // Taking a smaller, higher ellipse out of a larger one leaves a U around the neck; the cut at
    // 220 flattens its underside.
    p.Fill(Intersect(Subtract(Ellipse(at(128, 212), at(34, 16)), Ellipse(at(128, 204), at(22, 14))),
                     Above(220 * s)),
           face.shirt * 0.8f);
    // Ears, then the head.
    p.Fill(Circle(at(68, 124), 14 * s), face.skin * 0.95f);
    p.Fill(Circle(at(188, 124), 14 * s), face.skin * 0.95f);
    p.Fill(Ellipse(at(128, 118), at(58, 68)), face.skin);

    // Hair on top.
    switch (face.hairStyle) {
        case 0:
        case 1:
            // Reaches 6 further than the head on each side and stops at y = 92, just above the
            // eyebrows, which begin at 94.5.
            p.Fill(Intersect(Ellipse(at(128, 96), at(64, 56)), Above(92 * s)), face.hair);
            break;
        case 3:
            for (int k = 0; k < 7; ++k) {
                const float x = 78 + k * 16.7f;
                // The curls form an arch: the middle one (k = 3) sits at y = 64 and the outer ones
                // at 82. Their radius of 18 exceeds the step of 16.7, so they overlap.
                p.Fill(Circle(at(x, 64 + std::abs(k - 3) * 6.0f), 18 * s), face.hair);
            }
            break;
        case 4:
            p.Fill(Intersect(Ellipse(at(128, 96), at(62, 54)), Above(84 * s)), face.hair);
            p.Fill(Circle(at(128, 36), 24 * s), face.hair);
            break;
        case 5:
            for (int k = 0; k < 6; ++k) {
                const float x = 80 + k * 19.0f;
                // Each spike is 20 wide and the step is 19, so neighbours overlap by 1.
                p.Fill(Intersect(RoundedBox(at(x, 62), at(10, 26), 8 * s), Above(88 * s)),
                       face.hair);
            }
            p.Fill(Intersect(Ellipse(at(128, 98), at(60, 50)), Above(80 * s)), face.hair);
            break;
        default:  // bald: a little shine
            p.Fill(Ellipse(at(108, 72), at(16, 8)), white, 0.35f);
            break;
    }

    // Hats sit over the hair.
    switch (face.hat) {
        case 1:  // cap with a brim
            p.Fill(Intersect(Ellipse(at(128, 78), at(62, 44)), Above(80 * s)), face.shirt * 0.9f);
            p.Fill(RoundedBox(at(150, 80), at(58, 8), 8 * s), face.shirt * 0.7f);
            break;
        case 2:  // top hat
            p.Fill(RoundedBox(at(128, 40), at(40, 38), 6 * s), dark);
            p.Fill(RoundedBox(at(128, 68), at(40, 6), 0), Rgb(0.85f, 0.2f, 0.2f));
            // Painted last so that the brim, y = 71 to 85, hides the lower edges of the crown and
            // the band.
            p.Fill(RoundedBox(at(128, 78), at(66, 7), 7 * s), dark);
            break;
        case 3:  // beanie with a bobble
            p.Fill(Intersect(Ellipse(at(128, 84), at(62, 52)), Above(82 * s)), face.shirt);
            p.Fill(RoundedBox(at(128, 80), at(62, 9), 8 * s), face.shirt * 0.8f);
            p.Fill(Circle(at(128, 30), 13 * s), white);
            break;
        default:
            break;
    }

    // Eyebrows, eyes with a sparkle, cheeks.
    p.Fill(RoundedBox(at(104, 98), at(13, 3.5f), 3 * s), face.hair * 0.9f);
    p.Fill(RoundedBox(at(152, 98), at(13, 3.5f), 3 * s), face.hair * 0.9f);
    p.Fill(Circle(at(104, 116), 8 * s), dark);
    p.Fill(Circle(at(152, 116), 8 * s), dark);
    p.Fill(Circle(at(107, 113), 2.5f * s), white);
    p.Fill(Circle(at(155, 113), 2.5f * s), white);
    // The low opacity lets the skin show through, so the blush suits each tone.
    p.Fill(Circle(at(90, 140), 11 * s), Rgb(1.0f, 0.45f, 0.45f), 0.35f);
    p.Fill(Circle(at(166, 140), 11 * s), Rgb(1.0f, 0.45f, 0.45f), 0.35f);
    if (face.glasses) {
        p.Fill(Ring(at(104, 116), 17 * s, 5 * s), dark);
        p.Fill(Ring(at(152, 116), 17 * s, 5 * s), dark);
        // The rims leave a gap from x = 123.5 to 132.5; the bridge runs from 120 to 136 and so
        // meets both.
        p.Fill(RoundedBox(at(128, 114), at(8, 2.5f)), dark);
    }
    // Nose.
    p.Fill(Ellipse(at(128, 134), at(7, 9)), face.skin * 0.85f);

    // Beard and moustache under the mouth's line.
    if (face.beard == 2) {
        // Has to come before the mouth, which lies inside this area and would be hidden.
        p.Fill(Intersect(Ellipse(at(128, 140), at(60, 52)), Below(140 * s)), face.hair);
    }
    // Mouth.
    switch (face.mouth) {
        case 0:
            p.Fill(Intersect(Ring(at(128, 146), 20 * s, 6 * s), Below(150 * s)), dark);
            break;
        case 1:
            p.Fill(Intersect(Circle(at(128, 152), 20 * s), Below(152 * s)),
                   Rgb(0.55f, 0.12f, 0.15f));
            // The tongue is a circle clipped by the whole mouth circle, so only its top, y = 166
            // to 172, shows.
            p.Fill(Intersect(Circle(at(128, 176), 10 * s), Circle(at(128, 152), 20 * s)),
                   Rgb(0.95f, 0.45f, 0.5f));
            break;
        default:
            p.Fill(Intersect(Circle(at(128, 150), 22 * s), Below(150 * s)), white);
            p.Fill(Intersect(Ring(at(128, 150), 22 * s, 4 * s), Below(150 * s)), dark);
            // Closes the outline along the top, where the half ring is open.
            p.Fill(RoundedBox(at(128, 150), at(22, 2)), dark);
            break;
    }
    // Unlike the beard, the moustache goes over the mouth; its two halves overlap between x = 126
    // and 130.
    if (face.beard == 1) {
        p.Fill(Ellipse(at(116, 144), at(14, 6)), face.hair);
        p.Fill(Ellipse(at(140, 144), at(14, 6)), face.hair);
    }
    return p.Take();
}

engine::Image DrawSilhouette() {
    const float s = kPortraitSize / 256.0f;
    auto at = [s](float x, float y) { return glm::vec2(x, y) * s; };
    Painter p(kPortraitSize);
    const auto frame = RoundedBox(at(128, 128), at(124, 124), 40 * s);
    p.Fill(frame, Rgb(0.78f, 0.86f, 0.94f));
    // Shoulders and head use DrawPortrait's coordinates, so a change there needs the same change
    // here to keep the outlines alike.
    p.Fill(Intersect(Ellipse(at(128, 262), at(104, 70)), frame), Rgb(0.55f, 0.66f, 0.78f));
    p.Fill(Ellipse(at(128, 118), at(58, 68)), Rgb(0.55f, 0.66f, 0.78f));
    return p.Take();
}

void RegisterPortraits(engine::Engine& engine) {
    for (int n = 1; n <= kPortraitCount; ++n) {
        const std::string path = "UI/PeopleIcons/person" + std::to_string(n);
        // n and path are captured by value because the loader can run long after this loop has
        // ended.
        engine.assets.RegisterLoader<engine::Sprite>(path, [n, path] {
            auto sprite = std::make_shared<engine::Sprite>();
            sprite->name = path;
            sprite->pixelSize = {kPortraitSize, kPortraitSize};
            // Drawn when first shown (or read), not when looked up: the offer window looks up
            // all of them to pick one.
            sprite->texture = engine::Texture::Redrawable(kPortraitSize, kPortraitSize,
                                                          [n] { return DrawPortrait(n); });
            return sprite;
        });
    }
}

}  // namespace content
