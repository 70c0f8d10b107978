/*
 * Builds the UIController and gives it the templates of the screens it opens, two of which are
 * laid out here: the information window and the campaign's ending. Both of these builders start
 * from ModalRoot, add the window's component to the root, then pin a panel and hand its labels and
 * close button to that component. The templates wrap the builders, so the layout code works on
 * whatever root object it is passed and keeps no state of its own.
 */
#include "content/ui/switchboard.h"

#include "content/ui/dialogs.h"
#include "content/ui/map_screens.h"
#include "content/ui/offer_screens.h"
#include "content/ui/screen_fit.h"
#include "content/ui/ui_kit.h"
#include "engine/engine.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_template.h"
#include "game/ui/abstract_modal_window.h"
#include "game/ui/dialogs/campaign_ending.h"
#include "game/ui/ui_controller.h"

namespace content {

namespace {

using engine::ui::RectTransform;

constexpr glm::vec2 kInfoPanelSize{860, 720};
constexpr glm::vec2 kInfoButtonSize{520, 170};

// A modal window's root, stretched over the screen: its backdrop dims the screen and takes every
// tap outside the panel, and it sits in the dialogs' layer, above the timed cash and options
// buttons.
RectTransform* ModalRoot(engine::GameObject& root, const char* name) {
    root.name = name;
    // The cast is unchecked: the root has to have been created with a RectTransform as its
    // transform.
    auto* rect = static_cast<RectTransform*>(root.transform());
    rect->Stretch();
    ui::AddBackdrop(rect);
    auto* layer = root.AddComponent<engine::ui::Canvas>();
    layer->overrideSorting = true;
    layer->sortingOrder = kDialogSortingOrder;
    return rect;
}

// The header and the message start out empty because their words differ with each showing; only
// the button's caption is fixed, so it alone gets a localization key.
void BuildInfoWindow(engine::GameObject& root) {
    RectTransform* rect = ModalRoot(root, "InfoWindow");
    // The component has to exist before the labels and the button, which are stored in it and call
    // back into it.
    auto* window = root.AddComponent<game::GetTimedCashModalWindow>();

    RectTransform* panel = ui::Pinned("InfoPanel", rect, {0.5f, 0.5f}, kInfoPanelSize, {0, -60});
    // The panel's fill is a child of the panel, so it is added before the labels and the button to
    // lie behind them.
    ui::AddWindowPanel(panel);
    window->headerTXT =
        ui::Label("InfoHeader", panel, {0.5f, 1}, {800, 150}, {0, -40}, "", 96, ui::palette::kGold);
    window->contentTXT = ui::Label("InfoContent", panel, {0.5f, 0.5f}, {780, 260}, {0, 30}, "", 64);
    ui::MadeButton close = ui::AddButton("InfoCloseButton", panel, {0.5f, 0}, kInfoButtonSize,
                                         {0, 50}, "OK", ui::palette::kGreen, 80);
    ui::Keyed(close.caption, "Ok");
    close.button->onClick.AddListener({window, &game::GetTimedCashModalWindow::CloseButtonPressed});
}

constexpr glm::vec2 kEndingPanelSize{940, 900};
constexpr float kEndingScreenMargin =
    70;  // drawn smaller on a landscape screen, clear of its edges

// The campaign's closing celebration: a gold title, a line of praise, the three totals and the
// button back to the map.
void BuildCampaignEnding(engine::GameObject& root) {
    RectTransform* rect = ModalRoot(root, "CampaignEnding");
    auto* ending = root.AddComponent<game::CampaignEnding>();

    RectTransform* panel = ui::Pinned("EndingPanel", rect, {0.5f, 0.5f}, kEndingPanelSize);
    ui::AddWindowPanel(panel);
    // Full size needs 900 + 2 * 70 = 1040 canvas units of height. On a shorter canvas the whole
    // panel shrinks with its rows, so the offsets below need no change.
    FitScreenHeight(panel, kEndingScreenMargin);
    ui::Keyed(ui::Label("EndingHeader", panel, {0.5f, 1}, {860, 130}, {0, -30},
                        "SUDSVILLE SPARKLES!", 88, ui::palette::kGold),
              "EndingHeader");
    ui::Keyed(ui::Label("EndingText", panel, {0.5f, 1}, {840, 190}, {0, -165},
                        "EVERY HOUSE OF ALL 12 DISTRICTS IS CLEAN AND SOLD!", 56),
              "EndingText");
    // The three totals are left empty for the CampaignEnding component to fill. Their rows are 90
    // tall and step down by 95, which leaves 5 units between them; a taller row needs the offsets
    // below it moved too.
    ending->housesTXT = ui::Label("EndingHouses", panel, {0.5f, 1}, {840, 90}, {0, -370}, "", 60);
    ending->moneyTXT = ui::Label("EndingMoney", panel, {0.5f, 1}, {840, 90}, {0, -465}, "", 60);
    ending->bestTXT =
        ui::Label("EndingBest", panel, {0.5f, 1}, {840, 90}, {0, -560}, "", 60, ui::palette::kGold);
    ui::MadeButton close = ui::AddButton("EndingCloseButton", panel, {0.5f, 0}, {600, 150}, {0, 40},
                                         "LOOK AROUND", ui::palette::kGreen, 72);
    ui::Keyed(close.caption, "EndingContinue");
    close.button->onClick.AddListener({ending, &game::CampaignEnding::CloseButtonPressed});
}

}  // namespace

std::shared_ptr<engine::ObjectTemplate> CampaignEndingTemplate() {
    // The path string identifies the template, so each template needs one of its own. The lambda
    // does the building when the template is first asked for.
    return engine::Assets::MadeOnce<engine::ObjectTemplate>("Templates/CampaignEnding", [] {
        return std::make_shared<engine::ObjectTemplate>(
            engine::ui::MakeUiTemplate("CampaignEnding", BuildCampaignEnding));
    });
}

std::shared_ptr<engine::ObjectTemplate> InfoWindowTemplate() {
    return engine::Assets::MadeOnce<engine::ObjectTemplate>("Templates/InfoWindow", [] {
        return std::make_shared<engine::ObjectTemplate>(
            engine::ui::MakeUiTemplate("InfoWindow", BuildInfoWindow));
    });
}

// The controller is stretched over the canvas, and the templates are assigned before it is
// returned, so a caller can open a window straight away, as the information window's test does.
game::UIController* BuildSwitchboard(engine::Transform* canvasRoot) {
    RectTransform* rect = ui::Stretched("UIController", canvasRoot);
    auto* controller = rect->gameObject()->AddComponent<game::UIController>();
    controller->uIResources.offerRootDialogue = OfferSequenceTemplate();
    controller->uIResources.buildingsSelector = MapTemplate();
    controller->uIResources.getCashModalWindow = InfoWindowTemplate();
    controller->uIResources.rateUsWindow = RateUsTemplate();
    controller->uIResources.campaignEnding = CampaignEndingTemplate();
    return controller;
}

}  // namespace content
