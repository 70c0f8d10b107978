#include "content/ui/district_opening.h"

#include "content/ui/ui_kit.h"
#include "engine/engine.h"
#include "engine/ui/animation_clip.h"
#include "engine/ui/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_template.h"
#include "game/ui/selection/district_opening.h"

namespace content {

namespace {

// A tall band of light, taller than any screen's canvas, lit again over narrower shares of its
// width so that it is brightest in its middle and soft at its edges.
constexpr glm::vec2 kOpeningSweepSize{260, 6000};
constexpr glm::vec4 kOpeningSweepLight{1, 1, 0.92f, 0.12f};
constexpr float kOpeningSweepCores[] = {0.65f, 0.3f};
// The banner across the middle of the screen, narrower than a phone's canvas, with two lines of
// room: the district on one and the news on the other.
constexpr glm::vec2 kBannerSize{860, 290};
constexpr float kBannerRim = 10;
constexpr float kBannerRadius = 56;
constexpr glm::vec2 kBannerTextInset{60, 40};
constexpr float kBannerFontSize = 100;
// Its beat, in seconds from the opening: it pops up as the light crosses, holds while the
// confetti falls and has faded before the overlay goes.
constexpr float kBannerIn = 0.15f;
constexpr float kBannerPopped = 0.5f;
constexpr float kBannerShown = 0.35f;
constexpr float kBannerHeld = 2.0f;
constexpr float kBannerGone = 2.4f;

engine::ui::AnimationClip BannerBeat() {
    using engine::ui::AnimationTrack;
    using engine::ui::Ease;
    using Property = AnimationTrack::Property;
    const glm::vec4 none(0, 0, 1, 1);
    const glm::vec4 full(1, 1, 1, 1);
    const glm::vec4 hidden(0), shown(1, 0, 0, 0);
    return {
        game::DistrictOpening::kBannerState,
        kBannerGone,
        false,
        {AnimationTrack{Property::Scale, {{kBannerIn, none}, {kBannerPopped, full, Ease::BackOut}}},
         AnimationTrack{Property::Alpha,
                        {{kBannerIn, hidden},
                         {kBannerShown, shown, Ease::QuadOut},
                         {kBannerHeld, shown},
                         {kBannerGone, hidden, Ease::QuadIn}}}}};
}

// The banner: a gold-rimmed panel with the gold words, none of it taking taps.
void BuildBanner(engine::ui::RectTransform* parent, game::DistrictOpening::Container& c) {
    namespace palette = ui::palette;
    engine::ui::RectTransform* banner =
        ui::Pinned("DistrictOpeningBanner", parent, {0.5f, 0.5f}, kBannerSize);
    ui::AddImage(banner, ui::RoundedSprite(kBannerSize, kBannerRadius), palette::kGold);
    engine::ui::RectTransform* fill = ui::Stretched("DistrictOpeningBannerFill", banner);
    fill->sizeDelta = {-2 * kBannerRim, -2 * kBannerRim};
    ui::AddImage(fill, ui::RoundedSprite(kBannerSize - 2 * kBannerRim, kBannerRadius - kBannerRim),
                 palette::kPanel);
    engine::ui::RectTransform* words = ui::Stretched("DistrictOpeningBannerText", banner);
    words->sizeDelta = -2.0f * kBannerTextInset;
    c.bannerText = ui::AddLabel(words, "DISTRICT 2\nIS OPEN!", kBannerFontSize, palette::kGold);
    banner->gameObject()->AddComponent<engine::ui::Animator>()->AddState(BannerBeat());
    c.banner = banner;
}

void BuildDistrictOpening(engine::GameObject& root) {
    namespace palette = ui::palette;
    root.name = "DistrictOpening";
    auto* rect = static_cast<engine::ui::RectTransform*>(root.transform());
    rect->Stretch();
    auto* opening = root.AddComponent<game::DistrictOpening>();
    game::DistrictOpening::Container& c = opening->container;

    engine::ui::RectTransform* sweep =
        ui::Pinned("DistrictOpeningSweep", rect, {0, 0.5f}, kOpeningSweepSize);
    sweep->pivot = {0.5f, 0.5f};
    ui::AddImage(sweep, nullptr, kOpeningSweepLight);
    for (const float share : kOpeningSweepCores) {
        ui::AddImage(ui::Pinned("DistrictOpeningSweepCore", sweep, {0.5f, 0.5f},
                                {kOpeningSweepSize.x * share, kOpeningSweepSize.y}),
                     nullptr, kOpeningSweepLight);
    }
    c.sweep = sweep;
    BuildBanner(rect, c);

    c.pieceSprite = ui::RoundedSprite(game::DistrictOpening::kPieceSize, 8);
    c.pieceColors = {{1, 0.25f, 0.35f, 1}, palette::kGold,   palette::kGreen,
                     palette::kBlue,       palette::kPurple, palette::kOrange};
}

}  // namespace

std::shared_ptr<engine::ObjectTemplate> DistrictOpeningTemplate() {
    return engine::Assets::MadeOnce<engine::ObjectTemplate>("Templates/DistrictOpening", [] {
        return std::make_shared<engine::ObjectTemplate>(
            engine::ui::MakeUiTemplate("DistrictOpening", BuildDistrictOpening));
    });
}

}  // namespace content
