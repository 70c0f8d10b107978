#pragma once

#include <string>

#include "engine/engine.h"

namespace game {

// Starts the install-attribution SDK before its first frame. The key and the callbacks object's
// name come from the build settings (game/CMakeLists.txt); the game makes no other call to it.
class AttributionWrapper : public engine::Behaviour {
public:
    static const std::string defaultDevKey;
    static const std::string defaultCallbacksObject;

    std::string attributionDevKey = defaultDevKey;
    std::string attributionCallbacksObject = defaultCallbacksObject;

protected:
    void Start() override;
};

}  // namespace game
