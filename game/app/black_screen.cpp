#include "game/app/black_screen.h"

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/app/debug.h"

namespace game {

namespace {
// Above every other canvas layer of the game.
constexpr int kFaderSortingOrder = 30000;
}  // namespace

void BlackScreen::SetBlackScreen(Util::Action onSetBlack_, Util::Action onSetClear_) {
    onSetBlack = std::move(onSetBlack_);
    onSetClear = std::move(onSetClear_);
    if (!started) {
        calledBeforeStart = true;
    }
    if (!enabled()) {
        // Idle: the first step counts from here.
        const engine::TimeState& time = engine().time;
        lastRealTime = time.realtimeSinceStartup;
        lastFrame = time.frameCount;
    }
    SetCatchesInput(true);
    SetEnabled(true);
    targetAlpha = 1;
}

void BlackScreen::ForceSetBlackScreen(Util::Action onSetBlack_, Util::Action onSetClear_) {
    SetBlackScreen(std::move(onSetBlack_), std::move(onSetClear_));
    alpha = 1;
}

void BlackScreen::Start() {
    started = true;
    if (!myImage) {
        Debug::LogError("BlackScreen has no image on " + gameObject()->name, false);
    }
    // Normally nothing is running yet and the image starts letting taps through; a fade asked
    // for before this point keeps blocking them.
    if (!calledBeforeStart) {
        SetCatchesInput(false);
    }
}

void BlackScreen::Update() {
    const float step = changeSpeed * RealStep();
    alpha += targetAlpha - alpha >= 0 ? step : -step;
    ShowAlpha();
    if (alpha >= 1 && targetAlpha >= 1) {
        targetAlpha = 0;
        if (onSetBlack) {
            onSetBlack();
        }
    }
    if (alpha <= 0 && targetAlpha <= 0) {
        SetCatchesInput(false);
        SetEnabled(false);
        if (onSetClear) {
            onSetClear();
        }
    }
}

float BlackScreen::RealStep() {
    const engine::TimeState& time = engine().time;
    // The engine caps its frame delta; the real clock is not capped. When the fader did not see
    // the previous frame (it was started earlier in this one, or its object was inactive), the
    // frame's own delta is all there is to go by.
    double seconds = time.unscaledDeltaTime;
    if (lastFrame == time.frameCount - 1) {
        seconds = time.realtimeSinceStartup - lastRealTime;
    }
    lastRealTime = time.realtimeSinceStartup;
    lastFrame = time.frameCount;
    return static_cast<float>(seconds);
}

void BlackScreen::SetCatchesInput(bool value) {
    if (engine::ui::Image* image = myImage.get()) {
        image->raycastTarget = value;
    }
}

void BlackScreen::ShowAlpha() {
    if (engine::ui::Image* image = myImage.get()) {
        image->color = glm::vec4(0, 0, 0, alpha);
    }
}

BlackScreen* BuildBlackScreen(engine::Transform* canvasRoot) {
    engine::GameObject* object =
        engine::GameObject::CreateWith<engine::ui::RectTransform>("BlackScreen", canvasRoot);
    static_cast<engine::ui::RectTransform*>(object->transform())->Stretch();
    auto* layer = object->AddComponent<engine::ui::Canvas>();
    layer->overrideSorting = true;
    layer->sortingOrder = kFaderSortingOrder;
    auto* image = object->AddComponent<engine::ui::Image>();
    image->color = glm::vec4(0, 0, 0, 0);
    image->raycastTarget = false;
    auto* fader = object->AddComponent<BlackScreen>();
    fader->myImage = image;
    fader->SetEnabled(false);
    return fader;
}

}  // namespace game
