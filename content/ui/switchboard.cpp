#include "content/ui/switchboard.h"

#include "content/ui/dialogs.h"
#include "content/ui/map_screens.h"
#include "content/ui/offer_screens.h"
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
#include "game/ui/ui_controller.h"

namespace content {

namespace {

using engine::ui::RectTransform;

constexpr glm::vec2 kInfoPanelSize{860, 720};
constexpr glm::vec2 kInfoButtonSize{520, 170};

void BuildInfoWindow(engine::GameObject& root) {
    root.name = "InfoWindow";
    auto* rect = static_cast<RectTransform*>(root.transform());
    rect->Stretch();
    // The shade takes every tap outside the panel.
    ui::AddImage(rect, nullptr, ui::palette::kShade, true);
    // In the dialogs' layer, above the timed cash and options buttons.
    auto* layer = root.AddComponent<engine::ui::Canvas>();
    layer->overrideSorting = true;
    layer->sortingOrder = kDialogSortingOrder;
    root.AddComponent<engine::ui::Animator>();
    auto* window = root.AddComponent<game::GetTimedCashModalWindow>();

    RectTransform* panel = ui::Pinned("InfoPanel", rect, {0.5f, 0.5f}, kInfoPanelSize, {0, -60});
    ui::AddPanel(panel, ui::palette::kPanel, 64);
    window->headerTXT =
        ui::Label("InfoHeader", panel, {0.5f, 1}, {800, 150}, {0, -40}, "", 96, ui::palette::kGold);
    window->contentTXT = ui::Label("InfoContent", panel, {0.5f, 0.5f}, {780, 260}, {0, 30}, "", 64);
    ui::MadeButton close = ui::AddButton("InfoCloseButton", panel, {0.5f, 0}, kInfoButtonSize,
                                         {0, 50}, "OK", ui::palette::kGreen, 80);
    ui::Keyed(close.caption, "Ok");
    close.button->onClick.AddListener({window, &game::GetTimedCashModalWindow::CloseButtonPressed});
}

}  // namespace

std::shared_ptr<engine::ObjectTemplate> InfoWindowTemplate() {
    static std::shared_ptr<engine::ObjectTemplate> made = std::make_shared<engine::ObjectTemplate>(
        engine::ui::MakeUiTemplate("InfoWindow", BuildInfoWindow));
    return made;
}

game::UIController* BuildSwitchboard(engine::Transform* canvasRoot) {
    RectTransform* rect = ui::Stretched("UIController", canvasRoot);
    auto* controller = rect->gameObject()->AddComponent<game::UIController>();
    controller->uIResources.offerRootDialogue = OfferSequenceTemplate();
    controller->uIResources.buildingsSelector = MapTemplate();
    controller->uIResources.getCashModalWindow = InfoWindowTemplate();
    controller->uIResources.rateUsWindow = RateUsTemplate();
    return controller;
}

}  // namespace content
