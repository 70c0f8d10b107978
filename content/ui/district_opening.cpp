#include "content/ui/district_opening.h"

#include "content/ui/ui_kit.h"
#include "engine/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_template.h"
#include "game/ui/selection/district_opening.h"

namespace content {

namespace {

// A tall band of light, taller than any screen's canvas.
constexpr glm::vec2 kOpeningSweepSize{260, 6000};
constexpr glm::vec4 kOpeningSweepLight{1, 1, 0.92f, 0.3f};
constexpr glm::vec2 kOpeningPieceSize{24, 36};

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
    c.sweep = sweep;

    c.pieceSprite = ui::RoundedSprite(kOpeningPieceSize, 8);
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
