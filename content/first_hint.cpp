#include "content/first_hint.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/particles/particle_emitter.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/app/game_events_controller.h"
#include "game/app/game_flow.h"
#include "game/app/services.h"
#include "game/localization/localization.h"
#include "game/state/game_data.h"
#include "packages/paint/paint_brush.h"

namespace content {

namespace {

using engine::GameObject;
using engine::ui::RectTransform;

// On the 1080 x 1920 canvas: the hand sweeps over the middle of the screen, where the building
// stands, and the hint reads below it.
constexpr glm::vec2 kHandSize{150, 210};
constexpr glm::vec2 kSweep{300, 160};
constexpr float kSweepCentreY = -80;
// The hint's height below the middle, as a share of the canvas's half height: below the
// platform on a phone, near the bottom edge in a landscape window.
constexpr float kLabelDrop = 0.55f;
constexpr float kLabelDropLandscape = 0.74f;
constexpr glm::vec4 kLabelColor{1, 1, 1, 1};
constexpr glm::vec4 kLabelOutline{0.05f, 0.16f, 0.38f, 1};

float Capsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
    const glm::vec2 pa = p - a;
    const glm::vec2 ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

float RoundBox(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float r) {
    const glm::vec2 q = glm::abs(p - centre) - half + glm::vec2(r);
    return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// A pointing hand, white with a dark outline, its fingertip at the top centre of the picture.
std::shared_ptr<engine::Sprite> HandSprite() {
    constexpr int kW = 75;
    constexpr int kH = 105;
    engine::Image image;
    image.width = kW;
    image.height = kH;
    image.rgba.resize(static_cast<size_t>(kW) * kH * 4);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            // Picture rows run bottom to top here: y = 0 is the bottom row.
            const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            float d = Capsule(p, {37, 92}, {37, 55}, 9);           // index finger
            d = std::min(d, RoundBox(p, {40, 34}, {22, 26}, 12));  // palm and fingers
            d = std::min(d, Capsule(p, {17, 44}, {8, 60}, 7.5f));  // thumb
            d = std::min(d, Capsule(p, {52, 56}, {52, 45}, 8));    // folded fingers
            const float fill = std::clamp(0.5f - d, 0.0f, 1.0f);   // inside
            const float edge = std::clamp(0.5f - std::abs(d + 2.2f) + 1.6f, 0.0f, 1.0f);
            const float shade = 1 - edge;  // the outline is dark
            uint8_t* texel = &image.rgba[(static_cast<size_t>(kH - 1 - y) * kW + x) * 4];
            texel[0] = static_cast<uint8_t>(std::lround((0.10f + 0.90f * shade) * 255));
            texel[1] = static_cast<uint8_t>(std::lround((0.16f + 0.84f * shade) * 255));
            texel[2] = static_cast<uint8_t>(std::lround((0.30f + 0.70f * shade) * 255));
            texel[3] =
                static_cast<uint8_t>(std::lround(std::max(fill, edge * (d < 1 ? 1.f : 0.f)) * 255));
        }
    }
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = "HintHand";
    sprite->pixelSize = {kW, kH};
    sprite->texture = std::make_shared<engine::Texture>(std::move(image));
    return sprite;
}

}  // namespace

void FirstHint::Awake() {
    game::Services::SubscribeWhenHubReady(this, [this](game::GameEventsController& hub) {
        subscriptions_.push_back(
            hub.OnNewBuildingAppearEvent.Subscribe({this, &FirstHint::OnNewBuilding}));
        subscriptions_.push_back(
            hub.OnFoamCompleteEvent.Subscribe({this, &FirstHint::OnFoamComplete}));
        subscriptions_.push_back(
            hub.OnClearCompleteEvent.Subscribe({this, &FirstHint::OnClearComplete}));
    });
}

void FirstHint::Start() {
    if (!canvasRoot) {
        return;
    }
    GameObject* root = GameObject::CreateWith<RectTransform>("FirstHint", canvasRoot.get());
    static_cast<RectTransform*>(root->transform())->Stretch();
    // Made after the rest of the canvas, it would draw over it: a layer of its own below the
    // canvas keeps every panel, button and the fader above the hint.
    auto* layer = root->AddComponent<engine::ui::Canvas>();
    layer->overrideSorting = true;
    layer->sortingOrder = -1;
    root_ = root;

    GameObject* hand = GameObject::CreateWith<RectTransform>("HintHand", root->transform());
    hand_ = static_cast<RectTransform*>(hand->transform());
    hand_->Pin({0.5f, 0.5f}, kHandSize, {0, kSweepCentreY});
    hand_->pivot = {0.5f, 1};  // the fingertip
    auto* image = hand->AddComponent<engine::ui::Image>();
    image->sprite = HandSprite();
    image->raycastTarget = false;

    GameObject* label = GameObject::CreateWith<RectTransform>("HintText", root->transform());
    labelRect_ = static_cast<RectTransform*>(label->transform());
    labelRect_->Pin({0.5f, 0.5f}, {980, 180}, {0, -400});
    label_ = label->AddComponent<engine::ui::Text>();
    label_->fontSize = 76;
    label_->color = kLabelColor;
    label_->outlineColor = kLabelOutline;
    label_->raycastTarget = false;
    root->SetActive(false);
}

