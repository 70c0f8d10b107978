#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "packages/ads/ad_network.h"

namespace game {

// Every dealing of the game with the advert network: its start, loading and reloading the three
// units, the network's callbacks, and handing a rewarded advert's outcome to whoever asked for
// it. Owned by AdManager. Retries wait in real time on the root (Main), so they survive scene
// loads and ignore the time scale; a retry that comes due after the wrapper has gone does nothing.
//
//   network report           | what the wrapper does
//   interstitial load failed | load again after 3 s
//   interstitial not shown   | load again now
//   interstitial hidden      | load again now
//   rewarded loaded          | isRewardedLoaded = true
//   rewarded load failed     | isRewardedLoaded = false, load again after 3 s
//   rewarded not shown       | load again now, then onFail (no advert could be shown)
//   rewarded hidden          | load again now, then onFail (the advert has closed)
//   reward received          | onSuccess
//   banner loaded / failed   | isBannerLoaded = true / false
class AdNetworkWrapper {
public:
    // Build settings (game/CMakeLists.txt): the network key (86 letters, digits, - and _) and the
    // three unit identifiers (16 lowercase hexadecimal digits each).
    static const std::string key;
    static const std::string interstitialAdUnitId;
    static const std::string rewardedAdUnitId;
    static const std::string bannerAdUnitId;
    static constexpr float kRetrySeconds = 3;

    // Starts the network and returns at once; the units register when it reports it has started.
    AdNetworkWrapper();
    AdNetworkWrapper(const AdNetworkWrapper&) = delete;
    AdNetworkWrapper& operator=(const AdNetworkWrapper&) = delete;

    // Keeps both callbacks (replacing the earlier request's) and shows a rewarded advert if one
    // is ready; otherwise runs onFail before returning.
    void ShowRewarded(std::function<void()> onSuccess, std::function<void()> onFail);
    // Shows an interstitial if one is ready; nothing otherwise.
    void ShowInterstitial();
    // Shows the banner once it has loaded, trying again every 3 s until then.
    void ShowBanner();
    void HideBanner();

    bool isRewardedLoaded = false;
    bool isBannerLoaded = false;
    std::function<void()> onSuccess;
    std::function<void()> onFail;

private:
    void OnSdkInitialized(ads::SdkConfiguration configuration);
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();
    void LoadInterstitial();
    void LoadRewardedAd();
    void LogRewardedReadiness();
    // Runs `action` on this wrapper after `seconds` of real time, hosted by the root.
    void AfterRealTime(void (AdNetworkWrapper::*action)(), float seconds);

    void OnInterstitialLoadedEvent(std::string adUnitId);
    void OnInterstitialFailedEvent(std::string adUnitId, int errorCode);
    void InterstitialFailedToDisplayEvent(std::string adUnitId, int errorCode);
    void OnInterstitialDismissedEvent(std::string adUnitId);

    void OnRewardedAdLoadedEvent(std::string adUnitId);
    void OnRewardedAdFailedEvent(std::string adUnitId, int errorCode);
    void OnRewardedAdFailedToDisplayEvent(std::string adUnitId, int errorCode);
    void OnRewardedAdDisplayedEvent(std::string adUnitId);
    void OnRewardedAdClickedEvent(std::string adUnitId);
    void OnRewardedAdDismissedEvent(std::string adUnitId);
    void OnRewardedAdReceivedRewardEvent(std::string adUnitId, ads::Reward reward);

    void BannerLoaded(std::string adUnitId);
    void BannerLoadFail(std::string adUnitId, int errorCode);

    std::vector<engine::Subscription> subscriptions_;
    // Pending retries hold it weakly: they do nothing once the wrapper is gone.
    std::shared_ptr<AdNetworkWrapper*> self_ = std::make_shared<AdNetworkWrapper*>(this);
};

}  // namespace game
