/*
 * Runs the advert network for the game, from start-up to callbacks. The constructor subscribes to
 * the initialised event and starts the SDK; that event then registers the handlers of each unit
 * and makes its first request. From there the flow is driven by events: closing, failing to
 * display or failing to load leads an interstitial or rewarded advert to its next request, while
 * the show methods use whatever is ready at that moment. The two loaded flags and the two stored
 * callbacks are the state shared between show methods and handlers. Subscriptions are kept in one
 * list that belongs to the wrapper.
 */
#include "game/services/ad_network_wrapper.h"

#include <string_view>

#include "game/app/debug.h"
#include "game/app/services.h"
#include "game/app/util.h"

#ifndef SUDSVILLE_ADS_SDK_KEY
#error "SUDSVILLE_ADS_SDK_KEY is a build setting (game/CMakeLists.txt)"
#endif
#ifndef SUDSVILLE_AD_UNIT_INTERSTITIAL
#error "SUDSVILLE_AD_UNIT_INTERSTITIAL is a build setting (game/CMakeLists.txt)"
#endif
#ifndef SUDSVILLE_AD_UNIT_REWARDED
#error "SUDSVILLE_AD_UNIT_REWARDED is a build setting (game/CMakeLists.txt)"
#endif
#ifndef SUDSVILLE_AD_UNIT_BANNER
#error "SUDSVILLE_AD_UNIT_BANNER is a build setting (game/CMakeLists.txt)"
#endif

namespace game {

namespace {

// Evaluated by the static_assert below, so it has to stay constexpr. The length is tested first,
// then each character; a single space or quotation mark pasted with the key stops the build.
constexpr bool IsSdkKeyForm(std::string_view key) {
    if (key.size() != 86) {
        return false;
    }
    for (char c : key) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
              c == '-' || c == '_')) {
            return false;
        }
    }
    return true;
}

// Only lowercase a to f pass, so an identifier pasted in capitals fails to compile even though it
// has the right value and length.
constexpr bool IsUnitIdForm(std::string_view id) {
    if (id.size() != 16) {
        return false;
    }
    for (char c : id) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

// A mistyped setting is a broken build, not a surprise for a player.
static_assert(IsSdkKeyForm(SUDSVILLE_ADS_SDK_KEY),
              "SUDSVILLE_ADS_SDK_KEY must be 86 letters, digits, hyphens or underscores");
static_assert(IsUnitIdForm(SUDSVILLE_AD_UNIT_INTERSTITIAL),
              "SUDSVILLE_AD_UNIT_INTERSTITIAL must be 16 lowercase hexadecimal digits");
static_assert(IsUnitIdForm(SUDSVILLE_AD_UNIT_REWARDED),
              "SUDSVILLE_AD_UNIT_REWARDED must be 16 lowercase hexadecimal digits");
static_assert(IsUnitIdForm(SUDSVILLE_AD_UNIT_BANNER),
              "SUDSVILLE_AD_UNIT_BANNER must be 16 lowercase hexadecimal digits");

ads::AdNetwork& Network() {
    return ads::AdNetwork::Instance();
}

}  // namespace

// These four are built during static initialisation, so a wrapper must not be constructed by a
// static object of another source file, which might run before they hold their values.
const std::string AdNetworkWrapper::key = SUDSVILLE_ADS_SDK_KEY;
const std::string AdNetworkWrapper::interstitialAdUnitId = SUDSVILLE_AD_UNIT_INTERSTITIAL;
const std::string AdNetworkWrapper::rewardedAdUnitId = SUDSVILLE_AD_UNIT_REWARDED;
const std::string AdNetworkWrapper::bannerAdUnitId = SUDSVILLE_AD_UNIT_BANNER;

// The order matters: the handler is subscribed before InitializeSdk so that the initialised event
// cannot pass unheard, and the key is set before the start that needs it. Without that event no
// unit would ever be registered or loaded.
AdNetworkWrapper::AdNetworkWrapper() {
    subscriptions_.push_back(
        Network().OnSdkInitializedEvent.Subscribe({this, &AdNetworkWrapper::OnSdkInitialized}));
    Network().SetSdkKey(key);
    Network().InitializeSdk();
}

// Takes a member function without arguments, so a retry carries no state of its own and reads the
// wrapper's fields afresh when it runs. With no root there is nothing to host the wait: the action
// is dropped, not run at once.
void AdNetworkWrapper::AfterRealTime(void (AdNetworkWrapper::*action)(), float seconds) {
    engine::Behaviour* root = Services::root();
    if (!root) {
        return;
    }
    // The lambda holds a weak pointer to the cell self_ owns, not the bare this. The cell dies
    // with the wrapper, so lock() then returns null and the action is skipped. Capturing this
    // would call into a destroyed object.
    std::weak_ptr<AdNetworkWrapper*> self = self_;
    Util::WaitRealTime(
        root,
        [self, action] {
            if (auto alive = self.lock()) {
                ((*alive)->*action)();
            }
        },
        seconds);
}

