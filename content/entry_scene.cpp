#include "content/entry_scene.h"

namespace content {

void BuildEntryScene() {
    engine::GameObject::Create("EntryScreen")->AddComponent<LoadGameSceneOnStart>();
}

}  // namespace content
