#include "content/game_scene.h"

#include "content/buildings/building_noise.h"
#include "content/camera_framing.h"
#include "content/chase_depth.h"
#include "content/finish_effects.h"
#include "content/first_hint.h"
#include "content/keyboard_focus.h"
#include "content/nozzle.h"
#include "content/progress_bar.h"
#include "content/sale_pictures.h"
#include "content/save_notice.h"
#include "content/sounds/audio_objects.h"
#include "content/stage.h"
#include "content/ui/building_icons.h"
#include "content/ui/dialogs.h"
#include "content/ui/switchboard.h"

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/app/black_screen.h"
#include "game/app/diagnostics_overlay.h"
#include "game/app/messenger.h"
#include "game/app/resource_manager.h"
#include "game/app/root/initializer.h"
#include "game/app/root/main.h"
#include "game/app/scene_root_container.h"
#include "game/gameplay/platform_rotator.h"
#include "game/gameplay/player_controller.h"
#include "game/gameplay/player_controller_v2.h"
#include "game/gameplay/toch_controller.h"
#include "game/services/attribution_wrapper.h"
#include "game/services/just_action_debug.h"

namespace content {

namespace {

// Buildings stand on the platform's top.
constexpr float kPlatformTop = 0.35f;

void BuildRoot() {
    engine::GameObject* root = engine::GameObject::Create("Main");
    auto* main = root->AddComponent<game::Main>();
    main->initializer = root->AddComponent<game::Initializer>();
}

engine::ui::RectTransform* BuildCanvas() {
    engine::GameObject* canvas =
        engine::GameObject::CreateWith<engine::ui::RectTransform>("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    return static_cast<engine::ui::RectTransform*>(canvas->transform());
}

void BuildAnchors(engine::ui::RectTransform* canvasRoot) {
    engine::GameObject* anchors = engine::GameObject::Create("SceneRoot");
    auto* container = anchors->AddComponent<game::SceneRootContainer>();
    auto& positions = container->_objectPositions;
    positions.buildingsRoot = engine::GameObject::Create("BuildingsRoot")->transform();
    positions.buildingsRoot->SetPosition({0, kPlatformTop, 0});
    positions.canvasRoot = canvasRoot;
    engine::GameObject* target = engine::GameObject::Create("AimTarget");
    target->transform()->SetPosition({0, 1.5f, 0});
    positions.targetTransform = target->transform();
}

ControlOptions controlOptions;

// How far the chasing nozzle's heading point is pushed ahead: enough that from the side of its
// reach the jets land on the near face rather than on the building's axis.
constexpr float kChaseOffsetToZ = 4.0f;

// Swaps the dragged nozzle's controller for the chasing one, with the same jets and bounds.
void UseChasingNozzle(const Nozzle& built) {
    game::PlayerControllerV2* dragged = built.controller;
    auto* chasing = built.nozzle->gameObject()->AddComponent<game::PlayerController>();
    chasing->compressor = dragged->compressor;
    chasing->FoamDispenser = dragged->FoamDispenser;
    chasing->WaterDispenser = dragged->WaterDispenser;
    chasing->xMin = dragged->xMin;
    chasing->xMax = dragged->xMax;
    chasing->offsetToZ = kChaseOffsetToZ;
    auto* depth = built.rig->gameObject()->AddComponent<ChaseDepth>();
    depth->controller = chasing;
    depth->rig = built.rig;
    engine::Destroy(dragged);
}

// The alternative controls the options ask for; the swipe detector runs in every mode. The
// rotator turns the platform, and the building root goes under it so that the building turns
// with it.
void BuildControls(const Nozzle& built, engine::Transform* platform) {
    engine::GameObject::Create("Swipes")->AddComponent<game::TochController>();
    if (controlOptions.nozzle == ControlOptions::Nozzle::Chase) {
        UseChasingNozzle(built);
    }
    if (controlOptions.rotate) {
        if (game::SceneRootContainer* anchors = game::SceneRootContainer::Instance()) {
            anchors->_objectPositions.buildingsRoot->SetParent(platform, true);
        }
        platform->gameObject()->AddComponent<game::PlatformRotator>();
    }
}

// The developer's panel (F1, or a three-finger tap), hidden until asked for. Debug actions get a
// button each here: overlay->AddAction("Name", [] { ... }). An action that reaches the outside
// world (adverts, reports) is a dev build's alone; a shipped panel shows the figures.
void BuildDiagnostics(engine::Transform* canvasRoot) {
    game::DiagnosticsOverlay* overlay = game::DiagnosticsOverlay::Build(canvasRoot);
    if constexpr (!game::JustActionDebug::kInThisBuild) {
        return;
    }
    // Found when tapped, so the order the scene makes them in does not matter.
    overlay->AddAction("Test advert", [] {
        if (auto* debug = engine::FindObjectOfType<game::JustActionDebug>()) {
            debug->DoAction();
        }
    });
}

// The attribution SDK's starter and, in dev builds, the advert debugging control (F9).
void BuildServices() {
    engine::GameObject* services = engine::GameObject::Create("Services");
    services->AddComponent<game::AttributionWrapper>();
    if constexpr (game::JustActionDebug::kInThisBuild) {
        services->AddComponent<game::JustActionDebug>();
    }
}

// Keeps the fader's image black from the scene's first drawn frame until the start sequence has
// taken the fader over (it forces it black once the building or the map is there), so that the
// bare stage is never shown before the fade-in. Should nothing take it over within
// kGiveUpSeconds of real time, it clears the image again. Behind the black the main camera only
// builds (Camera::buildsOnly): a few of the programs and meshes the fade-in shows are readied a
// frame, without a pixel drawn, the building's too once it stands there, so that the first
// frames of the fade-in find them made; the start's work has the cores meanwhile.
class FirstFrameCover : public engine::Behaviour {
public:
    static constexpr double kGiveUpSeconds = 1.0;

    engine::Ref<game::BlackScreen> fader;
    engine::Ref<engine::ui::Image> image;

protected:
    void Start() override { since_ = engine().time.realtimeSinceStartup; }
    void Update() override {
        if (fader && fader->enabled()) {
            Uncover();  // the fader draws its own image from here
            return;
        }
        if (engine().time.realtimeSinceStartup - since_ < kGiveUpSeconds) {
            HideTheStage();
            return;
        }
        Show(glm::vec4(0, 0, 0, fader ? fader->currentAlpha() : 0));
        if (image) {
            image->raycastTarget = false;
        }
        Uncover();
    }
    void OnDestroy() override { ShowTheStage(); }

private:
    void Show(glm::vec4 color) {
        if (image) {
            image->color = color;
        }
    }
    void HideTheStage() {
        engine::Camera* camera = engine::Camera::main();
        if (!camera || hidden_) {
            return;
        }
        hidden_ = camera;
        camera->buildsOnly = true;
    }
    void ShowTheStage() {
        if (engine::Camera* camera = hidden_.get()) {
            camera->buildsOnly = false;
        }
        hidden_ = nullptr;
    }
    void Uncover() {
        ShowTheStage();
        engine::Destroy(this);
    }
    double since_ = 0;
    engine::Ref<engine::Camera> hidden_;
};

void CoverTheFirstFrame(game::BlackScreen* fader) {
    if (!fader || !fader->myImage) {
        return;
    }
    auto* cover = fader->gameObject()->AddComponent<FirstFrameCover>();
    cover->fader = fader;
    cover->image = fader->myImage.get();
    cover->image->color = glm::vec4(0, 0, 0, 1);
    cover->image->raycastTarget = true;  // nothing under the black may be tapped
}

}  // namespace

void SetControlOptions(const ControlOptions& options) {
    controlOptions = options;
}

const ControlOptions& GetControlOptions() {
    return controlOptions;
}

void BuildGameScene() {
    // The message list first: the root's "scene was loaded" is thrown to it as the root wakes.
    engine::GameObject::Create("Messenger")->AddComponent<game::Messenger>();
    BuildRoot();
    BuildServices();
    engine::ui::RectTransform* canvasRoot = BuildCanvas();
    BuildAnchors(canvasRoot);
    engine::Transform* platform = BuildStage();
    const Nozzle nozzle = BuildNozzle();
    if (auto* framing = engine::FindObjectOfType<CameraFraming>()) {
        framing->compressor = nozzle.compressor;  // placed for the screen's shape
    }
    BuildControls(nozzle, platform);
    BuildProgressBar(canvasRoot);
    BuildAudio();
    BuildFinish(canvasRoot);
    BuildFirstHint(canvasRoot);
    BuildSwitchboard(canvasRoot);
    // The timed cash and the options stay over play and over the map.
    BuildHud(canvasRoot);
    engine::GameObject::Create("ResourceManager")->AddComponent<game::ResourceManager>();
    engine::GameObject::Create("BuildingIcons")->AddComponent<BuildingIconPainter>();
    BuildSaveNotice(canvasRoot);
    BuildSaleShare(canvasRoot, nozzle);
    BuildKeyboardFocus(canvasRoot);
    // Last, so that it draws above everything else on the canvas.
    CoverTheFirstFrame(game::BuildBlackScreen(canvasRoot));
    BuildDiagnostics(canvasRoot);
    // The buildings' noise is made on a background worker while the start sequence waits, so
    // that the first building, which needs it, finds it ready; that building makes it itself if
    // no worker has begun it. Nothing here waits for the sound effects.
    StartBuildingNoise();
}

}  // namespace content
