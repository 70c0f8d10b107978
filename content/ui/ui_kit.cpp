/*
 * Makes the sprites and the small building blocks from which the game's windows are put together.
 * Shapes are drawn in code, and all but the gradient are shared through weak pointers: a sprite
 * lives as long as something shows it and is drawn again when next asked for. The widget functions
 * build on each other, from Pinned and Stretched through AddImage and AddLabel up to
 * AddWindowPanel and AddButton. Panels and buttons size their sprites from the rect's fixed size,
 * so that size has to be set first.
 */
#include "content/ui/ui_kit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

#include <glm/glm.hpp>

#include "engine/engine.h"
#include "engine/render/shape_sprite.h"
#include "engine/render/sprite.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/localization/loc_base.h"

namespace content::ui {

namespace {

using engine::GameObject;
using engine::ui::RectTransform;

}  // namespace

// Draws at half the reference size, one texel for two units, and at least 2 by 2 texels. A 520 by
// 170 button with radius 140 becomes 260 by 85 texels; the radius halves to 70 and is then held to
// 42.5, half the shorter side, which gives fully round ends.
std::shared_ptr<engine::Sprite> RoundedSprite(glm::vec2 size, float radius) {
    const int width = std::max(2, static_cast<int>(std::lround(size.x / 2)));
    const int height = std::max(2, static_cast<int>(std::lround(size.y / 2)));
    const float r = std::min(radius / 2, std::min(width, height) / 2.0f);
    static std::map<std::tuple<int, int, int>, std::weak_ptr<engine::Sprite>> made;
    // The key holds the radius in quarter texels, after the limit above, so two large radii that
    // end up the same share one sprite: 42.5 is stored as 170.
    const auto key = std::make_tuple(width, height, static_cast<int>(std::lround(r * 4)));
    if (auto sprite = made[key].lock()) {
        return sprite;
    }
    auto sprite = engine::RoundedRectangleSprite("Rounded", width, height, r);
    made[key] = sprite;
    return sprite;
}

// Takes the rounded rectangle and thins its alpha along diagonal bands. It keeps a map of its own,
// so a plain sprite of the same size is never returned in its place.
std::shared_ptr<engine::Sprite> StripedSprite(glm::vec2 size, float radius) {
    constexpr int kStripePeriod = 14;  // texels, across the diagonal
    const int width = std::max(2, static_cast<int>(std::lround(size.x / 2)));
    const int height = std::max(2, static_cast<int>(std::lround(size.y / 2)));
    static std::map<std::tuple<int, int, int>, std::weak_ptr<engine::Sprite>> made;
    // Twice the radius is the halved radius in quarter texels, the same unit as in RoundedSprite.
    const auto key = std::make_tuple(width, height, static_cast<int>(std::lround(radius * 2)));
    if (auto sprite = made[key].lock()) {
        return sprite;
    }
    auto sprite = engine::RoundedRectangleSprite("Striped", width, height, radius / 2);
    sprite->solid = glm::vec4(0);  // the gaps between the stripes show through
    engine::Image& image = sprite->texture->mutableImage();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Sums x + y of 0 to 6 keep their alpha and 7 to 13 are thinned, then the pattern
            // repeats.
            if ((x + y) % kStripePeriod < kStripePeriod / 2) {
                continue;
            }
            uint8_t& alpha = image.rgba[(static_cast<size_t>(y) * width + x) * 4 + 3];
            // Multiplying, not setting, keeps the corners outside the shape at zero and the soft
            // edge soft.
            alpha = static_cast<uint8_t>(std::lround(alpha * kStripeGap));
        }
    }
    made[key] = sprite;
    return sprite;
}

std::shared_ptr<engine::Sprite> CircleSprite() {
    static std::weak_ptr<engine::Sprite> made;
    if (auto sprite = made.lock()) {
        return sprite;
    }
    // The function gives the distance to the outline, negative inside. A radius of 31 in a 64
    // texel square leaves one texel around the circle for the soft edge.
    auto sprite = engine::ShapeSprite(
        "Circle", 64, 64, [](float px, float py) { return std::hypot(px - 32, py - 32) - 31; });
    // The largest square inside: its corner texels' centres 21.5 texels from the middle on each
    // axis, 30.4 from it, within the 30.5 where the soft edge begins.
    engine::SetSolidTexels(*sprite, 10, 10, 53, 53);
    made = sprite;
    return sprite;
}

