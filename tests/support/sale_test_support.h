#pragma once

// The game's real screens on the test scene of ui_flow_test_support.h: the switchboard with
// every template, the resource loader with the portraits, building `currentBuildingName` clean.

#include <string>

#include "content/content.h"
#include "content/ui/switchboard.h"
#include "game/app/resource_manager.h"
#include "game/ui/selection/buildings_selector.h"
#include "game/ui/selection/selection_element.h"
#include "game/ui/selection/selector_panel.h"
#include "game/ui/selling/buy_window.h"
#include "game/ui/selling/offer_root_dialogue.h"
#include "tests/support/ui_flow_test_support.h"

namespace game::testing {

class SaleTest : public UiFlowTest {
protected:
    explicit SaleTest(glm::ivec2 screen = {1080, 1920}) : UiFlowTest(screen) {
        content::RegisterContent(engine);
        engine::GameObject::Create("ResourceManager")->AddComponent<ResourceManager>();
        MakeFader();
        switchboard = content::BuildSwitchboard(canvasRoot);
        root->components->uiContoller = switchboard;
        data().currentBuildingName = "1_1";
        sold = std::make_unique<std::vector<std::string>>();
        hub().OnBuildingSoldEvent.AddListener(
            [list = sold.get()](const std::string& name) { list->push_back(name); });
        Frame();
    }

    // Opens the offers and waits for the first window.
    OfferRootDialogue* OpenOffers() {
        engine::GameObject* object = switchboard->ShowBuyDialogue();
        sequence = object->GetComponent<OfferRootDialogue>();
        Seconds(OfferRootDialogue::kFirstOfferDelay + 0.4);
        return sequence.get();
    }
    // Opens the map and lets it settle.
    BuildingsSelector* OpenMap() {
        engine::GameObject* object = switchboard->ShowSelector();
        map = object->GetComponent<BuildingsSelector>();
        Seconds(0.5);
        return map.get();
    }
    // The entry of building `b` of the district shown.
    SelectionElement* Entry(int b) {
        for (SelectionElement* e :
             map->selectorPanel->gameObject()->GetComponentsInChildren<SelectionElement>()) {
            if (e->buildingNum == b) {
                return e;
            }
        }
        return nullptr;
    }

    BuyWindow* window() { return sequence.get() ? sequence->buyWindow.get() : nullptr; }
    // Taps and lets the window's opening (or closing) settle.
    void Press(const std::string& name) {
        ASSERT_TRUE(TapUi(name)) << name;
        Seconds(0.4);
    }
    static bool Shown(const engine::Component* c) {
        return c && c->gameObject()->activeInHierarchy();
    }

    engine::Ref<OfferRootDialogue> sequence;
    engine::Ref<BuildingsSelector> map;
    std::unique_ptr<std::vector<std::string>> sold;
};

}  // namespace game::testing
