/*
 * Paints the adverts' pictures in code and keeps the finished list for the life of the program.
 * Each shape function answers one question, the colour at a point, and returns at its first match,
 * so parts tested earlier lie in front of later ones. Paint samples such a function over a square
 * grid and turns the result into a sprite. Creatives does this for its whole list on the first
 * call, and later calls return the same list.
 */
#include "packages/ads/ad_creatives.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/shape_sprite.h"

namespace ads {

namespace {

constexpr int kPictureSize = 256;
constexpr float kPi = 3.14159265f;

using Shape = std::function<glm::vec4(glm::vec2 p)>;  // p in [-1, 1], y up; rgba or clear

// Draws `shape` into a square picture with 2 x 2 samples a texel for smooth edges.
std::shared_ptr<engine::Sprite> Paint(const std::string& name, const Shape& shape) {
    engine::Image image;
    image.width = image.height = kPictureSize;
    // Four bytes a texel, 256 * 256 * 4 = 262144 in all, widened to size_t before multiplying.
    image.rgba.resize(static_cast<size_t>(kPictureSize) * kPictureSize * 4);
    for (int y = 0; y < kPictureSize; ++y) {
        for (int x = 0; x < kPictureSize; ++x) {
            glm::vec4 sum{0};
            for (int s = 0; s < 4; ++s) {
                // The four samples sit at 0.25 and 0.75 of the texel in each direction: s = 0 and
                // 1 form the first row, s = 2 and 3 the second.
                const float sx = static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(s % 2);
                // NOLINTNEXTLINE(bugprone-integer-division): s / 2 is the sample's row, 0 or 1
                const float sy = static_cast<float>(y) + 0.25f + 0.5f * static_cast<float>(s / 2);
                // Picture rows run downwards while shapes have y up, hence the flipped sign. In
                // the first texel, 0.25 maps to x = -0.998 and y = 0.998.
                const glm::vec2 p{sx / kPictureSize * 2 - 1, 1 - sy / kPictureSize * 2};
                const glm::vec4 c = shape(p);
                // Colours are summed weighted by alpha, so clear samples, which are black, do not
                // darken an edge. Two opaque red and two clear samples average to red 0.5 and
                // alpha 0.5; dividing by alpha below restores red 1, stored as 255 with alpha 128.
                sum += glm::vec4(glm::vec3(c) * c.a, c.a);
            }
            sum /= 4.0f;
            uint8_t* texel = &image.rgba[(static_cast<size_t>(y) * kPictureSize + x) * 4];
            const float alpha = sum.a;
            // A fully clear texel has no colour to restore, and the test avoids dividing by zero.
            const glm::vec3 colour = alpha > 0 ? glm::vec3(sum) / alpha : glm::vec3(0);
            for (int i = 0; i < 3; ++i) {
                texel[i] =
                    static_cast<uint8_t>(std::lround(std::clamp(colour[i], 0.0f, 1.0f) * 255));
            }
            texel[3] = static_cast<uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255));
        }
    }
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    sprite->pixelSize = {kPictureSize, kPictureSize};
    sprite->texture = std::make_shared<engine::Texture>(std::move(image));
    return sprite;
}

bool InCircle(glm::vec2 p, glm::vec2 c, float r) {
    return glm::length(p - c) <= r;
}

bool InBox(glm::vec2 p, glm::vec2 lo, glm::vec2 hi) {
    return p.x >= lo.x && p.y >= lo.y && p.x <= hi.x && p.y <= hi.y;
}

// A soda can with bubbles rising from it.
glm::vec4 Soda(glm::vec2 p) {
    const glm::vec4 red{0.95f, 0.18f, 0.32f, 1}, white{1, 1, 1, 1}, silver{0.85f, 0.88f, 0.92f, 1};
    // Each bubble is packed as centre x, centre y and radius.
    for (glm::vec3 b : {glm::vec3(0.55f, 0.55f, 0.10f), glm::vec3(0.70f, 0.20f, 0.07f),
                        glm::vec3(-0.60f, 0.60f, 0.08f), glm::vec3(-0.72f, 0.15f, 0.12f),
                        glm::vec3(0.62f, 0.85f, 0.06f)}) {
        if (InCircle(p, {b.x, b.y}, b.z)) {
            return {0.75f, 0.95f, 1, 0.9f};
        }
    }
    if (InBox(p, {-0.38f, 0.62f}, {0.38f, 0.75f})) {
        return silver;
    }
    if (InBox(p, {-0.42f, -0.85f}, {0.42f, 0.62f})) {
        // The sine shifts a white band about 0.2 wide by up to 0.08 to either side of the can's
        // middle, giving it wavy edges.
        const float wave = std::sin(p.y * 9 + p.x * 4) * 0.08f;
        return std::abs(p.x + wave) < 0.1f ? white : red;
    }
    return {0, 0, 0, 0};
}