// Two texels wide and 128 high, and made anew on each call: a caller that needs the same gradient
// again should keep the sprite.
std::shared_ptr<engine::Sprite> GradientSprite(glm::vec4 top, glm::vec4 bottom) {
    constexpr int kHeight = 128;
    engine::Image image;
    image.width = 2;
    image.height = kHeight;
    image.rgba.resize(size_t{2} * kHeight * 4);
    for (int y = 0; y < kHeight; ++y) {
        // Sampled at the row's centre, so the first row is already 0.4% of the way to the bottom
        // colour and the last stops as far short of it.
        const glm::vec4 c = glm::mix(top, bottom, (y + 0.5f) / kHeight);  // row 0 at the top
        for (int x = 0; x < 2; ++x) {
            uint8_t* texel = &image.rgba[(static_cast<size_t>(y) * 2 + x) * 4];
            for (int k = 0; k < 4; ++k) {
                // Clamped first, because a component outside 0 to 1 would not fit the byte.
                texel[k] = static_cast<uint8_t>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255));
            }
        }
    }
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = "Gradient";
    sprite->pixelSize = {2, kHeight};
    sprite->texture = std::make_shared<engine::Texture>(std::move(image));
    return sprite;
}

std::shared_ptr<engine::Sprite> StarSprite() {
    static std::weak_ptr<engine::Sprite> made;
    if (auto sprite = made.lock()) {
        return sprite;
    }
    // Inside when the point is within the star's outline at its angle: the radius runs between
    // the outer and inner points linearly in angle.
    auto sprite = engine::ShapeSprite("Star", 64, 64, [](float px, float py) {
        const float dx = px - 32;
        // The star's centre is at (32, 34), and the swapped arguments of atan2 below make angle 0
        // point towards smaller py, where one of the points lies.
        const float dy = 34 - py;
        const float r = std::hypot(dx, dy);
        const float sector = 2 * 3.14159265f / 5;
        float angle = std::atan2(dx, dy);
        // Folds the angle into -36 to 36 degrees around the nearest point. fmod keeps the sign of
        // its input, so ten whole sectors are added first to make it positive: 100 degrees becomes
        // 856, leaves 64 and ends as 28.
        angle = std::fmod(angle + sector * 10 + sector / 2, sector) - sector / 2;
        const float t = std::abs(angle) / (sector / 2);
        // The radius is 30 at a point and 13 in a notch; 28 degrees off a point gives t = 0.78 and
        // a radius of about 16.8.
        const float edge = 30 * (1 - t) + 13 * t;
        // The gap along the radius is at least as long as the true distance to the slanted edge.
        // The factor shortens it and leaves the sign, and so the outline, as it is.
        return (r - edge) * 0.8f;
    });
    made = sprite;
    return sprite;
}

std::shared_ptr<engine::Sprite> AdvertSprite() {
    static std::weak_ptr<engine::Sprite> made;
    if (auto sprite = made.lock()) {
        return sprite;
    }
    // A rounded screen with a play triangle cut out of it.
    auto sprite = engine::ShapeSprite("Advert", 64, 48, [](float px, float py) {
        const float r = 10;
        // dx and dy are how far the point lies outside the rectangle set in by 10 on each side,
        // and zero within it. At (0, 24) that is 10, less r is 0: on the edge.
        const float dx = std::max({r - px, px - (64 - r), 0.0f});
        const float dy = std::max({r - py, py - (48 - r), 0.0f});
        const float screen = std::hypot(dx, dy) - r;
        // Triangle pointing right, centred at (34, 24).
        const float tx = px - 34;
        const float ty = std::abs(py - 24);
        // The left side is at px 24, where the triangle reaches from py 12 to 36, and the tip is
        // at (48, 24).
        const float triangle = std::max(-tx - 10, tx * 0.5f + ty - 7);
        // Negating the triangle turns its inside into outside, and the larger value wins. At (34,
        // 24) the screen gives -10 and the triangle -7, so the result is 7: a hole.
        return std::max(screen, -triangle);
    });
    made = sprite;
    return sprite;
}

RectTransform* Pinned(const std::string& name, engine::Transform* parent, glm::vec2 anchor,
                      glm::vec2 size, glm::vec2 position) {
    // CreateWith gives the object a RectTransform from the start, which is what makes the cast
    // below valid.
    GameObject* object = GameObject::CreateWith<RectTransform>(name, parent);
    auto* rect = static_cast<RectTransform*>(object->transform());
    rect->Pin(anchor, size, position);
    return rect;
}

