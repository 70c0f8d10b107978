/*
 * Plays the part of an advert network inside the process, with no real one behind it. Loading,
 * starting and display failures are answered through later_, so those events arrive in a later
 * Tick and not inside the request. A full-screen advert goes from Load through Show to Close, with
 * one at a time held in showing_; the banner has its own state beside it. Tick runs due callbacks,
 * then moves the advert on, and UpdateOverlay redraws the screen from the current state. The mode
 * in settings decides which outcome is played.
 */
#include "packages/ads/ad_network.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "packages/ads/ad_creatives.h"
#include "packages/ads/ad_overlay.h"

namespace ads {

namespace {

const char* UnitName(AdKind kind) {
    return kind == AdKind::Rewarded ? "rewarded" : "interstitial";
}
}  // namespace

AdNetwork::AdNetwork() {
    std::string error;
    settings = Settings::FromEnvironment(error);
    // A bad setting is only warned about; the network goes on with the settings that were
    // returned.
    if (!error.empty()) {
        engine::Log::Warning(error);
    }
}

AdNetwork::~AdNetwork() = default;

AdNetwork& AdNetwork::Instance() {
    return engine::Engine::Get().Service<AdNetwork>();
}

double AdNetwork::Now() {
    return engine::Engine::Get().time.realtimeSinceStartup;
}

AdOverlay* AdNetwork::Overlay() {
    // Made on first need and kept across scene loads, so a change of scene does not stop the clock
    // that callbacks wait on.
    if (!overlay_) {
        engine::GameObject* host = engine::GameObject::Create("AdvertNetwork");
        engine::DontDestroyOnLoad(host);
        host_ = host;
        overlay_ = host->AddComponent<AdOverlay>();
    }
    return overlay_.get();
}

void AdNetwork::Later(double seconds, std::function<void()> run) {
    Overlay();  // its frame calls are the network's clock
    // A delay of 0 still means a later RunDue: the callback does not run inside this call, and one
    // asked for by a running callback waits for the next Tick.
    later_.At(Now() + seconds, std::move(run));
}

void AdNetwork::Note(const char* unit, const char* what) {
    engine::Engine::Get().outsideCalls.Record({{"advert", {{"unit", unit}, {"what", what}}}});
}

void AdNetwork::InitializeSdk() {
    if (initialized_ || initializing_) {
        return;
    }
    initializing_ = true;
    // A short start, as a network needs to reach its servers.
    Later(std::min(settings.loadLatency, 0.25), [this] {
        // Both flags change before the event, so a listener can call Load at once and not be
        // turned away.
        initializing_ = false;
        initialized_ = true;
        OnSdkInitializedEvent.Invoke(SdkConfiguration{});
    });
}

void AdNetwork::Load(const std::string& adUnitId, AdKind kind) {
    // The first request for an id creates its record, and the latest request decides its kind.
    Unit& unit = units_[adUnitId];
    unit.kind = kind;
    // The unit is not marked as loading here, so a request made after the start goes through
    // normally.
    if (!initialized_) {
        Later(0, [this, adUnitId, kind] {
            (kind == AdKind::Rewarded ? OnRewardedAdLoadFailedEvent : OnInterstitialLoadFailedEvent)
                .Invoke(adUnitId, kNotInitialized);
        });
        return;
    }
    // A repeated request adds no event of its own: while loading, the first request's answer
    // serves both, and a loaded unit stays as it is.
    if (unit.loading || unit.loaded) {
        return;
    }
    unit.loading = true;
    Later(settings.loadLatency, [this, adUnitId, kind] {
        // Looked up again by id, so the callback holds no reference into units_ while it waits.
        Unit& done = units_[adUnitId];
        done.loading = false;
        const bool rewarded = kind == AdKind::Rewarded;
        // The mode is read when the answer falls due, so a change made during loading still
        // counts. A failed unit stays unloaded and can be asked for again.
        if (settings.mode == Mode::NoFill) {
            (rewarded ? OnRewardedAdLoadFailedEvent : OnInterstitialLoadFailedEvent)
                .Invoke(adUnitId, kNoFill);
            return;
        }
        done.loaded = true;
        (rewarded ? OnRewardedAdLoadedEvent : OnInterstitialLoadedEvent).Invoke(adUnitId);
    });
}

void AdNetwork::LoadInterstitial(const std::string& adUnitId) {
    Load(adUnitId, AdKind::Interstitial);
}

void AdNetwork::LoadRewardedAd(const std::string& adUnitId) {
    Load(adUnitId, AdKind::Rewarded);
}

bool AdNetwork::IsInterstitialReady(const std::string& adUnitId) const {
    auto it = units_.find(adUnitId);
    // Being loaded is not enough: a unit loaded as the other kind is not ready here.
    return initialized_ && it != units_.end() && it->second.loaded &&
           it->second.kind == AdKind::Interstitial;
}

bool AdNetwork::IsRewardedAdReady(const std::string& adUnitId) const {
    auto it = units_.find(adUnitId);
    return initialized_ && it != units_.end() && it->second.loaded &&
           it->second.kind == AdKind::Rewarded;
}

void AdNetwork::ShowInterstitial(const std::string& adUnitId) {
    Show(adUnitId, AdKind::Interstitial);
}

void AdNetwork::ShowRewardedAd(const std::string& adUnitId) {
    Show(adUnitId, AdKind::Rewarded);
}

void AdNetwork::FailToDisplay(const std::string& adUnitId, AdKind kind, int code) {
    engine::Engine::Get().outsideCalls.Record(
        {{"advert", {{"unit", UnitName(kind)}, {"what", "failed"}, {"error", code}}}});
    Later(0, [this, adUnitId, kind, code] {
        (kind == AdKind::Rewarded ? OnRewardedAdFailedToDisplayEvent
                                  : OnInterstitialAdFailedToDisplayEvent)
            .Invoke(adUnitId, code);
    });
}

void AdNetwork::Show(const std::string& adUnitId, AdKind kind) {
    const bool ready =
        kind == AdKind::Rewarded ? IsRewardedAdReady(adUnitId) : IsInterstitialReady(adUnitId);
    // The order of these checks matters: a request refused because another advert is showing
    // returns before the unit is marked as used, so it stays loaded for the next try.
    if (!ready) {
        FailToDisplay(adUnitId, kind, kAdNotReady);
        return;
    }
    if (showing_) {
        FailToDisplay(adUnitId, kind, kAlreadyShowing);
        return;
    }
    // A shown (or failed) advert is used up: the unit loads again when asked.
    units_[adUnitId].loaded = false;
    if (settings.mode == Mode::FailDisplay) {
        FailToDisplay(adUnitId, kind, kDisplayFailed);
        return;
    }
    const int creatives = static_cast<int>(Creatives().size());
    // The remainder walks through the creatives in turn: with five of them, 0 to 4 and then 0
    // again. The two false values are rewarded and rewardSent.
    showing_ = Showing{kind, adUnitId, Now(), false, false, nextCreative_++ % creatives};
    UpdateOverlay();
    // The game's sound stays lowered until Close sets it back to 1.
    engine::Engine::Get().Service<engine::AudioSystem>().SetDuck(kDuckGain);
    Note(UnitName(kind), "shown");
    if (kind == AdKind::Rewarded) {
        Later(0, [this, adUnitId] { OnRewardedAdDisplayedEvent.Invoke(adUnitId); });
    }
}

void AdNetwork::GrantReward() {
    // Needs an advert on screen. The mark is set before the event, so Close does not grant a
    // second time even if the mode turns to WatchHiddenFirst meanwhile.
    showing_->rewardSent = true;
    Note("rewarded", "rewarded");
    OnRewardedAdReceivedRewardEvent.Invoke(showing_->unit, Reward{"coins", 1});
}

void AdNetwork::Close() {
    if (!showing_) {
        return;
    }
    // Copied because showing_ is emptied before the events go out; a listener of the hidden event
    // then finds the screen free for another advert.
    Showing closed = *showing_;
    // In this mode the reward follows the hidden event instead of preceding it. An advert closed
    // before its countdown ended has rewarded unset and earns nothing.
    const bool rewardAfterHidden = closed.kind == AdKind::Rewarded && closed.rewarded &&
                                   !closed.rewardSent && settings.mode == Mode::WatchHiddenFirst;
    showing_.reset();
    UpdateOverlay();
    engine::Engine::Get().Service<engine::AudioSystem>().SetDuck(1);
    Note(UnitName(closed.kind), "closed");
    if (closed.kind == AdKind::Interstitial) {
        OnInterstitialHiddenEvent.Invoke(closed.unit);
        return;
    }
    OnRewardedAdHiddenEvent.Invoke(closed.unit);
    if (rewardAfterHidden) {
        Note("rewarded", "rewarded");
        OnRewardedAdReceivedRewardEvent.Invoke(closed.unit, Reward{"coins", 1});
    }
}

void AdNetwork::OnCloseTapped() {
    if (!showing_) {
        return;
    }
    const double elapsed = Now() - showing_->shownAt;
    // Only interstitials hold back an early tap. A rewarded advert closes at any time, without a
    // reward if its countdown has not ended.
    if (showing_->kind == AdKind::Interstitial && elapsed < kInterstitialCloseDelay &&
        !settings.instant) {
        return;  // not closable yet
    }
    Close();
}

void AdNetwork::OnActionTapped() {
    if (!showing_) {
        return;
    }
    Note(UnitName(showing_->kind), "clicked");
    if (showing_->kind == AdKind::Rewarded) {
        OnRewardedAdClickedEvent.Invoke(showing_->unit);
    }
}

void AdNetwork::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    // Replaces an earlier banner together with its settings, then starts loading at once.
    banner_ = Banner{};
    banner_->unit = adUnitId;
    banner_->position = position;
    LoadBanner();
}

