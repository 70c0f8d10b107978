#include "content/sale_pictures.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/common.hpp>
#include <glm/trigonometric.hpp>

#include "content/nozzle.h"
#include "content/ui/dialogs.h"
#include "engine/particles/particle_emitter.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/app/game_events_controller.h"
#include "game/app/services.h"
#include "game/gameplay/building_control.h"
#include "game/gameplay/building_model.h"
#include "game/ui/selling/sale_share.h"
#include "game/ui/selling/share_card.h"

namespace content {

namespace {

using engine::GameObject;
using engine::ui::RectTransform;

// The building's parts are drawn from its second frame on (they start in the first). The frames
// before the picture only build what drawing it needs (Camera::buildsOnly), so that the driver's
// work for the picture's target is not added to the frames that draw its halves.
constexpr int kFramesBeforeDirtyPicture = 3;

// Reference units of the 1080 x 1920 canvas: at the top, between the corner buttons and over
// the bar, which says nothing during a sale; the summary's buttons below stay clear in portrait
// and landscape alike.
constexpr glm::vec2 kNoticeSize{500, 130};
constexpr float kNoticeTop = -40;
constexpr glm::vec4 kNoticeColor{0.05f, 0.16f, 0.32f, 0.9f};
constexpr int kNoticeSortingOrder = kDialogSortingOrder + 10;

engine::MeshRenderer* BodyOf(engine::GameObject* building) {
    auto* control = building ? building->GetComponentInChildren<game::BuildingControl>() : nullptr;
    return control ? control->GetComponent<engine::MeshRenderer>() : nullptr;
}

void MoveToRigLayer(engine::Transform* rig) {
    if (!rig) {
        return;
    }
    for (auto* renderer : rig->gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        renderer->layer = SalePictureTaker::kRigLayer;
    }
    for (auto* emitter :
         rig->gameObject()->GetComponentsInChildren<engine::ParticleEmitter>(true)) {
        emitter->layer = SalePictureTaker::kRigLayer;
    }
}

}  // namespace

void SalePictureTaker::Start() {
    GameObject* eye = GameObject::Create("SalePictureCamera", transform());
    camera_ = eye->AddComponent<engine::Camera>();
    // Never drawn with the frame: it draws only when a picture is taken.
    camera_->SetEnabled(false);
    camera_->cullingMask = 1u << kShownLayer;
    game::Services::SubscribeWhenHubReady(this, [this](game::GameEventsController& hub) {
        subscriptions_.push_back(
            hub.OnNewBuildingAppearEvent.Subscribe({this, &SalePictureTaker::OnNewBuilding}));
        subscriptions_.push_back(
            hub.OnClearCompleteEvent.Subscribe({this, &SalePictureTaker::OnClearComplete}));
    });
}

void SalePictureTaker::OnNewBuilding(engine::GameObject* building) {
    building_ = building;
    framesSinceAppeared_ = 0;
    wantBefore_ = building != nullptr;
    wantAfter_ = false;
    aimed_ = false;
    // One of the building before, should it not have come yet.
    halfDrawn_ = Picture::None;
    coming_ = Picture::None;
    target_.reset();
}

void SalePictureTaker::OnClearComplete() {
    wantAfter_ = aimed_;
}

void SalePictureTaker::LateUpdate() {
    Collect();
    if (halfDrawn_ != Picture::None) {
        if (Finish()) {
            coming_ = halfDrawn_;
        } else if (halfDrawn_ == Picture::Before) {
            aimed_ = false;
        }
        halfDrawn_ = Picture::None;
        return;
    }
    if (wantBefore_ && ++framesSinceAppeared_ < kFramesBeforeDirtyPicture) {
        if (framesSinceAppeared_ == kFramesBeforeDirtyPicture - 1) {
            Build();  // a frame after the one that builds the building's own drawing
        }
    } else if (wantBefore_) {
        auto* model =
            building_ ? building_->GetComponentInChildren<game::BuildingModel>() : nullptr;
        if (!model ||
            model->buildingCleaningState != game::BuildingModel::BuildingCleaningState::Dirty) {
            wantBefore_ = false;  // washed already (a driver's jump): no picture of it dirty
        } else if (Aim()) {
            wantBefore_ = false;
            if (Take()) {
                halfDrawn_ = Picture::Before;
            } else {
                aimed_ = false;
            }
        }
    }
    // The washed one waits for the dirty one still on its way: they share the target. The target
    // went with the dirty one, so it is made again a frame before, as for the dirty one.
    if (wantAfter_ && coming_ == Picture::None && !target_ && MakeTarget()) {
        return;
    }
    if (wantAfter_ && coming_ == Picture::None) {
        wantAfter_ = false;
        if (Take()) {
            halfDrawn_ = Picture::After;
        }
    }
}

void SalePictureTaker::Collect() {
    if (coming_ == Picture::None || !target_) {
        return;
    }
    std::optional<engine::Image> pixels = engine::Renderer::Of(engine()).TakeReadBack(*target_);
    if (!pixels) {
        if (++framesComing_ > kFramesToWaitForPixels) {
            coming_ = Picture::None;
            target_.reset();
        }
        return;
    }
    // Nothing shows the target: it and its depth buffer go until the next picture.
    target_.reset();
    auto picture = std::make_shared<const engine::Image>(std::move(*pixels));
    if (share) {
        if (coming_ == Picture::Before) {
            share->KeepBefore(std::move(picture));
        } else {
            share->KeepAfter(std::move(picture));
        }
    }
    coming_ = Picture::None;
}

// From the front, a little above, as the player looks at it: the building and its platform fill
// the picture with kRoom to spare. The pose is kept for the washed picture.
bool SalePictureTaker::Aim() {
    engine::MeshRenderer* body = BodyOf(building_.get());
    engine::Camera* eye = camera_.get();
    if (!eye || !body || !body->mesh || body->mesh->positions.empty()) {
        return false;
    }
    glm::vec3 low(1e9f), high(-1e9f);
    for (const glm::vec3& p : body->mesh->positions) {
        const glm::vec3 world = body->transform()->TransformPoint(p);
        low = glm::min(low, world);
        high = glm::max(high, world);
    }
    low.y = std::min(low.y, 0.0f);  // down to the ground: the platform shows
    if (const engine::Camera* player = engine::Camera::main()) {
        eye->fieldOfView = player->fieldOfView;
        eye->backgroundColor = player->backgroundColor;
        eye->backgroundTopColor = player->backgroundTopColor;
    }
    const glm::vec3 centre = (low + high) / 2.0f;
    const glm::vec3 half = (high - low) / 2.0f;
    const float tanHeight = std::tan(glm::radians(eye->fieldOfView) / 2);
    const float aspect = static_cast<float>(kPictureSize.x) / static_cast<float>(kPictureSize.y);
    const float fit = std::max(half.y * kRoom / tanHeight, half.x * kRoom / (tanHeight * aspect));
    const float distance = fit + half.z;
    eye->transform()->SetPosition(centre + glm::vec3(0, distance * kLookDown, -distance));
    eye->transform()->LookAt(centre);
    aimed_ = true;
    return true;
}

void SalePictureTaker::Build() {
    engine::Renderer& renderer = engine::Renderer::Of(engine());
    engine::Camera* eye = camera_.get();
    if (!eye || !renderer.drawsPixels() || !Aim()) {
        return;
    }
    MakeTarget();
    aimed_ = false;  // aimed again for the picture itself
}

bool SalePictureTaker::MakeTarget() {
    engine::Renderer& renderer = engine::Renderer::Of(engine());
    engine::Camera* eye = camera_.get();
    if (!eye || !renderer.drawsPixels()) {
        return false;
    }
    if (!target_) {
        target_ = std::make_unique<engine::RenderTexture>(kPictureSize.x, kPictureSize.y);
    }
    eye->buildsOnly = true;
    renderer.RenderToTexture(*eye, *target_);
    eye->buildsOnly = false;
    return true;
}

bool SalePictureTaker::Take() {
    engine::Renderer& renderer = engine::Renderer::Of(engine());
    if (!camera_ || !renderer.drawsPixels()) {
        return false;
    }
    if (!target_) {
        target_ = std::make_unique<engine::RenderTexture>(kPictureSize.x, kPictureSize.y);
    }
    return renderer.RenderToTexture(*camera_, *target_, {0, kPictureSize.y / 2});
}

bool SalePictureTaker::Finish() {
    engine::Renderer& renderer = engine::Renderer::Of(engine());
    if (!camera_ || !target_) {
        return false;
    }
    framesComing_ = 0;
    const int top = kPictureSize.y / 2;
    return renderer.RenderToTextureAndReadLater(*camera_, *target_, {top, kPictureSize.y - top});
}

void ShareNotice::Show(const std::string& text) {
    if (engine::ui::Text* label = line.get()) {
        label->SetText(text);
    }
    if (GameObject* s = strip.get()) {
        s->SetActive(true);
    }
    shownAt_ = engine().time.realtimeSinceStartup;
}

bool ShareNotice::shown() const {
    return shownAt_ >= 0;
}

void ShareNotice::Update() {
    if (shownAt_ < 0 || engine().time.realtimeSinceStartup - shownAt_ < kSeconds) {
        return;
    }
    shownAt_ = -1;
    if (GameObject* s = strip.get()) {
        s->SetActive(false);
    }
}

game::SaleShare* BuildSaleShare(RectTransform* canvasRoot, const Nozzle& nozzle) {
    MoveToRigLayer(nozzle.rig);
    GameObject* host = GameObject::Create("SaleShare");
    auto* share = host->AddComponent<game::SaleShare>();
    host->AddComponent<SalePictureTaker>()->share = share;

    GameObject* layer = GameObject::CreateWith<RectTransform>("ShareNotice", canvasRoot);
    static_cast<RectTransform*>(layer->transform())->Stretch();
    auto* canvas = layer->AddComponent<engine::ui::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = kNoticeSortingOrder;
    auto* notice = layer->AddComponent<ShareNotice>();

    GameObject* strip =
        GameObject::CreateWith<RectTransform>("ShareNoticeStrip", layer->transform());
    static_cast<RectTransform*>(strip->transform())->Pin({0.5f, 1}, kNoticeSize, {0, kNoticeTop});
    auto* background = strip->AddComponent<engine::ui::Image>();
    background->color = kNoticeColor;
    background->raycastTarget = false;
    GameObject* text = GameObject::CreateWith<RectTransform>("ShareNoticeText", strip->transform());
    static_cast<RectTransform*>(text->transform())->Stretch();
    auto* label = text->AddComponent<engine::ui::Text>();
    label->fontSize = 36;
    label->shrinkToFit = true;
    label->raycastTarget = false;
    notice->strip = strip;
    notice->line = label;
    strip->SetActive(false);

    engine::Ref<ShareNotice> shown = notice;
    share->showNotice = [shown](const std::string& line) {
        if (ShareNotice* n = shown.get()) {
            n->Show(line);
        }
    };
    return share;
}

}  // namespace content