// A rocket climbing on a flame.
glm::vec4 Rocket(glm::vec2 p) {
    const glm::vec4 body{0.96f, 0.96f, 1, 1}, window{0.25f, 0.65f, 1, 1},
        fin{0.55f, 0.2f, 0.95f, 1}, flame{1, 0.62f, 0.1f, 1};
    // Tested before the body, which would otherwise cover it.
    if (InCircle(p, {0, 0.15f}, 0.14f)) {
        return window;
    }
    // Half the width of an ellipse centred at y = 0.05 and reaching 0.8 up and down: 0.28 at the
    // centre, about 0.24 at y = 0.45 and 0 at y = 0.85. The max keeps the square root off negative
    // numbers beyond the tip. The body is cut flat at y = -0.5.
    const float half = 0.28f * std::sqrt(std::max(0.0f, 1 - std::pow((p.y - 0.05f) / 0.8f, 2.0f)));
    if (std::abs(p.x) < half && p.y > -0.5f) {
        return body;
    }
    // Using |x| mirrors one fin to both sides. Its inner edge moves outwards and its outer edge
    // inwards on the way down: at y = -0.45 it spans 0.21 to 0.35, and the two edges meet near y =
    // -0.56.
    if (p.y < -0.25f && p.y > -0.65f && std::abs(p.x) < 0.5f &&
        std::abs(p.x) > 0.15f - (p.y + 0.25f) * 0.3f && std::abs(p.x) < 0.55f + (p.y + 0.25f)) {
        return fin;
    }
    // The half-width shrinks evenly from 0.18 at y = -0.5 to a point at y = -0.95.
    if (p.y < -0.5f && p.y > -0.95f && std::abs(p.x) < 0.18f * (p.y + 0.95f) / 0.45f) {
        return flame;
    }
    return {0, 0, 0, 0};
}

// A steaming cup of coffee.
glm::vec4 Coffee(glm::vec2 p) {
    const glm::vec4 cup{1, 1, 1, 1}, coffee{0.45f, 0.25f, 0.12f, 1}, steam{1, 1, 1, 0.75f};
    if (InBox(p, {-0.55f, 0.25f}, {0.45f, 0.35f})) {
        return coffee;
    }
    // The handle is a ring, a circle of radius 0.25 less one of 0.13; where it reaches into the
    // cup's box, the box fills it.
    if (InBox(p, {-0.55f, -0.6f}, {0.45f, 0.25f}) ||
        (InCircle(p, {0.5f, -0.1f}, 0.25f) && !InCircle(p, {0.5f, -0.1f}, 0.13f))) {
        return cup;
    }
    if (InBox(p, {-0.8f, -0.75f}, {0.7f, -0.62f})) {
        return cup;
    }
    for (float x : {-0.3f, 0.0f, 0.3f}) {
        // The sine depends on height alone, so the three wisps sway in step, each by up to 0.06.
        const float cx = x + std::sin(p.y * 8) * 0.06f;
        if (p.y > 0.45f && p.y < 0.95f && std::abs(p.x - cx) < 0.05f) {
            return steam;
        }
    }
    return {0, 0, 0, 0};
}

