#pragma once

#include <optional>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "packages/ads/ad_network.h"

namespace engine::ui {
class Button;
class Image;
class Text;
class RectTransform;
}  // namespace engine::ui

namespace ads {

struct Creative;

// What the network shows now, for the overlay to draw.
struct AdView {
    struct FullScreen {
        AdKind kind = AdKind::Interstitial;
        int creative = 0;        // which of Creatives()
        double secondsLeft = 0;  // before the reward (rewarded) or the close (interstitial)
        bool rewarded = false;   // a rewarded advert's countdown has ended
        bool instant = false;    // an interstitial closes at once
    };
    struct Banner {
        glm::vec4 background{0, 0, 0, 1};
        bool top = false;
    };
    std::optional<FullScreen> fullScreen;
    std::optional<Banner> banner;  // loaded and asked for
};

// What the network draws: a canvas of its own, sorted above every other one, holding the
// full-screen advert (a backdrop that takes every pointer input, the creative's card, a timer
// line and the close button named "AdvertClose") and the banner strip. Built when it is added;
// everything hidden until the network shows it. The buttons call back into the network.
class AdOverlay : public engine::Behaviour {
public:
    static constexpr int kSortingOrder = 32000;
    static constexpr float kBannerHeight = 50;  // reference units

    // Draws `view`: the full-screen advert with its countdown and close button in the words
    // its state calls for, and the banner, each shown, changed or hidden to match.
    void Show(const AdView& view);
    bool fullScreenShown() const;
    bool bannerShown() const;

protected:
    void Awake() override;
    void Update() override;

private:
    void ShowFullScreen(const Creative& creative);
    void ShowCountdown(const AdView::FullScreen& shown);
    void SetTimer(const std::string& text);
    void SetClose(const std::string& label, bool interactable);
    void HideFullScreen();
    void ShowBanner(const Creative& creative, glm::vec4 background, bool top);
    void HideBanner();

    void BuildFullScreen(engine::ui::RectTransform* canvas);
    void BuildBanner(engine::ui::RectTransform* canvas);
    // Sizes the card to the screen: the top row above it, at most 1000 units wide.
    void Fit();

    engine::Ref<engine::GameObject> fullScreen_;
    int shownCreative_ = -1;
    engine::Ref<engine::ui::Image> card_;
    engine::Ref<engine::ui::Image> picture_;
    engine::Ref<engine::ui::Text> title_;
    engine::Ref<engine::ui::Text> tagline_;
    engine::Ref<engine::ui::Image> action_;
    engine::Ref<engine::ui::Text> actionLabel_;
    engine::Ref<engine::ui::Text> timer_;
    engine::Ref<engine::ui::Text> kindLabel_;
    engine::Ref<engine::ui::Button> close_;
    engine::Ref<engine::ui::Text> closeLabel_;

    engine::Ref<engine::GameObject> banner_;
    engine::Ref<engine::ui::Image> bannerStrip_;
    engine::Ref<engine::ui::Image> bannerCard_;
    engine::Ref<engine::ui::Image> bannerPicture_;
    engine::Ref<engine::ui::Text> bannerTitle_;
    engine::Ref<engine::ui::Text> bannerAction_;
};

}  // namespace ads
