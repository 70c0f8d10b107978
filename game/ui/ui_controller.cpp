/*
 * Opens the game's screens by instantiating the templates held in uIResources under this
 * component's own transform. The openers all go through Open, which turns an unset template into a
 * logged warning and a null result, so callers have to be ready for nullptr.
 */
#include "game/ui/ui_controller.h"

#include "game/app/debug.h"
#include "game/ui/abstract_modal_window.h"

namespace game {

void UIController::Start() {
    // An incomplete set is only logged: the component keeps running, and the openers whose
    // templates are set still work.
    if (!uIResources.CheckMembers()) {
        Debug::LogError("Not all resources in UI arnt initialized");
    }
}

engine::GameObject* UIController::Open(
    const std::shared_ptr<engine::ObjectTemplate>& objectTemplate, const char* what) {
    if (!objectTemplate) {
        Debug::LogWarning(std::string("The switchboard has no template of ") + what);
        return nullptr;
    }
    return engine::Instantiate(*objectTemplate, transform());
}

engine::GameObject* UIController::ShowBuyDialogue() {
    return Open(uIResources.offerRootDialogue, "the offers");
}

engine::GameObject* UIController::ShowSelector() {
    engine::GameObject* map = Open(uIResources.buildingsSelector, "the district map");
    Debug::Log("Selector");
    return map;
}

// The result is null both when the template is unset and when no AbstractModalWindow is found on
// the new copy.
AbstractModalWindow* UIController::InfoModalWindowShow(const std::string& header,
                                                       const std::string& content) {
    engine::GameObject* window = Open(uIResources.getCashModalWindow, "the information window");
    auto* modal = window ? window->GetComponent<AbstractModalWindow>() : nullptr;
    if (modal) {
        modal->Show(header, content);
    }
    return modal;
}

engine::GameObject* UIController::RateUsWindow() {
    return Open(uIResources.rateUsWindow, "the rating dialog");
}

engine::GameObject* UIController::CampaignEndingWindow() {
    return Open(uIResources.campaignEnding, "the campaign's ending");
}

UIController* UIController::FindBelow(engine::Transform* canvasRoot) {
    return canvasRoot ? canvasRoot->gameObject()->GetComponentInChildren<UIController>(true)
                      : nullptr;
}

}  // namespace game