// A clean little house with a sparkle: this game.
glm::vec4 House(glm::vec2 p) {
    const glm::vec4 wall{1, 0.85f, 0.45f, 1}, roof{0.9f, 0.3f, 0.25f, 1},
        door{0.35f, 0.55f, 0.95f, 1}, glass{0.75f, 0.92f, 1, 1}, sparkle{1, 1, 1, 1},
        foam{1, 1, 1, 0.95f};
    const glm::vec2 s{0.6f, 0.7f};
    // Two thin diamonds, one lying and one standing, cross at s and make a four-pointed star with
    // arms 0.25 long.
    if (std::abs(p.x - s.x) + std::abs(p.y - s.y) * 3 < 0.25f ||
        std::abs(p.x - s.x) * 3 + std::abs(p.y - s.y) < 0.25f) {
        return sparkle;
    }
    for (glm::vec3 b : {glm::vec3(-0.75f, -0.72f, 0.18f), glm::vec3(-0.5f, -0.8f, 0.14f),
                        glm::vec3(0.72f, -0.75f, 0.16f)}) {
        if (InCircle(p, {b.x, b.y}, b.z)) {
            return foam;
        }
    }
    // A triangle with its tip at y = 0.65, widening to 0.66 each side at y = 0.05. The wall
    // reaches 0.55 each side of the same middle line, so the roof overhangs it by 0.11.
    if (p.y > 0.05f && p.y < 0.65f && std::abs(p.x + 0.05f) < (0.65f - p.y) * 1.1f) {
        return roof;
    }
    // The door and the panes lie within the wall's box and so have to be tested before it.
    if (InBox(p, {-0.17f, -0.8f}, {0.07f, -0.35f})) {
        return door;
    }
    if (InBox(p, {-0.5f, -0.35f}, {-0.28f, -0.1f}) || InBox(p, {0.18f, -0.35f}, {0.4f, -0.1f})) {
        return glass;
    }
    if (InBox(p, {-0.6f, -0.8f}, {0.5f, 0.08f})) {
        return wall;
    }
    return {0, 0, 0, 0};
}

// A shining star for a puzzle game.
glm::vec4 Star(glm::vec2 p) {
    const float angle = std::atan2(p.y, p.x) + kPi / 2;
    const float r = glm::length(p);
    // |cos| of 2.5 times the angle peaks every 72 degrees, which gives five tips; the cube narrows
    // them. After the factor 0.9 below, the outline runs between radius 0.405 in the notches and
    // 0.765 at the tips.
    const float edge = 0.45f + 0.4f * std::pow(std::abs(std::cos(angle * 2.5f)), 3.0f);
    if (r < edge * 0.9f) {
        return r < 0.3f ? glm::vec4(1, 0.97f, 0.6f, 1) : glm::vec4(1, 0.8f, 0.1f, 1);
    }
    return {0, 0, 0, 0};
}

}  // namespace

std::shared_ptr<engine::Sprite> RoundedSprite(int width, int height, float radius) {
    return engine::RoundedRectangleSprite("AdvertRounded", width, height, radius);
}

const std::vector<Creative>& Creatives() {
    // Built once, on the first call, which therefore bears the cost of painting all the pictures.
    // The list must not be empty, since the network picks an entry by taking a remainder by its
    // size.
    static const std::vector<Creative> creatives = [] {
        std::vector<Creative> list;
        // The values follow the order of Creative's fields: background, accent and ink are told
        // apart by position alone.
        list.push_back({"Sudsville",
                        "Wash the whole town clean!",
                        "PLAY NOW",
                        {0.2f, 0.72f, 0.98f, 1},
                        {1, 0.82f, 0.2f, 1},
                        {1, 1, 1, 1},
                        Paint("AdvertHouse", House)});
        list.push_back({"Fizzy Pop",
                        "The bubbliest soda in the world",
                        "GET A CAN",
                        {1, 0.86f, 0.25f, 1},
                        {0.95f, 0.18f, 0.32f, 1},
                        {0.35f, 0.1f, 0.15f, 1},
                        Paint("AdvertSoda", Soda)});
        list.push_back({"Rocket Runner",
                        "Dodge the asteroids. Beat your friends.",
                        "INSTALL",
                        {0.36f, 0.16f, 0.72f, 1},
                        {0.2f, 0.9f, 0.55f, 1},
                        {1, 1, 1, 1},
                        Paint("AdvertRocket", Rocket)});
        list.push_back({"Sunny Beans",
                        "Fresh coffee at your door by 8",
                        "ORDER",
                        {1, 0.55f, 0.3f, 1},
                        {0.35f, 0.2f, 0.1f, 1},
                        {1, 1, 1, 1},
                        Paint("AdvertCoffee", Coffee)});
        list.push_back({"Star Match",
                        "Three in a row, a thousand levels",
                        "PLAY FREE",
                        {0.1f, 0.62f, 0.55f, 1},
                        {1, 0.45f, 0.6f, 1},
                        {1, 1, 1, 1},
                        Paint("AdvertStar", Star)});
        return list;
    }();
    return creatives;
}

}  // namespace ads
