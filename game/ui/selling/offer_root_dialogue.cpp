/*
 * Drives a sale from the first offer window to the booked result. Start delays the first window;
 * SetupWindowDialogueWindow then instantiates the template for the current quality below this
 * object, and FillOffer prices it and hands the window `this` to call back on. NextOffer and
 * SpecialOffer only move offerCounter and build another window, so that counter together with the
 * shuffled randomCounts decides what is shown. Accept ends the sequence.
 */
#include "game/ui/selling/offer_root_dialogue.h"

#include <cfenv>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "game/app/debug.h"
#include "game/app/game_events_controller.h"
#include "game/app/game_flow.h"
#include "game/app/services.h"
#include "game/app/util.h"
#include "game/audio/audio_setting.h"
#include "game/state/economics.h"
#include "game/state/game_data.h"
#include "game/ui/selling/buy_window.h"

namespace game {

namespace {

GameFlow* Controller() {
    return Services::gameFlow();
}

}  // namespace

int OfferRootDialogue::offerQuality() const {
    // The counter must be at least 1, since it is turned into an index by subtracting 1. With
    // randomCounts shuffled to {2, 3, 1}, counter 2 shows quality 3; anything above 3 shows
    // quality 4.
    return offerCounter > 3 ? 4 : randomCounts[static_cast<size_t>(offerCounter - 1)];
}

int OfferRootDialogue::OfferAmount(float koef, int bought) {
    // An offer of 0.5 * 5 = 2.5 becomes 2, while 0.5 * 7 = 3.5 becomes 4. Above 16,777,216 a float
    // no longer holds every whole number, so large prices may already be rounded here.
    const float product = koef * static_cast<float>(bought);
    // The default rounding mode takes an exact half to the even neighbour.
    return static_cast<int>(std::nearbyint(product));
}

void OfferRootDialogue::Start() {
    Util::RandomizeArray(randomCounts);
    if (confettiTemplate) {
        confettiObject = engine::Instantiate(*confettiTemplate);
        const bool audio = AudioSetting::IsOn();
        for (engine::AudioSource* source :
             confettiObject->GetComponentsInChildren<engine::AudioSource>(true)) {
            // Both are set before the burst switches the sound's object on in its first frame, so
            // the audio setting is in place by the time it would play on awake.
            source->SetEnabled(audio);
            source->playOnAwake = audio;
        }
    }
    Util::WaitTime(
        this, [this] { SetupWindowDialogueWindow(); }, kFirstOfferDelay);
}

void OfferRootDialogue::OnDestroy() {
    // The confetti is not a child of this object, so it has to be removed separately if it is
    // still there.
    if (engine::GameObject* confetti = confettiObject.get()) {
        engine::Destroy(confetti);
    }
}

void OfferRootDialogue::NextOffer() {
    offerCounter += 1;
    SetupWindowDialogueWindow();
}

void OfferRootDialogue::SpecialOffer() {
    offerCounter = 4;
    SetupWindowDialogueWindow();
}

void OfferRootDialogue::SetupWindowDialogueWindow() {
    // Qualities 1 to 4 map to elements 0 to 3. When the template is missing, buyWindow keeps
    // pointing at the window before.
    const auto& objectTemplate = windowTemplate[static_cast<size_t>(offerQuality() - 1)];
    if (!objectTemplate) {
        Debug::LogError("No offer window for quality " + std::to_string(offerQuality()));
        return;
    }
    engine::GameObject* window = engine::Instantiate(*objectTemplate, transform());
    buyWindow = window->GetComponent<BuyWindow>();
    FillOffer();
}

void OfferRootDialogue::FillOffer() {
    GameFlow* controller = Controller();
    if (!buyWindow.get() || !controller) {
        return;
    }
    const GameData& data = controller->gameData();
    // Zero is outside the valid range of both numbers, so a name that leaves them unset is turned
    // away below, before any price is looked up.
    int level = 0;
    int building = 0;
    GameData::BuildingNameToIndexes(data.currentBuildingName, level, building);
    if (level < 1 || level > GameData::maxDistrictsCount || building < 1 ||
        building > GameData::maxBuildingsOnDistrict) {
        Debug::LogError("No building to sell: '" + data.currentBuildingName + "'");
        return;
    }
    const int bought = Economics::GetPrice(level, building);
    const int offer = OfferAmount(Economics::GetSellKoef(offerQuality()), bought);
    buyWindow->FillData(data.money(), bought, offer, offerQuality(), this);
}

void OfferRootDialogue::Accept(int _offer, int _bought) {
    GameFlow* controller = Controller();
    if (booked_ || !controller) {
        return;
    }
    // Set before any money moves, so a second call stops at the check above. A call without a game
    // flow returns earlier and leaves the sale open.
    booked_ = true;
    // Negative when the offer is below the purchase price: 800 for a building bought at 1000 gives
    // -200, and the money changes by that amount.
    const int profit = _offer - _bought;
    const std::string name = controller->gameData().currentBuildingName;
    // The money, the profit and the sold building (booked by the game flow on the sold event)
    // are one save: a restart finds all three or none, and never sells the building twice.
    GameData::Booking booking(controller->gameData());
    controller->ChangeMoney(profit);
    controller->AddProfitToList(name, profit);
    // From here on only locals are used, the copied name among them, so nothing below depends on
    // this object's members.
    engine::Destroy(gameObject());
    // Raised while `booking` is still in scope; ending that scope earlier would split the sold
    // building from the money in the save.
    if (GameEventsController* hub = Services::hub()) {
        hub->BuildingSold(name);
    }
}

void OfferRootDialogue::Publish(std::vector<Entry>& entries) const {
    Json offer;
    offer["number"] = offerCounter;
    if (BuyWindow* window = buyWindow.get()) {
        offer["quality"] = window->quality();
        offer["offer"] = window->offer;
        offer["bought"] = window->bought;
        offer["money"] = window->money;
        offer["summary"] = window->accepted();
        if (window->accepted()) {
            offer["profit"] = window->offer - window->bought;
        }
    } else {
        offer["shown"] = false;
    }
    entries.push_back({Place::Offer, Json{{"offer", std::move(offer)}}});
}

bool OfferRootDialogue::TakesTaps() const {
    BuyWindow* window = buyWindow.get();
    return window && window->isActive && !window->isClosing();
}

std::vector<std::string> OfferRootDialogue::ShownButtons() const {
    std::vector<std::string> names;
    if (BuyWindow* window = buyWindow.get()) {
        const BuyWindow::Container& c = window->container;
        for (const engine::ui::Button* button :
             {c.nextButton.get(), c.acceptButton.get(), c.specialButton.get(),
              c.doubleRewardButton.get(), c.noThanksButton.get(), c.shareButton.get()}) {
            if (IsShown(button)) {
                names.push_back(button->gameObject()->name);
            }
        }
    }
    return names;
}

}  // namespace game
