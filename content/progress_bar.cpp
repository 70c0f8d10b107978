#include "content/progress_bar.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/hud_layout.h"
#include "content/ui/ui_kit.h"
#include "engine/core/screen.h"
#include "engine/engine.h"
#include "engine/render/shape_sprite.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/app/accessibility.h"
#include "game/gameplay/progress_bar_root.h"

namespace content {

namespace {

using engine::GameObject;
using engine::ui::RectTransform;

// Sizes in reference units of the 1080 x 1920 canvas.
constexpr glm::vec2 kPanelSize{880, 150};
constexpr float kPanelTop = -320;  // below the money display
constexpr glm::vec2 kNumberSize{150, 150};
constexpr glm::vec2 kTrackSize{560, 58};
constexpr float kFillInset = 8;

constexpr glm::vec4 kPanelColor{0.08f, 0.20f, 0.38f, 0.62f};
constexpr glm::vec4 kTrackColor{0.02f, 0.08f, 0.18f, 0.55f};
constexpr glm::vec4 kFillColor{0.36f, 0.86f, 1.0f, 1};
constexpr glm::vec4 kGlossColor{1, 1, 1, 0.28f};
constexpr glm::vec4 kNumberColor{1, 1, 1, 1};
constexpr glm::vec4 kOutlineColor{0.04f, 0.10f, 0.22f, 1};
// The two numbers stand on round badges: the previous building's dim, the current one's bright.
constexpr glm::vec2 kBadgeSize{124, 124};
constexpr glm::vec4 kPreviousBadge{0.20f, 0.32f, 0.50f, 0.95f};
constexpr glm::vec4 kCurrentBadge{0.16f, 0.58f, 0.96f, 1};
// The track's two halves: foam on the left, water on the right, with a mark between them; the
// fill is foam-white while the foam goes on and water-blue once it is rinsed.
constexpr glm::vec4 kFoamHalf{1, 1, 1, 0.16f};
constexpr glm::vec4 kWaterHalf{0.36f, 0.86f, 1.0f, 0.20f};
constexpr glm::vec4 kMidMark{1, 1, 1, 0.9f};
constexpr glm::vec4 kFoamFill{0.93f, 0.97f, 1.0f, 1};
// The colour-safe look: the two halves and the two fills differ in brightness (more than 3:1
// for every kind of colour vision, over any backdrop) and the water's are striped.
constexpr glm::vec4 kSafeFoamHalf{1, 1, 1, 0.55f};
constexpr glm::vec4 kSafeWaterHalf{0.05f, 0.30f, 0.80f, 0.35f};
constexpr glm::vec4 kSafeFoamFill{0.96f, 0.98f, 1.0f, 1};
constexpr glm::vec4 kSafeWaterFill{0.05f, 0.30f, 0.80f, 1};

// A white rectangle with round corners, `size` texels big (the aspect of where it is shown, at
// half the reference size), with a one-texel soft edge; images tint it with their colour.
std::shared_ptr<engine::Sprite> RoundedSprite(const std::string& name, glm::vec2 referenceSize,
                                              float referenceRadius) {
    const int width = std::max(2, static_cast<int>(std::lround(referenceSize.x / 2)));
    const int height = std::max(2, static_cast<int>(std::lround(referenceSize.y / 2)));
    return engine::RoundedRectangleSprite(name, width, height, referenceRadius / 2);
}

RectTransform* Pinned(const char* name, engine::Transform* parent, glm::vec2 anchor, glm::vec2 size,
                      glm::vec2 position = glm::vec2(0)) {
    GameObject* object = GameObject::CreateWith<RectTransform>(name, parent);
    auto* rect = static_cast<RectTransform*>(object->transform());
    rect->Pin(anchor, size, position);
    return rect;
}

engine::ui::Image* AddImage(RectTransform* rect, std::shared_ptr<engine::Sprite> sprite,
                            glm::vec4 color) {
    auto* image = rect->gameObject()->AddComponent<engine::ui::Image>();
    image->sprite = std::move(sprite);
    image->color = color;
    image->raycastTarget = false;  // the bar never stands in the way of the spray
    return image;
}

void AddBadge(const char* name, engine::Transform* panel, glm::vec2 anchor, glm::vec4 color) {
    const glm::vec2 offset((anchor.x - 0.5f) * -2 * (kNumberSize.x - kBadgeSize.x) / 2, 0);
    AddImage(Pinned(name, panel, anchor, kBadgeSize, offset),
             RoundedSprite("ProgressBarBadge", kBadgeSize, kBadgeSize.y), color);
}

engine::ui::Text* AddNumber(const char* name, engine::Transform* panel, glm::vec2 anchor) {
    auto* label =
        Pinned(name, panel, anchor, kNumberSize)->gameObject()->AddComponent<engine::ui::Text>();
    label->SetText("-");
    label->fontSize = 84;
    label->color = kNumberColor;
    label->outlineColor = kOutlineColor;
    return label;
}

// Tints the fill by the phase it shows: foam up to the middle, water past it; with the
// colour-safe bar, in the safe colours, the water's striped.
class BarLooks : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> fill, foamHalf, waterHalf;
    std::shared_ptr<engine::Sprite> plainFill, stripedFill, plainHalf, stripedHalf;

protected:
    void Awake() override {
        subscription_ = game::Accessibility::Subscribe({this, &BarLooks::OnOptionsChanged});
    }
    void Start() override { OnOptionsChanged(); }
    void Update() override {
        if (!fill) {
            return;
        }
        const bool water = fill->fillAmount > 0.5f;
        if (safe_) {
            fill->color = water ? kSafeWaterFill : kSafeFoamFill;
            fill->sprite = water ? stripedFill : plainFill;
        } else {
            fill->color = water ? kFillColor : kFoamFill;
            fill->sprite = plainFill;
        }
    }

private:
    void OnOptionsChanged() {
        safe_ = game::Accessibility::Current().colorSafeBar;
        if (foamHalf) {
            foamHalf->color = safe_ ? kSafeFoamHalf : kFoamHalf;
        }
        if (waterHalf) {
            waterHalf->color = safe_ ? kSafeWaterHalf : kWaterHalf;
            waterHalf->sprite = safe_ ? stripedHalf : plainHalf;
        }
        Update();
    }