RectTransform* Stretched(const std::string& name, engine::Transform* parent) {
    GameObject* object = GameObject::CreateWith<RectTransform>(name, parent);
    auto* rect = static_cast<RectTransform*>(object->transform());
    rect->Stretch();
    return rect;
}

engine::ui::Image* AddImage(RectTransform* rect, std::shared_ptr<engine::Sprite> sprite,
                            glm::vec4 color, bool takesTaps) {
    auto* image = rect->gameObject()->AddComponent<engine::ui::Image>();
    image->sprite = std::move(sprite);
    image->color = color;
    image->raycastTarget = takesTaps;
    return image;
}

// Reads the size from sizeDelta, which is the full size only for a pinned rect; on a stretched one
// it is the difference from the parent.
engine::ui::Image* AddPanel(RectTransform* rect, glm::vec4 color, float radius) {
    return AddImage(rect, RoundedSprite(rect->sizeDelta, radius), color, true);
}

// Lays a smaller fill over a rim-coloured panel, so the rim is what shows around it. Call it
// before adding the window's contents, which have to come after the fill to be drawn over it.
engine::ui::Image* AddWindowPanel(RectTransform* rect, float radius) {
    constexpr float kRim = 8;
    engine::ui::Image* rim = AddPanel(rect, palette::kPanelRim, radius);
    RectTransform* fill = Stretched(rect->gameObject()->name + "Fill", rect);
    fill->sizeDelta = {-2 * kRim, -2 * kRim};
    // The fill's own sizeDelta is now -16, so its sprite is sized from the outer rect: 860 by 720
    // gives 844 by 704. Taking the rim's width off the radius keeps both curves around the same
    // centre.
    AddImage(fill, RoundedSprite(rect->sizeDelta - 2 * kRim, radius - kRim), palette::kPanel, true);
    return rim;
}

engine::ui::Animator* AddBackdrop(RectTransform* rect) {
    // No sprite: the image is a plain rectangle in the shade colour, and it takes taps so that
    // they don't reach what lies below.
    AddImage(rect, nullptr, palette::kShade, true);
    auto* animator = rect->gameObject()->AddComponent<engine::ui::Animator>();
    animator->posesChildrenOnly = true;
    return animator;
}

engine::ui::Text* AddLabel(RectTransform* rect, const std::string& text, float fontSize,
                           glm::vec4 color) {
    auto* label = rect->gameObject()->AddComponent<engine::ui::Text>();
    label->SetText(text);
    label->fontSize = fontSize;
    label->color = color;
    label->outlineColor = palette::kOutline;
    label->shrinkToFit = true;
    return label;
}

// A null label passes through untouched, and the label is returned so that a call can wrap Label
// directly.
engine::ui::Text* Keyed(engine::ui::Text* label, const std::string& key) {
    if (label) {
        label->gameObject()->AddComponent<game::LocLabel>(key);
    }
    return label;
}

engine::ui::Text* Label(const std::string& name, engine::Transform* parent, glm::vec2 anchor,
                        glm::vec2 size, glm::vec2 position, const std::string& text, float fontSize,
                        glm::vec4 color) {
    return AddLabel(Pinned(name, parent, anchor, size, position), text, fontSize, color);
}

MadeButton AddButton(const std::string& name, engine::Transform* parent, glm::vec2 anchor,
                     glm::vec2 size, glm::vec2 position, const std::string& caption,
                     glm::vec4 color, float fontSize) {
    MadeButton made;
    RectTransform* rect = Pinned(name, parent, anchor, size, position);
    // Half the height is enough for round ends, and RoundedSprite limits the radius to that, so
    // the 140 only counts for buttons taller than 280.
    made.body = AddImage(rect, RoundedSprite(size, std::min(size.y, 140.0f)), color, true);
    made.button = rect->gameObject()->AddComponent<engine::ui::Button>();
    made.button->targetGraphic = made.body;
    if (!caption.empty()) {
        // The caption's box is 12 units in from each side and 4 from the top and bottom, and a
        // long translation shrinks to fit it. An empty caption adds no label at all.
        RectTransform* captionRect =
            Pinned(name + "Caption", rect, {0.5f, 0.5f}, size - glm::vec2(24, 8));
        made.caption = AddLabel(captionRect, caption, fontSize);
    }
    return made;
}

}  // namespace content::ui
