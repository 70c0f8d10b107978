#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine::ui {
class Button;
class Image;
class Text;
class RectTransform;
}  // namespace engine::ui

namespace ads {

struct Creative;

// What the network draws: a canvas of its own, sorted above every other one, holding the
// full-screen advert (a backdrop that takes every pointer input, the creative's card, a timer
// line and the close button named "AdvertClose") and the banner strip. Built when it is added;
// everything hidden until the network shows it. The buttons call back into the network.
class AdOverlay : public engine::Behaviour {
public:
    static constexpr int kSortingOrder = 32000;
    static constexpr float kBannerHeight = 50;  // reference units

    void ShowFullScreen(const Creative& creative);
    void SetTimer(const std::string& text);
    void SetClose(const std::string& label, bool interactable);
    void HideFullScreen();
    bool fullScreenShown() const;

    void ShowBanner(const Creative& creative, glm::vec4 background, bool top);
    void HideBanner();
    bool bannerShown() const;

protected:
    void Awake() override;
    void Update() override;

private:
    void BuildFullScreen(engine::ui::RectTransform* canvas);
    void BuildBanner(engine::ui::RectTransform* canvas);
    // Sizes the card to the screen: the top row above it, at most 1000 units wide.
    void Fit();

    engine::Ref<engine::GameObject> fullScreen_;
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
