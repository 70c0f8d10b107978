#include "app/autoplay.h"

#include <algorithm>

#include <fmt/format.h>

#include "content/content.h"
#include "content/nozzle_feel.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_query.h"
#include "game/app/game_flow.h"
#include "game/app/services.h"
#include "game/gameplay/building_control.h"
#include "game/gameplay/building_model.h"
#include "game/gameplay/player_controller.h"
#include "game/gameplay/player_controller_v2.h"
#include "game/state/game_data.h"
#include "packages/ads/ad_network.h"

namespace app {

namespace {

using State = game::BuildingModel::BuildingCleaningState;

// Whether the terms screen shows, not yet accepted.
bool TermsAwaitAcceptance(const engine::World& world) {
    for (const game::PublishedScreen::Shown& shown : game::PublishedScreen::ShownScreens(world)) {
        if (shown.screen.contains("terms")) {
            return !shown.screen["terms"]["accepting"].get<bool>();
        }
    }
    return false;
}

// Where strokes may run, in screen fractions: clear of the bar at the top and the edges.
constexpr float kLow = 0.15f;
constexpr float kHigh = 0.72f;
constexpr float kLeft = 0.1f;
constexpr float kRight = 0.9f;
// How far apart the sweeps lie on the building, in world units: a little under the width the
// jets paint, so that neighbouring sweeps overlap.
constexpr float kSweepSpacing = 0.75f;
// How fast the nozzle runs up and down the building, in world units per second: the pace of a
// steady player (the nozzle follows the thumb, so the finger moves as fast on the screen).
constexpr float kSweepSpeed = 2.0f;
// How far above the top mark the nozzle goes: enough to reach the ridge.
constexpr float kAboveTop = 0.5f;
constexpr float kEdge = 0.05f;

}  // namespace

Autoplay* Autoplay::Create(bool quitWhenIdle) {
    engine::GameObject* object = engine::GameObject::Create("Autoplay");
    engine::DontDestroyOnLoad(object);
    auto* bot = object->AddComponent<Autoplay>();
    bot->quitWhenIdle = quitWhenIdle;
    return bot;
}

bool Autoplay::HandleAdvert() {
    const ads::AdNetwork* network = engine().FindService<ads::AdNetwork>();
    if (!network || !network->showing()) {
        advertPressed_ = false;
        return false;
    }
    Release();
    const std::optional<glm::vec2> close = engine::ui::LocateUi(ads::AdNetwork::kCloseButtonName);
    if (!closesAdverts || !close) {
        return true;
    }
    // A tap on the close button once it closes the advert: the interstitial's wait is over, or
    // the rewarded one has granted its reward.
    if (advertPressed_) {
        engine().input.PushPrimaryUp(*close);
        advertPressed_ = false;
    } else if (network->secondsLeft() <= 0) {
        engine().input.PushPrimaryDown(*close);
        advertPressed_ = true;
    }
    return true;
}

void Autoplay::Update() {
    if (AcceptTerms() || HandleAdvert()) {
        return;
    }
    const float now = engine::Time::time();
    if (PlayScreens()) {
        Release();
        idleSince_ = now;
        return;
    }
    const game::GameFlow* controller = game::Services::gameFlow();
    auto* model = engine::FindObjectOfType<game::BuildingModel>();
    if (!controller || !model) {
        Release();
        // Sold and nothing on screen to play: the campaign has come as far as it can.
        if (quitWhenIdle && phase_ == Phase::Done && now - idleSince_ > 1.0f) {
            engine::Log::Notice("autoplay: nothing more to play");
            engine::Application::Quit();
        }
        return;
    }
    const State state = model->buildingCleaningState;
    if (state == State::Dirty && phase_ != Phase::Foam) {
        phase_ = Phase::Foam;
        building_ = controller->gameData().currentBuildingName;
        phaseStart_ = now;
        lastFoamSeconds_ = lastWashSeconds_ = -1;
        engine::Log::Notice(fmt::format("autoplay: foaming {}", building_));
    } else if (phase_ == Phase::Foam && state != State::Dirty) {
        Report(Phase::Foam);
        phase_ = Phase::Wash;
        phaseStart_ = -1;
    } else if (phase_ == Phase::Wash && state == State::Clear) {
        Report(Phase::Wash);
        phase_ = Phase::Done;
        idleSince_ = now;
    }
    if (phase_ == Phase::Wash && phaseStart_ < 0 && controller->IsControlsActive()) {
        phaseStart_ = now;  // the foam has settled and the water jet is on
    }

    if (state != State::Clear && controller->IsControlsActive()) {
        Sweep();
    } else {
        Release();
    }
    if (quitWhenIdle && phase_ == Phase::Done && now - idleSince_ > 1.0f) {
        engine::Log::Notice("autoplay: nothing more to play");
        engine::Application::Quit();
    }
}

bool Autoplay::AcceptTerms() {
    if (!TermsAwaitAcceptance(engine().world)) {
        return false;
    }
    // A tap on the accept button as a finger makes it: down in one frame, up in the next.
    if (const auto at = engine::ui::LocateUi("TermsAcceptButton")) {
        if (termsPressed_) {
            engine().input.PushPrimaryUp(*at);
        } else {
            engine().input.PushPrimaryDown(*at);
        }
        termsPressed_ = !termsPressed_;
    }
    return true;
}

void Autoplay::Report(Phase finished) {
    const float seconds = engine::Time::time() - std::max(phaseStart_, 0.0f);
    (finished == Phase::Foam ? lastFoamSeconds_ : lastWashSeconds_) = seconds;
    engine::Log::Notice(fmt::format("autoplay: {} {} in {:.1f} s", building_,
                                    finished == Phase::Foam ? "foamed" : "washed", seconds));
}

void Autoplay::Release() {
    if (pointer_) {
        const glm::vec2 screen(engine::Screen::width(), engine::Screen::height());
        engine().input.PushPrimaryUp(*pointer_ * screen);
        pointer_.reset();
    }
}

void Autoplay::Sweep() {
    if (auto* chasing = engine::FindObjectOfType<game::PlayerController>()) {
        ChaseSweep(chasing);
        return;
    }
    auto* nozzle = engine::FindObjectOfType<game::PlayerControllerV2>();
    if (!nozzle || !nozzle->targetClamp || !nozzle->targetClamp->targetUp ||
        !nozzle->targetClamp->targetDown) {
        Release();
        return;
    }
    // Turn round at the ends of the nozzle's reach.
    const float top = nozzle->targetClamp->targetUp->position().y;
    const float bottom = nozzle->targetClamp->targetDown->position().y + nozzle->minHeightDelta;
    const float high = std::min(top + kAboveTop, top + nozzle->maxHeightDelta);
    const float y = nozzle->transform()->position().y;
    const float x = nozzle->transform()->localPosition().x;
    if (y >= high - kEdge) {
        vertical_ = -1;
    } else if (y <= bottom + kEdge) {
        vertical_ = 1;
    }
    if (x >= nozzle->xMax - kEdge) {
        sideways_ = -1;
    } else if (x <= nozzle->xMin + kEdge) {
        sideways_ = 1;
    }
    // Up and down at a steady pace; sideways by one sweep's spacing per pass.
    const float speed = std::min(kSweepSpeed, nozzle->playerSpeed);
    const float passSeconds = std::max(0.2f, (high - bottom) / speed);
    const glm::vec2 worldVelocity(sideways_ * kSweepSpacing / passSeconds, vertical_ * speed);
    const auto* thumb = dynamic_cast<const content::ThumbNozzle*>(nozzle);
    const glm::vec2 velocity =
        thumb ? thumb->DragForWorldSpeed(worldVelocity) : worldVelocity / nozzle->playerSpeed;

    const glm::vec2 screen(engine::Screen::width(), engine::Screen::height());
    if (!pointer_) {
        // A new stroke starts at the side of the screen it moves away from.
        pointer_ = glm::vec2(velocity.x > 0 ? kLeft : kRight, velocity.y > 0 ? kLow : kHigh);
        engine().input.PushPrimaryDown(*pointer_ * screen);
        return;
    }
    const glm::vec2 next = *pointer_ + velocity * engine::Time::deltaTime();
    if (next.x < kLeft || next.x > kRight || next.y < kLow || next.y > kHigh) {
        Release();  // the thumb reaches the edge: lift it and start the next stroke
        return;
    }
    pointer_ = next;
    engine().input.PushPrimaryMove(next * screen);
}

}  // namespace app

