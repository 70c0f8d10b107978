#pragma once

#include "engine/ui/rect_transform.h"
#include "game/app/abstract_component_container.h"

namespace game {

// Names the game scene's three anchors; one lives in the game scene.
class SceneRootContainer : public engine::Behaviour {
public:
    struct ObjectPositions : ComponentContainer<ObjectPositions> {
        engine::Ref<engine::Transform> buildingsRoot;    // parent of every building built
        engine::Ref<engine::Transform> canvasRoot;       // root of the UI canvas
        engine::Ref<engine::Transform> targetTransform;  // the spray's aim target
        auto Members() const { return std::tie(buildingsRoot, canvasRoot, targetTransform); }
    };

    // The first active one in the loaded scenes, looked up once and kept while it exists.
    static SceneRootContainer* Instance();
    const ObjectPositions& objectPositions() const { return _objectPositions; }

    // Filled in when the scene is built.
    ObjectPositions _objectPositions;

protected:
    // Reports missing anchors every time it is enabled.
    void OnEnable() override;

private:
    static engine::Ref<SceneRootContainer> instance;
};

}  // namespace game