void AdNetwork::LoadBanner() {
    if (!banner_ || banner_->loading) {
        return;
    }
    banner_->loading = true;
    Later(settings.loadLatency, [this] {
        if (!banner_) {
            return;
        }
        // Cleared before the retry below is queued, since LoadBanner returns early while it is
        // set.
        banner_->loading = false;
        if (settings.mode == Mode::NoFill) {
            banner_->loaded = false;
            OnBannerAdLoadFailedEvent.Invoke(banner_->unit, kNoFill);
            // Banners keep trying on their own.
            Later(kBannerRetry, [this] { LoadBanner(); });
        } else {
            banner_->loaded = true;
            OnBannerAdLoadedEvent.Invoke(banner_->unit);
        }
        UpdateOverlay();
    });
}

void AdNetwork::SetBannerBackgroundColor(const std::string& adUnitId, glm::vec4 color) {
    if (banner_ && banner_->unit == adUnitId) {
        banner_->background = color;
        UpdateOverlay();
    }
}

void AdNetwork::ShowBanner(const std::string& adUnitId) {
    if (!banner_ || banner_->unit != adUnitId) {
        engine::Log::Warning("advert network: no banner was created for this unit");
        return;
    }
    // Records only the wish to be seen: a banner still loading appears when its load succeeds and
    // the callback updates the overlay.
    banner_->visible = true;
    Note("banner", "shown");
    UpdateOverlay();
}