// Each call adds a full set of handlers to the list, so this has to run once per wrapper; a second
// run would make every handler act twice on one event.
void AdNetworkWrapper::OnSdkInitialized(ads::SdkConfiguration /*configuration*/) {
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeBannerAds();
}

// Handlers go in before the first load, so its outcome is heard however soon it arrives. A load
// failure missed here would leave no one to schedule the retry.
void AdNetworkWrapper::InitializeInterstitialAds() {
    ads::AdNetwork& network = Network();
    subscriptions_.push_back(network.OnInterstitialLoadedEvent.Subscribe(
        {this, &AdNetworkWrapper::OnInterstitialLoadedEvent}));
    subscriptions_.push_back(network.OnInterstitialLoadFailedEvent.Subscribe(
        {this, &AdNetworkWrapper::OnInterstitialFailedEvent}));
    subscriptions_.push_back(network.OnInterstitialAdFailedToDisplayEvent.Subscribe(
        {this, &AdNetworkWrapper::InterstitialFailedToDisplayEvent}));
    subscriptions_.push_back(network.OnInterstitialHiddenEvent.Subscribe(
        {this, &AdNetworkWrapper::OnInterstitialDismissedEvent}));
    LoadInterstitial();
}

void AdNetworkWrapper::InitializeRewardedAds() {
    ads::AdNetwork& network = Network();
    subscriptions_.push_back(network.OnRewardedAdLoadedEvent.Subscribe(
        {this, &AdNetworkWrapper::OnRewardedAdLoadedEvent}));
    subscriptions_.push_back(network.OnRewardedAdLoadFailedEvent.Subscribe(
        {this, &AdNetworkWrapper::OnRewardedAdFailedEvent}));
    subscriptions_.push_back(network.OnRewardedAdFailedToDisplayEvent.Subscribe(
        {this, &AdNetworkWrapper::OnRewardedAdFailedToDisplayEvent}));
    subscriptions_.push_back(network.OnRewardedAdDisplayedEvent.Subscribe(
        {this, &AdNetworkWrapper::OnRewardedAdDisplayedEvent}));
    subscriptions_.push_back(network.OnRewardedAdClickedEvent.Subscribe(
        {this, &AdNetworkWrapper::OnRewardedAdClickedEvent}));
    subscriptions_.push_back(network.OnRewardedAdHiddenEvent.Subscribe(
        {this, &AdNetworkWrapper::OnRewardedAdDismissedEvent}));
    subscriptions_.push_back(network.OnRewardedAdReceivedRewardEvent.Subscribe(
        {this, &AdNetworkWrapper::OnRewardedAdReceivedRewardEvent}));
    // Logged before the first request is made, so it shows the state at start-up and not the
    // outcome of that request.
    LogRewardedReadiness();
    LoadRewardedAd();
}

// The banner is created last, once both handlers are in place. BannerLoaded is the only place that
// sets isBannerLoaded, and ShowBanner waits for that flag.
void AdNetworkWrapper::InitializeBannerAds() {
    ads::AdNetwork& network = Network();
    subscriptions_.push_back(
        network.OnBannerAdLoadedEvent.Subscribe({this, &AdNetworkWrapper::BannerLoaded}));
    subscriptions_.push_back(
        network.OnBannerAdLoadFailedEvent.Subscribe({this, &AdNetworkWrapper::BannerLoadFail}));
    network.CreateBanner(bannerAdUnitId, ads::BannerPosition::BottomCenter);
    network.SetBannerBackgroundColor(bannerAdUnitId, {0, 0, 0, 1});
}

void AdNetworkWrapper::LoadInterstitial() {
    Network().LoadInterstitial(interstitialAdUnitId);
}

void AdNetworkWrapper::LoadRewardedAd() {
    Network().LoadRewardedAd(rewardedAdUnitId);
}

void AdNetworkWrapper::LogRewardedReadiness() {
    Debug::Log(
        Network().IsRewardedAdReady(rewardedAdUnitId) ? "rewarded ready." : "rewarded not ready.",
        true);
}

// The callbacks are stored before readiness is checked, so the refusal below reaches this
// request's onFail and not the one of an earlier request. They stay stored afterwards, and the
// event handlers read them later.
void AdNetworkWrapper::ShowRewarded(std::function<void()> success, std::function<void()> fail) {
    onSuccess = std::move(success);
    onFail = std::move(fail);
    LogRewardedReadiness();
    // Both tests are needed. The flag only tells that a load has been reported with no load
    // failure since, and it stays true after an advert is shown; the network's own answer tells
    // whether one can be shown now.
    if (Network().IsRewardedAdReady(rewardedAdUnitId) && isRewardedLoaded) {
        Network().ShowRewardedAd(rewardedAdUnitId);
        return;
    }
    // Noted before the callback runs, so a refused request appears in the outside calls ahead of
    // anything the callback records.
    engine::Engine::Get().outsideCalls.Record(
        {{"advert", {{"unit", "rewarded"}, {"what", "failed"}, {"reason", "not ready"}}}});
    if (onFail) {
        onFail();
    }
}

