#pragma once

#include <functional>
#include <memory>

#include "engine/engine.h"
#include "game/app/published_screen.h"
#include "game/services/ad_network_wrapper.h"

namespace game {

// The adverts as the rest of the game asks for them, reached as Services::adManager(). The
// initializer adds it to its own object; it makes its network wrapper as it is added, so the
// wrapper is there before the first frame (the game flow's Start shows the banner through it).
class AdManager : public engine::Behaviour, public PublishedScreen {
public:
    // While a full-screen advert shows: {"advert": {"kind": "interstitial" | "rewarded"}}.
    void Publish(std::vector<Entry>& entries) const override;

    // Asks for a rewarded advert. `p` runs once the player has earned the reward (after the
    // rewarded report to analytics); `_failture` runs when no advert could be shown (before this
    // returns when none was ready, in a later frame when one failed to display) and also
    // whenever a shown advert closes, rewarded or not. Either may be empty.
    void ShowRewarded(std::function<void()> p = {}, std::function<void()> _failture = {});
    // The same through the scene's advert service; without one the request fails at once.
    static void ShowRewardedOrFail(std::function<void()> success, std::function<void()> failure);
    // Shows an interstitial if one is ready; the advert report goes to analytics either way.
    void ShowInterstitialAd();
    // true shows the banner (once it has loaded), false hides it.
    void ShowBanner(bool state);

    std::unique_ptr<AdNetworkWrapper> adNetworkWrapper;

protected:
    void Awake() override;
    // While a full-screen advert shows, the player's controls are off (the advert takes the
    // pointer; the nozzle must not follow drags made on it); they come back when it closes,
    // unless something else has turned them on meanwhile.
    void Update() override;

private:
    bool advertOnScreen_ = false;
    bool controlsHeld_ = false;
};

}  // namespace game