void AdNetwork::HideBanner(const std::string& adUnitId) {
    if (!banner_ || banner_->unit != adUnitId) {
        return;
    }
    banner_->visible = false;
    Note("banner", "hidden");
    UpdateOverlay();
}

std::optional<AdKind> AdNetwork::showing() const {
    return showing_ ? std::optional<AdKind>(showing_->kind) : std::nullopt;
}

bool AdNetwork::bannerOnScreen() const {
    return overlay_ && overlay_->bannerShown();
}

double AdNetwork::secondsLeft() const {
    if (!showing_) {
        return 0;
    }
    const double length =
        showing_->kind == AdKind::Rewarded ? kRewardedCountdown : kInterstitialCloseDelay;
    // Held at 0 once the time is up, so the countdown shown never turns negative.
    return std::max(0.0, length - (Now() - showing_->shownAt));
}

void AdNetwork::UpdateOverlay() {
    // Starts from an empty view each time, so whatever is not filled in below is absent from the
    // view handed to the overlay.
    AdView view;
    if (banner_ && banner_->visible && banner_->loaded) {
        view.banner =
            AdView::Banner{banner_->background, banner_->position == BannerPosition::TopCenter};
    }
    if (showing_) {
        view.fullScreen = AdView::FullScreen{showing_->kind, showing_->creative, secondsLeft(),
                                             showing_->rewarded, settings.instant};
    }
    Overlay()->Show(view);
}

void AdNetwork::Tick() {
    const double now = Now();
    // Due callbacks in the order they were asked for; those they ask for wait for a later frame.
    later_.RunDue(now);
    if (!showing_) {
        UpdateOverlay();
        return;
    }
    // Local copies, because a listener of the reward event may close the advert and leave showing_
    // empty before the lines further down.
    const double elapsed = now - showing_->shownAt;
    const bool rewardedKind = showing_->kind == AdKind::Rewarded;
    // The rewarded flag lets this happen once per advert. Skip mode never gets here, and instant
    // does not wait for the countdown.
    if (rewardedKind && !showing_->rewarded && settings.mode != Mode::Skip &&
        (settings.instant || elapsed >= kRewardedCountdown)) {
        showing_->rewarded = true;
        // In the other case only the flag is set, and Close hands out the reward after the hidden
        // event.
        if (settings.mode != Mode::WatchHiddenFirst) {
            GrantReward();
        }
    }
    // An advert already on screen when the mode turns to nofill or faildisplay plays as watched.
    const bool watching = settings.mode != Mode::Skip;
    const double skipAfter = rewardedKind ? kSkipDelay : kInterstitialCloseDelay;
    // With instant set, an advert closes in this same Tick whatever the mode, after any reward
    // above. Without it, only Skip closes adverts by itself, once skipAfter has passed; otherwise
    // the advert waits for a tap.
    if ((settings.instant && watching) ||
        (settings.mode == Mode::Skip && (settings.instant || elapsed >= skipAfter))) {
        Close();
    }
    // Close has already redrawn the overlay; an advert still open is redrawn so its countdown
    // moves on.
    if (showing_) {
        UpdateOverlay();
    }
}

}  // namespace ads