    bool safe_ = false;
    engine::Subscription subscription_;
};

// Keeps the bar where the screen's shape wants it (HudFor), following window size changes.
class BarPlacement : public engine::Behaviour {
protected:
    void Update() override { Place(); }
    void Start() override { Place(); }

private:
    void Place() {
        const glm::vec2 screen(engine::Screen::width(), engine::Screen::height());
        if (screen == placedFor_) {
            return;
        }
        placedFor_ = screen;
        const HudLayout layout = HudFor(screen);
        auto* rect = static_cast<RectTransform*>(transform());
        rect->anchoredPosition = {0, layout.barTop};
        rect->SetLocalScale(glm::vec3(layout.barScale, layout.barScale, 1));
    }
    glm::vec2 placedFor_{-1};
};

}  // namespace

game::ProgressBarRoot* BuildProgressBar(engine::ui::RectTransform* canvasRoot) {
    RectTransform* panel = Pinned("ProgressBar", canvasRoot, {0.5f, 1}, kPanelSize, {0, kPanelTop});
    AddImage(panel, RoundedSprite("ProgressBarPanel", kPanelSize, kPanelSize.y), kPanelColor);

    game::ProgressBarRoot::Container container;
    AddBadge("LeftBadge", panel, {0, 0.5f}, kPreviousBadge);
    AddBadge("RightBadge", panel, {1, 0.5f}, kCurrentBadge);
    container.leftNumberTXT = AddNumber("LeftNumber", panel, {0, 0.5f});
    container.rightNumberTXT = AddNumber("RightNumber", panel, {1, 0.5f});

    RectTransform* track = Pinned("Track", panel, {0.5f, 0.5f}, kTrackSize);
    AddImage(track, RoundedSprite("ProgressBarTrack", kTrackSize, kTrackSize.y), kTrackColor);

    const glm::vec2 fillSize = kTrackSize - glm::vec2(2 * kFillInset);
    const glm::vec2 halfSize{fillSize.x / 2, fillSize.y};
    BarLooks* looks = panel->gameObject()->AddComponent<BarLooks>();
    looks->plainHalf = RoundedSprite("ProgressBarHalf", halfSize, halfSize.y);
    looks->stripedHalf = ui::StripedSprite(halfSize, halfSize.y);
    looks->plainFill = RoundedSprite("ProgressBarFill", fillSize, fillSize.y);
    looks->stripedFill = ui::StripedSprite(fillSize, fillSize.y);
    looks->foamHalf =
        AddImage(Pinned("FoamHalf", track, {0.5f, 0.5f}, halfSize, {-halfSize.x / 2, 0}),
                 looks->plainHalf, kFoamHalf);
    looks->waterHalf =
        AddImage(Pinned("WaterHalf", track, {0.5f, 0.5f}, halfSize, {halfSize.x / 2, 0}),
                 looks->plainHalf, kWaterHalf);
    RectTransform* fillRect = Pinned("Fill", track, {0.5f, 0.5f}, fillSize);
    auto* fill = AddImage(fillRect, looks->plainFill, kFillColor);
    looks->fill = fill;
    fill->type = engine::ui::Image::Type::Filled;
    fill->fillAmount = 0;
    container.progressBarBody = fill;

    // A soft highlight along the top of the track reads as a glossy tube.
    const glm::vec2 glossSize{fillSize.x - fillSize.y, fillSize.y * 0.28f};
    RectTransform* gloss =
        Pinned("Gloss", track, {0.5f, 1}, glossSize, {0, -kFillInset - fillSize.y * 0.12f});
    AddImage(gloss, RoundedSprite("ProgressBarGloss", glossSize, glossSize.y), kGlossColor);
    // The middle, where the foam is done and the rinse begins.
    const glm::vec2 markSize{8, kTrackSize.y + 18};
    AddImage(Pinned("MidMark", track, {0.5f, 0.5f}, markSize),
             RoundedSprite("ProgressBarMark", markSize, markSize.x), kMidMark);

    panel->gameObject()->AddComponent<BarPlacement>();
    auto* bar = panel->gameObject()->AddComponent<game::ProgressBarRoot>();
    bar->container = container;
    return bar;
}

}  // namespace content
