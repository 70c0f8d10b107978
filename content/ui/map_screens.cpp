#include "content/ui/map_screens.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/hud_layout.h"
#include "content/ui/district_opening.h"
#include "content/ui/ui_kit.h"
#include "engine/core/screen.h"
#include "engine/engine.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_template.h"
#include "game/ui/left_handed_mirror.h"
#include "game/ui/selection/buildings_selector.h"
#include "game/ui/selection/selection_element.h"
#include "game/ui/selection/selector_panel.h"

namespace content {

namespace {

using engine::ui::RectTransform;
namespace palette = ui::palette;

// The six entries in two rows of three: it fits a landscape canvas (1080 reference units tall)
// with the title above and the buttons below, and a 9:21 phone's width.
constexpr glm::vec2 kEntrySize{290, 310};
// The advert entry's background in the colour-safe looks: bright gold, striped, against the
// others' dark blue (over 3:1 in brightness for every kind of colour vision).
constexpr glm::vec4 kSafeAdvertEntry{1.0f, 0.80f, 0.25f, 1};
constexpr glm::vec2 kEntrySpacing{15, 15};
constexpr glm::vec2 kMapPanelSize{3 * 290 + 2 * 15, 2 * 310 + 15};
// Pinned below the screen's middle, so that on tall phones the entries sit lower, under the
// thumb; a landscape window (1080 units tall) has them 30 units below its middle.
constexpr glm::vec2 kAnchor{0.5f, 0.38f};
constexpr float kPanelY = 0.12f * 1080 - 30;
constexpr float kButtonRowY = kPanelY - kMapPanelSize.y / 2 - 100;
constexpr float kTitleY = kPanelY + kMapPanelSize.y / 2 + 70;
constexpr float kButtonHeight = 150;

// A screen taller than this (reference units) is a phone held upright: the map's title, entries
// and buttons spread over its height, the entries in three rows of two, larger.
constexpr float kTallCanvas = 1500;
constexpr float kHudBottom = 440;   // below the money and the rating button, from the top
constexpr float kButtonsLift = 40;  // the buttons' row above the banner's strip
constexpr float kTitleGap = 40;     // between the title and the entries
constexpr float kMaxEntryScale = 1.4f;
constexpr float kSideRoom = 1040;  // the entries' width at most

// Lays the map out for the screen's shape each frame, before the UI's layout: as designed on a
// landscape or squat screen, spread over the height of a tall one.
class MapScreenLayout : public engine::Behaviour {
public:
    RectTransform* title = nullptr;
    RectTransform* storage = nullptr;
    std::vector<RectTransform*> buttons;

protected:
    void Start() override {
        if (!title || !storage) {
            return;
        }
        titleRest_ = title->anchoredPosition;
        for (RectTransform* button : buttons) {
            buttonRest_.push_back(button->anchoredPosition);
        }
        LateUpdate();
    }
    void LateUpdate() override {
        if (!title || !storage || buttonRest_.size() != buttons.size()) {
            return;
        }
        const glm::vec2 screen(engine::Screen::width(), engine::Screen::height());
        const float canvas = screen.y / CanvasScale(screen);
        const bool tall = canvas > kTallCanvas;
        const int columns = tall ? 2 : 3;
        const auto across = static_cast<float>(columns);
        const auto down = 6.0f / across;  // rows
        const glm::vec2 grid{across * kEntrySize.x + (across - 1) * kEntrySpacing.x,
                             down * kEntrySize.y + (down - 1) * kEntrySpacing.y};
        for (auto* group :
             storage->gameObject()->GetComponentsInChildren<engine::ui::GridLayoutGroup>()) {
            group->constraintCount = columns;
        }
        storage->sizeDelta = grid;
        if (!tall) {
            title->anchoredPosition = titleRest_;
            storage->anchoredPosition = {0, kPanelY};
            storage->SetLocalScale({1, 1, 1});
            for (size_t i = 0; i < buttons.size(); ++i) {
                buttons[i]->anchoredPosition = buttonRest_[i];
            }
            return;
        }
        // Heights from the screen's bottom; the body they hang from stands at kAnchor.
        const float body = kAnchor.y * canvas;
        const float buttonsMiddle = kBannerStrip + kButtonsLift + kButtonHeight / 2;
        const float low = buttonsMiddle + kButtonHeight / 2 + kButtonsLift;
        const float high = canvas - kHudBottom;
        const float titleHeight = title->sizeDelta.y;
        const float scale = std::clamp(
            std::min((high - low - titleHeight - kTitleGap) / grid.y, kSideRoom / grid.x), 0.5f,
            kMaxEntryScale);
        const float group = titleHeight + kTitleGap + grid.y * scale;
        const float groupTop = high - (high - low - group) / 2;
        title->anchoredPosition = {0, groupTop - titleHeight / 2 - body};
        storage->anchoredPosition = {0, groupTop - group + grid.y * scale / 2 - body};
        storage->SetLocalScale({scale, scale, 1});
        for (size_t i = 0; i < buttons.size(); ++i) {
            buttons[i]->anchoredPosition = {buttonRest_[i].x, buttonsMiddle - body};
        }
    }

private:
    glm::vec2 titleRest_{0};
    std::vector<glm::vec2> buttonRest_;
};
// Wide enough for the longest word of each (BEWERTEN, VERKAUFT) at seven tenths of its size
// and more; the rating button as wide as the timed cash above it.
constexpr glm::vec2 kRateButton{300, 116};
constexpr glm::vec2 kSoldBadge{230, 64};

void BuildEntry(engine::GameObject& root) {
    root.name = "MapBuilding";
    auto* rect = static_cast<RectTransform*>(root.transform());
    rect->sizeDelta = kEntrySize;
    auto* element = root.AddComponent<game::SelectionElement>();
    game::SelectionElement::Container& c = element->container;
    c.normalOfferColor = palette::kPanelLight;
    c.addOfferColor = palette::kPurple;
    c.normalBuildingSpriteColor = {1, 1, 1, 1};
    c.darkBuildingSpriteColoraddOfferColor = {0.22f, 0.24f, 0.30f, 1};
    c.profitGainColor = palette::kGain;
    c.profitLossColor = palette::kLoss;
    c.rootPanel = ui::AddImage(rect, ui::RoundedSprite(kEntrySize, 44), c.normalOfferColor, true);
    element->safeLooks = {kSafeAdvertEntry, ui::StripedSprite(kEntrySize, 44), c.rootPanel->sprite};
    root.AddComponent<engine::ui::Button>()->onClick.AddListener(
        {element, &game::SelectionElement::OnTap});

    RectTransform* icon = ui::Pinned("MapBuildingIcon", rect, {0.5f, 1}, {250, 200}, {0, -12});
    c.icon = ui::AddImage(icon, nullptr, c.normalBuildingSpriteColor);

    RectTransform* sold = ui::Pinned("MapBuildingSold", rect, {0.5f, 1}, kSoldBadge, {0, -80});
    c.soldPanel = ui::AddImage(sold, ui::RoundedSprite(kSoldBadge, 32), palette::kRed);
    ui::Keyed(ui::AddLabel(ui::Stretched("MapBuildingSoldLabel", sold), "SOLD", 48), "Sold");

    const glm::vec2 strip{262, 82};
    RectTransform* profit = ui::Pinned("MapBuildingProfit", rect, {0.5f, 0}, strip, {0, 12});
    c.profitPanel = ui::AddImage(profit, ui::RoundedSprite(strip, 40), palette::kShade);
    c.profitText =
        ui::AddLabel(ui::Stretched("MapBuildingProfitText", profit), "0", 60, c.profitGainColor);

    RectTransform* price = ui::Pinned("MapBuildingPrice", rect, {0.5f, 0}, strip, {0, 12});
    c.PricePanel = ui::AddImage(price, ui::RoundedSprite(strip, 40), palette::kShade);
    c.priceToBuyTXT = ui::AddLabel(ui::Stretched("MapBuildingPriceText", price), "0", 60);
    // The advert marker sits on the picture's corner.
    RectTransform* ad = ui::Pinned("MapBuildingAdIcon", rect, {1, 1}, {92, 70}, {-14, -20});
    c.AdIcon = ui::AddImage(ad, ui::AdvertSprite(), palette::kText);
}

void BuildPanel(engine::GameObject& root) {
    root.name = "SelectorPanel";
    auto* rect = static_cast<RectTransform*>(root.transform());
    rect->Stretch();
    root.AddComponent<engine::ui::Animator>();
    auto* panel = root.AddComponent<game::SelectorPanel>();
    panel->selectionElement = SelectionElementTemplate();
    auto* grid = root.AddComponent<engine::ui::GridLayoutGroup>();
    grid->cellSize = kEntrySize;
    grid->spacing = kEntrySpacing;
    grid->constraint = engine::ui::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    grid->childAlignment = engine::TextAlignment::MiddleCenter;
}

void BuildMap(engine::GameObject& root) {
    root.name = "BuildingsSelector";
    auto* rect = static_cast<RectTransform*>(root.transform());
    rect->Stretch();
    // The map is a screen of its own: a backdrop from sky to meadow hides the empty platform and
    // the cleaning's bar, and keeps taps from the scene behind.
    ui::AddImage(rect, ui::GradientSprite({0.36f, 0.62f, 0.92f, 1}, {0.38f, 0.68f, 0.42f, 1}),
                 {1, 1, 1, 1}, true);
    auto* map = root.AddComponent<game::BuildingsSelector>();
    game::BuildingsSelector::Container& c = map->container;
    map->selectorPanelTemplate = SelectorPanelTemplate();
    map->openingTemplate = DistrictOpeningTemplate();

    // The money, at the top right below the options button.
    RectTransform* money = ui::Pinned("MapMoney", rect, {1, 1}, {400, 116}, {-30, -210});
    money->gameObject()->AddComponent<game::LeftHandedMirror>();
    ui::AddPanel(money, palette::kPanel, 58);
    money->gameObject()->AddComponent<engine::ui::Animator>();
    RectTransform* coin = ui::Pinned("MapMoneyCoin", money, {0, 0.5f}, {84, 84}, {18, 0});
    ui::AddImage(coin, ui::CircleSprite(), palette::kGold);
    ui::AddLabel(ui::Stretched("MapMoneyCoinMark", coin), "$", 60, palette::kOutline)
        ->outlineColor = {0, 0, 0, 0};
    c.moneyRoot = money;
    c.moneyText = ui::Label("MapMoneyText", money, {1, 0.5f}, {290, 100}, {-12, 0}, "0", 76);

    // The rating button, at the top left below the timed cash and its countdown.
    ui::MadeButton rate = ui::AddButton("MapRateButton", rect, {0, 1}, kRateButton, {30, -300},
                                        "RATE", palette::kOrange, 60);
    ui::Keyed(rate.caption, "Rate");
    rate.button->onClick.AddListener({map, &game::BuildingsSelector::OnShowRateUsButtonPressed});
    c.showRateUsButton = rate.button;
    rate.button->gameObject()->AddComponent<game::LeftHandedMirror>();

    // The district's title, panel and buttons around one point of the screen.
    RectTransform* body = ui::Pinned("MapBody", rect, kAnchor, {0, 0});

    // The district's number above its panel.
    RectTransform* title = ui::Pinned("MapDistrict", body, {0.5f, 0.5f}, {700, 110}, {0, kTitleY});
    ui::AddPanel(title, palette::kPanel, 55);
    c.districtNumTXT = ui::AddLabel(ui::Stretched("MapDistrictText", title), "DISTRICT 1", 76);

    RectTransform* storage =
        ui::Pinned("MapPanels", body, {0.5f, 0.5f}, kMapPanelSize, {0, kPanelY});
    c.storageTransform = storage;

    // Paging on both sides of the open-district button, under the panel.
    ui::MadeButton prev = ui::AddButton("MapPrevButton", body, {0.5f, 0.5f}, {170, kButtonHeight},
                                        {-360, kButtonRowY}, "<", palette::kBlue, 96);
    prev.button->onClick.AddListener({map, &game::BuildingsSelector::OnPreviousDistrict});
    c.prevButton = prev.button;
    ui::MadeButton next = ui::AddButton("MapNextButton", body, {0.5f, 0.5f}, {170, kButtonHeight},
                                        {360, kButtonRowY}, ">", palette::kBlue, 96);
    next.button->onClick.AddListener({map, &game::BuildingsSelector::OnNextDistrict});
    c.nextButton = next.button;

    ui::MadeButton open =
        ui::AddButton("MapOpenDistrictButton", body, {0.5f, 0.5f}, {500, kButtonHeight},
                      {0, kButtonRowY}, "", palette::kGreen);
    open.button->onClick.AddListener({map, &game::BuildingsSelector::BuyDistrict});
    c.nextDistrictButton = open.button;
    c.nextDistrictButtonBodySprite = open.body;
    c.normalColor = palette::kGreen;
    c.adColor = palette::kPurple;
    RectTransform* openRect = static_cast<RectTransform*>(open.button->gameObject()->transform());
    ui::Keyed(ui::Label("MapOpenDistrictCaption", openRect, {0.5f, 1}, {360, 64}, {40, -14},
                        "OPEN DISTRICT", 46),
              "OpenDistrict");
    c.nextDistrictPrice = ui::Label("MapOpenDistrictPrice", openRect, {0.5f, 0}, {360, 70},
                                    {40, 12}, "0", 64, palette::kGold);
    RectTransform* ad = ui::Pinned("MapOpenDistrictAdIcon", openRect, {0, 0.5f}, {88, 66}, {28, 0});
    c.nextDistrictButtonAdIconSprite = ui::AddImage(ad, ui::AdvertSprite(), palette::kText);

    auto* layout = root.AddComponent<MapScreenLayout>();
    layout->title = title;
    layout->storage = storage;
    for (const ui::MadeButton* made : {&prev, &next, &open}) {
        layout->buttons.push_back(static_cast<RectTransform*>(made->button->transform()));
    }
}

}  // namespace

std::shared_ptr<engine::ObjectTemplate> SelectionElementTemplate() {
    return engine::Assets::MadeOnce<engine::ObjectTemplate>("Templates/MapBuilding", [] {
        return std::make_shared<engine::ObjectTemplate>(
            engine::ui::MakeUiTemplate("MapBuilding", BuildEntry));
    });
}

std::shared_ptr<engine::ObjectTemplate> SelectorPanelTemplate() {
    return engine::Assets::MadeOnce<engine::ObjectTemplate>("Templates/SelectorPanel", [] {
        return std::make_shared<engine::ObjectTemplate>(
            engine::ui::MakeUiTemplate("SelectorPanel", BuildPanel));
    });
}

std::shared_ptr<engine::ObjectTemplate> MapTemplate() {
    return engine::Assets::MadeOnce<engine::ObjectTemplate>("Templates/BuildingsSelector", [] {
        return std::make_shared<engine::ObjectTemplate>(
            engine::ui::MakeUiTemplate("BuildingsSelector", BuildMap));
    });
}

}  // namespace content
