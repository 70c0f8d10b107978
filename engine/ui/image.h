#pragma once

#include <memory>

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

// A picture (or, without a sprite, a plain rectangle of `color`) stretched over the rectangle.
// A Filled image shows the share `fillAmount` (0 to 1) of it, filled from the left; taps hit the
// whole rectangle either way.
class Image : public Graphic {
public:
    enum class Type { Simple, Filled };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    float fillAmount = 1;

    bool MakeDrawItem(const Placement& placement, UiDrawItem& item) const override;
};

}  // namespace engine::ui
