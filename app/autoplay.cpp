#include "app/autoplay.h"

#include <algorithm>

#include <fmt/format.h>

#include "content/content.h"
#include "content/nozzle_feel.h"
#include "engine/core/screen.h"
#include "game/app/main.h"
#include "game/gameplay/building_control.h"
#include "game/gameplay/building_model.h"
#include "game/gameplay/game_controller.h"
#include "game/gameplay/player_controller_v2.h"

namespace app {

namespace {

using State = game::BuildingModel::BuildingCleaningState;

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

game::GameController* Controller() {
    game::Main* root = game::Main::instance();
    return root && root->components ? root->components->gameController.get() : nullptr;
}

}  // namespace

Autoplay* Autoplay::Create(bool quitWhenIdle) {
    engine::GameObject* object = engine::GameObject::Create("Autoplay");
    engine::DontDestroyOnLoad(object);
    auto* bot = object->AddComponent<Autoplay>();
    bot->quitWhenIdle = quitWhenIdle;
    return bot;
}

void Autoplay::Update() {
    const float now = engine::Time::time();
    game::GameController* controller = Controller();
    auto* model = engine::FindObjectOfType<game::BuildingModel>();
    if (!controller || !model) {
        Release();
        return;
    }
    const State state = model->buildingCleaningState;
    if (state == State::Dirty && phase_ != Phase::Foam) {
        phase_ = Phase::Foam;
        building_ = controller->gameData().currentBuildingName;
        phaseStart_ = now;
        lastFoamSeconds_ = lastWashSeconds_ = -1;
        engine::Log::Info(fmt::format("autoplay: foaming {}", building_));
    } else if (phase_ == Phase::Foam && state != State::Dirty) {
        Report(Phase::Foam);
        phase_ = Phase::Wash;
        phaseStart_ = -1;
    } else if (phase_ == Phase::Wash && state == State::Clear) {
        Report(Phase::Wash);
        phase_ = Phase::Done;
        idleSince_ = now;
    }
    if (phase_ == Phase::Wash && phaseStart_ < 0 && controller->isControlsActive) {
        phaseStart_ = now;  // the foam has settled and the water jet is on
    }

    if (state != State::Clear && controller->isControlsActive) {
        Sweep();
    } else {
        Release();
    }
    if (quitWhenIdle && phase_ == Phase::Done && now - idleSince_ > 1.0f) {
        engine::Log::Info("autoplay: nothing more to play");
        engine::Application::Quit();
    }
}

void Autoplay::Report(Phase finished) {
    const float seconds = engine::Time::time() - std::max(phaseStart_, 0.0f);
    (finished == Phase::Foam ? lastFoamSeconds_ : lastWashSeconds_) = seconds;
    engine::Log::Info(fmt::format("autoplay: {} {} in {:.1f} s", building_,
                                  finished == Phase::Foam ? "foamed" : "washed", seconds));
}

void Autoplay::Release() {
    if (pointer_) {
        const glm::vec2 screen(engine::Screen::width(), engine::Screen::height());
        engine::Engine::Get().input.PushPrimaryUp(*pointer_ * screen);
        pointer_.reset();
    }
}

void Autoplay::Sweep() {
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
        engine::Engine::Get().input.PushPrimaryDown(*pointer_ * screen);
        return;
    }
    const glm::vec2 next = *pointer_ + velocity * engine::Time::deltaTime();
    if (next.x < kLeft || next.x > kRight || next.y < kLow || next.y > kHigh) {
        Release();  // the thumb reaches the edge: lift it and start the next stroke
        return;
    }
    pointer_ = next;
    engine::Engine::Get().input.PushPrimaryMove(next * screen);
}

}  // namespace app
