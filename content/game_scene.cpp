#include "content/game_scene.h"

#include "content/finish_effects.h"
#include "content/first_hint.h"
#include "content/nozzle.h"
#include "content/progress_bar.h"
#include "content/stage.h"

#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/app/black_screen.h"
#include "game/app/initializer.h"
#include "game/app/main.h"
#include "game/app/messenger.h"
#include "game/app/scene_root_container.h"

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

// Keeps the fader's image black from the scene's first drawn frame until the start sequence has
// taken the fader over (it forces it black at the end of the first frame), so that the bare
// stage is never shown before the fade-in. Should nothing take it over, it clears the image
// again by its second frame.
class FirstFrameCover : public engine::Behaviour {
public:
    engine::Ref<game::BlackScreen> fader;
    engine::Ref<engine::ui::Image> image;

protected:
    void Update() override {
        if (++frames_ < 2) {
            return;
        }
        if (fader && !fader->enabled()) {
            Show(glm::vec4(0, 0, 0, fader->currentAlpha()));
        }
        engine::Destroy(this);
    }

private:
    void Show(glm::vec4 color) {
        if (image) {
            image->color = color;
        }
    }
    int frames_ = 0;
};

void CoverTheFirstFrame(game::BlackScreen* fader) {
    if (!fader || !fader->myImage) {
        return;
    }
    auto* cover = fader->gameObject()->AddComponent<FirstFrameCover>();
    cover->fader = fader;
    cover->image = fader->myImage.get();
    cover->image->color = glm::vec4(0, 0, 0, 1);
}

}  // namespace

void BuildGameScene() {
    // The message list first: the root's "scene was loaded" is thrown to it as the root wakes.
    engine::GameObject::Create("Messenger")->AddComponent<game::Messenger>();
    BuildRoot();
    engine::ui::RectTransform* canvasRoot = BuildCanvas();
    BuildAnchors(canvasRoot);
    BuildStage();
    BuildNozzle();
    BuildProgressBar(canvasRoot);
    BuildFinish(canvasRoot);
    BuildFirstHint(canvasRoot);
    // Last, so that it draws above everything else on the canvas.
    CoverTheFirstFrame(game::BuildBlackScreen(canvasRoot));
}

}  // namespace content
