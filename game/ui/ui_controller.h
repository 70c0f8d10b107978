#pragma once

#include <memory>
#include <string>

#include "engine/engine.h"
#include "game/app/abstract_component_container.h"

namespace game {

class AbstractModalWindow;

// The one place that opens the game's screens and dialogs. It lives on the canvas root or below
// it; every request instantiates a fresh copy of a template as a child of its own transform, and
// none checks whether a copy is open already. Reached as Services::ui().
class UIController : public engine::Behaviour {
public:
    struct UIResources : ComponentContainer<UIResources> {
        std::shared_ptr<engine::ObjectTemplate>
            offerRootDialogue;  // the offers (OfferRootDialogue)
        std::shared_ptr<engine::ObjectTemplate> buildingsSelector;  // the district map
        // The information window; its root carries a GetTimedCashModalWindow.
        std::shared_ptr<engine::ObjectTemplate> getCashModalWindow;
        std::shared_ptr<engine::ObjectTemplate> rateUsWindow;  // the rating dialog (RateUsRoot)
        // The campaign's closing celebration (CampaignEnding).
        std::shared_ptr<engine::ObjectTemplate> campaignEnding;
        auto Members() const {
            return std::tie(offerRootDialogue, buildingsSelector, getCashModalWindow, rateUsWindow,
                            campaignEnding);
        }
    };

    UIResources uIResources;

    // Each returns the new copy's root, or nullptr when its template is missing (logged).
    engine::GameObject* ShowBuyDialogue();
    // Also logs "Selector" (not on screen).
    engine::GameObject* ShowSelector();
    // The information window, shown with these texts.
    AbstractModalWindow* InfoModalWindowShow(const std::string& header, const std::string& content);
    engine::GameObject* RateUsWindow();
    engine::GameObject* CampaignEndingWindow();

    // The switchboard below `canvasRoot` (inactive objects included), or nullptr.
    static UIController* FindBelow(engine::Transform* canvasRoot);

protected:
    // Reports "Not all resources in UI arnt initialized" when a template is missing.
    void Start() override;

private:
    engine::GameObject* Open(const std::shared_ptr<engine::ObjectTemplate>& objectTemplate,
                             const char* what);
};

}  // namespace game
