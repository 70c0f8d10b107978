#pragma once

#include "engine/engine.h"

namespace content {

// Until the terms screen exists, the entry scene goes straight on to the game scene.
class LoadGameSceneOnStart : public engine::Behaviour {
protected:
    void Start() override { engine::SceneManager::LoadScene(1); }
};

// Scene 0.
void BuildEntryScene();

}  // namespace content
