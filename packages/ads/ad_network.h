#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "packages/ads/ad_callback_queue.h"
#include "packages/ads/ad_settings.h"

namespace ads {

class AdOverlay;

// Error codes the callbacks carry.
enum ErrorCode : int {
    kNoFill = 204,
    kNotInitialized = -1,
    kAdNotReady = -24,
    kDisplayFailed = -23,
    kAlreadyShowing = -25,
};

enum class BannerPosition { TopCenter, BottomCenter };

struct Reward {
    std::string label;
    int amount = 0;
};

struct SdkConfiguration {
    bool consentRequired = false;
};

enum class AdKind { Interstitial, Rewarded };

// The in-process advert network, an engine service reached as AdNetwork::Instance(). Every
// operation names the advert unit it acts on. Every callback runs on the main thread in a later
// frame than the call that caused it, from the network's own object (which survives scene
// loads), with the unit's identifier. Adverts are drawn by the network above everything else on
// a canvas of its own; while a full-screen advert shows it takes every pointer input and ducks the
// game's sound, and the game goes on running underneath. Times are real seconds.
//
//   advert        | shows                                  | ends
//   interstitial  | full screen, close after 3 s           | the close tap: hidden
//   rewarded      | full screen, 15 s countdown; its end   | the close tap: hidden (after the
//                 | grants the reward (watch)              | reward, or before it: no reward)
//   banner        | a 50-unit strip at the bottom centre   | HideBanner
class AdNetwork {
public:
    static constexpr double kInterstitialCloseDelay = 3;
    static constexpr double kRewardedCountdown = 15;
    static constexpr double kSkipDelay = 1;  // how soon the skipping viewer closes a rewarded one
    static constexpr double kBannerRetry = 10;
    static constexpr float kDuckGain = 0.2f;
    static constexpr const char* kCloseButtonName = "AdvertClose";
    static constexpr const char* kActionButtonName = "AdvertAction";

    AdNetwork();
    ~AdNetwork();
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    static AdNetwork& Instance();

    Settings settings;

    // Start-up: initialisation is asynchronous and reports on OnSdkInitializedEvent.
    void SetSdkKey(const std::string& key) { sdkKey_ = key; }
    void InitializeSdk();
    bool IsInitialized() const { return initialized_; }
    engine::Event<SdkConfiguration> OnSdkInitializedEvent;

    void LoadInterstitial(const std::string& adUnitId);
    bool IsInterstitialReady(const std::string& adUnitId) const;
    void ShowInterstitial(const std::string& adUnitId);
    engine::Event<std::string> OnInterstitialLoadedEvent;
    engine::Event<std::string, int> OnInterstitialLoadFailedEvent;
    engine::Event<std::string, int> OnInterstitialAdFailedToDisplayEvent;
    engine::Event<std::string> OnInterstitialHiddenEvent;

    void LoadRewardedAd(const std::string& adUnitId);
    bool IsRewardedAdReady(const std::string& adUnitId) const;
    void ShowRewardedAd(const std::string& adUnitId);
    engine::Event<std::string> OnRewardedAdLoadedEvent;
    engine::Event<std::string, int> OnRewardedAdLoadFailedEvent;
    engine::Event<std::string, int> OnRewardedAdFailedToDisplayEvent;
    engine::Event<std::string> OnRewardedAdDisplayedEvent;
    engine::Event<std::string> OnRewardedAdClickedEvent;
    engine::Event<std::string> OnRewardedAdHiddenEvent;
    engine::Event<std::string, Reward> OnRewardedAdReceivedRewardEvent;

    // The banner loads when it is created (and again every kBannerRetry s after a failed load);
    // it stays hidden until ShowBanner.
    void CreateBanner(const std::string& adUnitId, BannerPosition position);
    void SetBannerBackgroundColor(const std::string& adUnitId, glm::vec4 color);
    void ShowBanner(const std::string& adUnitId);
    void HideBanner(const std::string& adUnitId);
    engine::Event<std::string> OnBannerAdLoadedEvent;
    engine::Event<std::string, int> OnBannerAdLoadFailedEvent;

    // What shows now: the full-screen advert's kind, if any; whether the banner is on screen.
    std::optional<AdKind> showing() const;
    bool bannerOnScreen() const;
    // Real seconds left before the showing advert's reward (rewarded) or close (interstitial).
    double secondsLeft() const;

    // The player's taps on the showing advert (the overlay's buttons call these).
    void OnCloseTapped();
    void OnActionTapped();

    // Moves timers on and delivers due callbacks; the network's object calls it every frame.
    void Tick();

private:
    struct Unit {
        AdKind kind = AdKind::Interstitial;
        bool loading = false;
        bool loaded = false;
    };
    struct Showing {
        AdKind kind;
        std::string unit;
        double shownAt = 0;
        bool rewarded = false;    // the countdown has ended (rewarded adverts)
        bool rewardSent = false;  // the reward callback has gone out
        int creative = 0;
    };
    struct Banner {
        std::string unit;
        BannerPosition position = BannerPosition::BottomCenter;
        glm::vec4 background{0, 0, 0, 1};
        bool loading = false;
        bool loaded = false;
        bool visible = false;
    };

    static double Now();
    AdOverlay* Overlay();
    void Later(double seconds, std::function<void()> run);
    void Load(const std::string& adUnitId, AdKind kind);
    void Show(const std::string& adUnitId, AdKind kind);
    void FailToDisplay(const std::string& adUnitId, AdKind kind, int code);
    void LoadBanner();
    void Close();
    void GrantReward();
    // Hands the overlay what shows now.
    void UpdateOverlay();
    static void Note(const char* unit, const char* what);

    std::string sdkKey_;
    bool initialized_ = false;
    bool initializing_ = false;
    std::map<std::string, Unit> units_;
    std::optional<Showing> showing_;
    std::optional<Banner> banner_;
    AdCallbackQueue later_;
    int nextCreative_ = 0;
    engine::Ref<engine::GameObject> host_;
    engine::Ref<AdOverlay> overlay_;
};

}  // namespace ads
