#include "content/game_scene.h"

#include "engine/engine.h"
#include "game/app/initializer.h"
#include "game/app/main.h"
#include "game/app/messenger.h"
#include "game/app/scene_root_container.h"

namespace content {

namespace {

void BuildRoot() {
    engine::GameObject* root = engine::GameObject::Create("Main");
    auto* main = root->AddComponent<game::Main>();
    main->initializer = root->AddComponent<game::Initializer>();
}

void BuildAnchors() {
    engine::GameObject* anchors = engine::GameObject::Create("SceneRoot");
    auto* container = anchors->AddComponent<game::SceneRootContainer>();
    auto& positions = container->_objectPositions;
    positions.buildingsRoot = engine::GameObject::Create("BuildingsRoot")->transform();
    positions.canvasRoot = engine::GameObject::Create("Canvas")->transform();
    engine::GameObject* target = engine::GameObject::Create("AimTarget");
    target->transform()->SetPosition({0, 1.5f, 0});
    positions.targetTransform = target->transform();
}

}  // namespace

void BuildGameScene() {
    BuildRoot();
    engine::GameObject::Create("Messenger")->AddComponent<game::Messenger>();
    BuildAnchors();
}

}  // namespace content
