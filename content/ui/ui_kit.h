#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {
class GameObject;
struct Sprite;
class Transform;
}  // namespace engine

namespace engine::ui {
class Animator;
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

// The look shared by the game's screens and dialogs: rounded panels, bold white text with a dark
// outline, large rounded buttons. Sizes are in reference units of the 1080 x 1920 canvas.
namespace content::ui {

namespace palette {
inline constexpr glm::vec4 kPanel{0.08f, 0.20f, 0.38f, 1};
inline constexpr glm::vec4 kPanelLight{0.16f, 0.36f, 0.60f, 1};
inline constexpr glm::vec4 kPanelRim{0.45f, 0.68f, 0.95f, 1};
// The backdrop that dims what lies behind a window.
inline constexpr glm::vec4 kShade{0.02f, 0.05f, 0.12f, 0.55f};
inline constexpr glm::vec4 kText{1, 1, 1, 1};
inline constexpr glm::vec4 kOutline{0.04f, 0.10f, 0.22f, 1};
inline constexpr glm::vec4 kGreen{0.30f, 0.78f, 0.30f, 1};
inline constexpr glm::vec4 kOrange{1.0f, 0.62f, 0.16f, 1};
inline constexpr glm::vec4 kPurple{0.62f, 0.36f, 0.92f, 1};
inline constexpr glm::vec4 kBlue{0.22f, 0.58f, 0.96f, 1};
inline constexpr glm::vec4 kGrey{0.50f, 0.56f, 0.64f, 1};
inline constexpr glm::vec4 kGold{1.0f, 0.84f, 0.20f, 1};
inline constexpr glm::vec4 kRed{0.90f, 0.26f, 0.22f, 1};
// Money won and money lost, bright enough to read on a dark panel.
inline constexpr glm::vec4 kGain{0.42f, 0.92f, 0.36f, 1};
inline constexpr glm::vec4 kLoss{1.0f, 0.36f, 0.30f, 1};
}  // namespace palette

// A white rounded rectangle with a soft one-texel edge, for `size` at half resolution; made once
// per size and radius and shared.
std::shared_ptr<engine::Sprite> RoundedSprite(glm::vec2 size, float radius);
// The same with diagonal stripes: every other stripe keeps only kStripeGap of the alpha, so that
// what it shows differs in pattern, not only in colour (the colour-safe looks). Made once per
// size and radius and shared.
inline constexpr float kStripeGap = 0.55f;
std::shared_ptr<engine::Sprite> StripedSprite(glm::vec2 size, float radius);
// A white disc.
std::shared_ptr<engine::Sprite> CircleSprite();
// A vertical gradient from `top` to `bottom`, for full-screen backdrops.
std::shared_ptr<engine::Sprite> GradientSprite(glm::vec4 top, glm::vec4 bottom);
// A white five-pointed star.
std::shared_ptr<engine::Sprite> StarSprite();
// A white "play" triangle in a circle's place: the advert marker.
std::shared_ptr<engine::Sprite> AdvertSprite();

// A rectangle pinned at `anchor` of its parent (its pivot there too).
engine::ui::RectTransform* Pinned(const std::string& name, engine::Transform* parent,
                                  glm::vec2 anchor, glm::vec2 size,
                                  glm::vec2 position = glm::vec2(0));
// A rectangle that fills its parent.
engine::ui::RectTransform* Stretched(const std::string& name, engine::Transform* parent);

engine::ui::Image* AddImage(engine::ui::RectTransform* rect, std::shared_ptr<engine::Sprite> sprite,
                            glm::vec4 color, bool takesTaps = false);
// A rounded panel image on `rect`, sized for its rectangle.
engine::ui::Image* AddPanel(engine::ui::RectTransform* rect, glm::vec4 color, float radius = 48);

// A window's panel on `rect`: the panel's blue on a lighter rim, so that it stands out from the
// dimmed screen behind it. The rim is `rect`'s own image; the fill is its first child.
engine::ui::Image* AddWindowPanel(engine::ui::RectTransform* rect, float radius = 64);

// A window's root over the whole screen: a backdrop that dims what lies behind and takes every tap
// outside the window, and the window's animator. The animator's states move and scale the window
// on it (its children) and fade the backdrop, which itself stays over the whole screen.
engine::ui::Animator* AddBackdrop(engine::ui::RectTransform* rect);

// A bold white label with a dark outline filling `rect`; a text too long for it is drawn smaller.
engine::ui::Text* AddLabel(engine::ui::RectTransform* rect, const std::string& text, float fontSize,
                           glm::vec4 color = palette::kText);
engine::ui::Text* Label(const std::string& name, engine::Transform* parent, glm::vec2 anchor,
                        glm::vec2 size, glm::vec2 position, const std::string& text, float fontSize,
                        glm::vec4 color = palette::kText);

// Shows the localised text of `key` on `label` from now on, in every language (the label's own
// text stays if the table cannot be read). Returns `label`.
engine::ui::Text* Keyed(engine::ui::Text* label, const std::string& key);

// A rounded button called `name` with a caption; its body image is the button's own graphic.
struct MadeButton {
    engine::ui::Button* button = nullptr;
    engine::ui::Image* body = nullptr;
    engine::ui::Text* caption = nullptr;
};
MadeButton AddButton(const std::string& name, engine::Transform* parent, glm::vec2 anchor,
                     glm::vec2 size, glm::vec2 position, const std::string& caption,
                     glm::vec4 color, float fontSize = 64);

}  // namespace content::ui
