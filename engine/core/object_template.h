#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameObject;
class Transform;

// What an editor would save as a prefab: a named builder that fills a fresh root object with its
// components and children. Instantiate runs it and only then the lifecycle of what it built.
struct ObjectTemplate {
    std::string name;
    std::function<void(GameObject& root)> build;
    // Makes the root's transform; empty gives a plain Transform. UI templates give their root a
    // RectTransform this way, since a transform cannot be swapped once the object exists.
    std::function<std::unique_ptr<Transform>()> makeRootTransform = nullptr;
};

}  // namespace engine