// No caller is told the outcome. When none is ready the request is simply dropped, and the
// handlers carry on loading by themselves.
void AdNetworkWrapper::ShowInterstitial() {
    if (Network().IsInterstitialReady(interstitialAdUnitId)) {
        Network().ShowInterstitial(interstitialAdUnitId);
    }
}

void AdNetworkWrapper::ShowBanner() {
    Debug::Log("banner show starts ", true);
    if (isBannerLoaded) {
        Network().ShowBanner(bannerAdUnitId);
        return;
    }
    // The retry calls this same method, which tests the flag again. A banner that loads 4 s after
    // the first call is therefore shown at the second retry, at about 6 s.
    AfterRealTime(&AdNetworkWrapper::ShowBanner, kRetrySeconds);
}

void AdNetworkWrapper::HideBanner() {
    Network().HideBanner(bannerAdUnitId);
}

// The handlers' parameters are by value as the advert network's events hand them.
// NOLINTBEGIN(performance-unnecessary-value-param)
void AdNetworkWrapper::OnInterstitialLoadedEvent(std::string /*adUnitId*/) {}

// The wait keeps a lasting failure, such as a missing connection, from turning into an unbroken
// run of requests: a failure that repeats leads to one request per wait.
void AdNetworkWrapper::OnInterstitialFailedEvent(std::string /*adUnitId*/, int /*errorCode*/) {
    AfterRealTime(&AdNetworkWrapper::LoadInterstitial, kRetrySeconds);
}

void AdNetworkWrapper::InterstitialFailedToDisplayEvent(std::string /*adUnitId*/,
                                                        int /*errorCode*/) {
    LoadInterstitial();
}

// The advert just closed has been used up, so the next one is requested now to give it the whole
// time until the next show.
void AdNetworkWrapper::OnInterstitialDismissedEvent(std::string /*adUnitId*/) {
    LoadInterstitial();
}

void AdNetworkWrapper::OnRewardedAdLoadedEvent(std::string /*adUnitId*/) {
    isRewardedLoaded = true;
    Debug::Log("OnRewardedAdLoadedEvent", true);
}

void AdNetworkWrapper::OnRewardedAdFailedEvent(std::string /*adUnitId*/, int /*errorCode*/) {
    // Cleared before the wait, so ShowRewarded refuses with onFail during it. The flag returns to
    // true only when a later load is reported.
    isRewardedLoaded = false;
    Debug::Log("OnRewardedAdFailedEvent", true);
    AfterRealTime(&AdNetworkWrapper::LoadRewardedAd, kRetrySeconds);
}

void AdNetworkWrapper::OnRewardedAdFailedToDisplayEvent(std::string /*adUnitId*/,
                                                        int /*errorCode*/) {
    Debug::Log("OnRewardedAdFailedToDisplayEvent", true);
    // The load is requested before the callback runs, so the replacement is already on its way
    // when the caller hears of the failure.
    LoadRewardedAd();
    // Nothing showed and nothing will close: without this the caller, which stopped taking taps
    // for the advert, would wait for good. It may offer the advert again once one has loaded.
    if (std::function<void()> fail = onFail) {
        fail();
    }
}

void AdNetworkWrapper::OnRewardedAdDisplayedEvent(std::string /*adUnitId*/) {
    Debug::Log("OnRewardedAdDisplayedEvent", true);
}

void AdNetworkWrapper::OnRewardedAdClickedEvent(std::string /*adUnitId*/) {
    Debug::Log("OnRewardedAdClickedEvent", true);
}

// Closing always leads to onFail, even when the reward has been granted, because nothing here
// records that onSuccess ran. A caller's onFail must therefore be harmless after its onSuccess.
void AdNetworkWrapper::OnRewardedAdDismissedEvent(std::string /*adUnitId*/) {
    LoadRewardedAd();
    // A copy: the callback may ask for the next advert, which replaces the stored ones.
    if (std::function<void()> fail = onFail) {
        fail();
    }
}

void AdNetworkWrapper::OnRewardedAdReceivedRewardEvent(std::string /*adUnitId*/,
                                                       ads::Reward /*reward*/) {
    // Copied for the same reason as in the closing handler: the callback may call ShowRewarded,
    // which would replace the function while it is running. The stored callbacks are not cleared
    // here, so the closing handler still finds onFail.
    if (std::function<void()> success = onSuccess) {
        success();
    }
}

void AdNetworkWrapper::BannerLoaded(std::string /*adUnitId*/) {
    isBannerLoaded = true;
    Debug::Log("banner Loaded", true);
}

// Unlike the other two units, a failed banner schedules no request here. The flag goes false, and
// a pending ShowBanner keeps checking until a load is reported.
void AdNetworkWrapper::BannerLoadFail(std::string /*adUnitId*/, int /*errorCode*/) {
    Debug::Log("banner Load Fail", true);
    isBannerLoaded = false;
}
// NOLINTEND(performance-unnecessary-value-param)

}  // namespace game