namespace app {

namespace {
// The chasing finger's speed up and down, in screen heights per second: well over the drag
// threshold, slow enough that the nozzle keeps up.
constexpr float kChaseFingerSpeed = 0.8f;
// The finger keeps this far inside the screen's edges.
constexpr float kChaseMargin = 0.02f;
}  // namespace

void Autoplay::ChaseSweep(game::PlayerController* nozzle) {
    engine::Camera* camera = engine::Camera::main();
    engine::Transform* rig = nozzle->transform()->parent();
    if (!camera || !rig || !nozzle->targetClamp || !nozzle->targetClamp->targetUp ||
        !nozzle->targetClamp->targetDown) {
        Release();
        return;
    }
    // The nozzle's reach on the screen, as the finger sees it: the rig's centre line from just
    // above the lowest height to just above the roof, and its sideways bounds.
    const glm::vec2 screen(engine::Screen::width(), engine::Screen::height());
    auto onScreen = [&](float localX, float worldY) {
        glm::vec3 point = rig->TransformPoint({localX, 0, 0});
        point.y = worldY;
        const glm::vec3 pixel = camera->WorldToScreenPoint(point);
        return glm::clamp(glm::vec2(pixel) / screen, glm::vec2(kChaseMargin),
                          glm::vec2(1 - kChaseMargin));
    };
    const float top = nozzle->targetClamp->targetUp->position().y;
    const float lowest = rig->TransformPoint({0, nozzle->yMin, 0}).y;
    const float low = onScreen(0, lowest + kEdge).y;
    const float high = onScreen(0, std::min(top + kAboveTop, rig->position().y + nozzle->yMax)).y;
    const float left = onScreen(nozzle->xMin, top).x;
    const float right = onScreen(nozzle->xMax, top).x;
    if (!pointer_) {
        pointer_ = glm::vec2(left, low);
        vertical_ = sideways_ = 1;
        engine().input.PushPrimaryDown(*pointer_ * screen);
        return;
    }
    glm::vec2 at = *pointer_;
    if (at.y >= high) {
        vertical_ = -1;
    } else if (at.y <= low) {
        vertical_ = 1;
    }
    if (at.x >= right) {
        sideways_ = -1;
    } else if (at.x <= left) {
        sideways_ = 1;
    }
    // Sideways by one sweep's spacing per pass, as for the dragged nozzle.
    const float passSeconds = std::max(0.2f, (high - low) / kChaseFingerSpeed);
    const float spacing =
        (right - left) / std::max(0.1f, nozzle->xMax - nozzle->xMin) * kSweepSpacing;
    const float dt = engine::Time::deltaTime();
    at.y = std::clamp(at.y + vertical_ * kChaseFingerSpeed * dt, std::min(low, high),
                      std::max(low, high));
    at.x = std::clamp(at.x + sideways_ * spacing / passSeconds * dt, std::min(left, right),
                      std::max(left, right));
    pointer_ = at;
    engine().input.PushPrimaryMove(at * screen);
}

}  // namespace app
