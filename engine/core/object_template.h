#pragma once

#include <functional>
#include <string>

namespace engine {

class GameObject;

// What an editor would save as a prefab: a named builder that fills a fresh root object with its
// components and children. Instantiate runs it and only then the lifecycle of what it built.
struct ObjectTemplate {
    std::string name;
    std::function<void(GameObject& root)> build;
};

}  // namespace engine
