#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/object_template.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

// An object template whose root is a RectTransform, for dialogs and screens instantiated under a
// canvas.
inline ObjectTemplate MakeUiTemplate(std::string name, std::function<void(GameObject&)> build) {
    ObjectTemplate result{std::move(name), std::move(build), {}};
    result.makeRootTransform = [] { return std::make_unique<RectTransform>(); };
    return result;
}

}  // namespace engine::ui
