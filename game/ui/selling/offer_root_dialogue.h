#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "game/app/published_screen.h"

namespace game {

class BuyWindow;

// Puts the cleaned building up for sale. Made by the switchboard when the building is clean:
// confetti first, then after 0.8 s of game time the first of up to three ordinary offers, each of
// a different quality in shuffled order; an advert in an offer window unlocks the special offer
// (quality 4). Accepting books the profit, removes the whole sequence and raises building sold.
//
//   offerCounter | quality shown           | from
//   1, 2, 3      | randomCounts[counter-1] | start, then NextOffer
//   4            | 4 (special)             | SpecialOffer
class OfferRootDialogue : public engine::Behaviour, public PublishedScreen {
public:
    // {"offer": {"number", "quality", "offer", "bought", "money", "summary", "profit"}} for the
    // window shown (number 1 to 3, 4 the special offer; "profit" once accepted); before the first
    // window and during the confetti {"offer": {"number", "shown": false}}.
    void Publish(std::vector<Entry>& entries) const override;
    // While the window shown lets a decision through.
    bool TakesTaps() const override;
    // Those of the window shown: "OfferNextButton", "OfferAcceptButton", "OfferSpecialButton",
    // "OfferDoubleButton", "OfferNoThanksButton", "OfferShareButton".
    std::vector<std::string> ShownButtons() const override;

    // Element q - 1: the offer window of quality q; each root carries a BuyWindow.
    std::array<std::shared_ptr<engine::ObjectTemplate>, 4> windowTemplate;
    // The confetti: particle emitters with the pop sound, made at the scene's top level.
    std::shared_ptr<engine::ObjectTemplate> confettiTemplate;
    engine::Ref<engine::GameObject> confettiObject;
    engine::Ref<BuyWindow> buyWindow;  // the window shown last
    int offerCounter = 1;
    std::vector<int> randomCounts{1, 2, 3};

    static constexpr float kFirstOfferDelay = 0.8f;

    int offerQuality() const;

    // Called by the window shown; each closes itself afterwards.
    void NextOffer();
    void SpecialOffer();
    // Books `_offer - _bought` as the building's profit, ends the sequence and raises building
    // sold. A sequence books at most one sale.
    void Accept(int _offer, int _bought);

    // The amount offered for a building bought at `bought` with the sale factor `koef`: the
    // single-precision product, rounded half to even.
    static int OfferAmount(float koef, int bought);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void SetupWindowDialogueWindow();
    void FillOffer();

    bool booked_ = false;
};

}  // namespace game