bool FirstHint::showing() const {
    return root_ && root_->activeSelf();
}

std::string FirstHint::text() const {
    return label_ ? label_->text() : std::string();
}

void FirstHint::OnNewBuilding(GameObject* /*building*/) {
    const game::GameData* data = game::Services::gameData();
    taught_ = data && data->currentBuildingName == "1_1" && !data->IsHouseSold(1, 1);
    Show(taught_ ? Phase::Foam : Phase::None);
}

void FirstHint::OnFoamComplete() {
    Show(taught_ ? Phase::Rinse : Phase::None);
}

void FirstHint::OnClearComplete() {
    taught_ = false;
    Show(Phase::None);
}

void FirstHint::Show(Phase phase) {
    phase_ = phase;
    loop_ = 0;
    travelled_ = 0;
    steered_ = 0;
    if (root_) {
        root_->SetActive(phase != Phase::None);
    }
    // Held from the moment the lesson begins, before a frame's particles could fly.
    LetJetsSpray(phase == Phase::None);
    ShowText();
}

bool FirstHint::SteeringKeyHeld() {
    using engine::KeyCode;
    for (KeyCode key : {KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::UpArrow,
                        KeyCode::DownArrow, KeyCode::A, KeyCode::D, KeyCode::W, KeyCode::S}) {
        if (engine::Input::GetKey(key)) {
            return true;
        }
    }
    return false;
}

void FirstHint::LetJetsSpray(bool on) {
    // The jets wait inactive for a building: looked for among every object, once.
    if (jets_.empty()) {
        for (const auto& object : engine::Engine::Get().world.objects()) {
            if (object->GetComponent<paint::PaintBrush>()) {
                if (auto* emitter = object->GetComponent<engine::ParticleEmitter>()) {
                    jets_.emplace_back(emitter);
                }
            }
        }
    }
    for (const engine::Ref<engine::ParticleEmitter>& jet : jets_) {
        if (engine::ParticleEmitter* emitter = jet.get()) {
            emitter->emitting = on;
        }
    }
}

void FirstHint::ShowText() {
    if (label_ && phase_ != Phase::None) {
        label_->SetText(
            game::Localization::Format(phase_ == Phase::Foam ? "HintFoam" : "HintRinse", {}));
    }
}

void FirstHint::Update() {
    if (phase_ == Phase::None) {
        return;
    }
    // In the language shown now, should the player have switched it meanwhile.
    ShowText();
    // The player's first real drag of the phase ends the lesson.
    const game::GameFlow* flow = game::Services::gameFlow();
    const bool controls = flow && flow->IsControlsActive();
    // Only the player's own finger (or the keys that steer the nozzle) sprays while the hand
    // shows how.
    const bool steering = SteeringKeyHeld();
    LetJetsSpray((engine::Input::GetMouseButton(0) || steering) && controls);
    if (steering && controls) {
        steered_ += engine::Time::deltaTime();
        if (steered_ >= kRealSteer) {
            Show(Phase::None);
            return;
        }
    }
    const glm::vec2 pointer(engine::Input::mousePosition());
    if (engine::Input::GetMouseButtonDown(0)) {
        lastPointer_ = pointer;
    } else if (engine::Input::GetMouseButton(0) && controls) {
        travelled_ += glm::length(pointer - lastPointer_);
        lastPointer_ = pointer;
        if (travelled_ >= kRealDrag) {
            Show(Phase::None);
            return;
        }
    }
    if (labelRect_ && canvasRoot) {
        const glm::vec2 canvas = canvasRoot->rectSize();
        const float drop = canvas.x > canvas.y ? kLabelDropLandscape : kLabelDrop;
        labelRect_->anchoredPosition = {0, -drop * canvas.y / 2};
    }
    // The hand sweeps to and fro with a gentle rise and fall, as a thumb would.
    loop_ += engine::Time::unscaledDeltaTime();
    const float t = glm::two_pi<float>() * loop_ / kLoopSeconds;
    if (hand_) {
        hand_->anchoredPosition = {kSweep.x * std::sin(t),
                                   kSweepCentreY + kSweep.y * std::sin(2 * t) * 0.5f};
    }
}

FirstHint* BuildFirstHint(engine::ui::RectTransform* canvasRoot) {
    auto* hint = GameObject::Create("FirstHintController")->AddComponent<FirstHint>();
    hint->canvasRoot = canvasRoot;
    return hint;
}

}  // namespace content
