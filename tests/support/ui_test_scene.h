#pragma once

// A small UI scene for the toolkit's tests: one engine, one root canvas, helpers to add boxes and
// to drive the primary pointer through the real input path.

#include <string>

#include <glm/vec2.hpp>

#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui::testing {

inline EngineOptions QuietOptions() {
    EngineOptions options;
    options.logToStderr = false;
    return options;
}

class UiTestScene {
public:
    explicit UiTestScene(glm::ivec2 screen = {1080, 1920}) : engine(QuietOptions()) {
        engine.screen.width = screen.x;
        engine.screen.height = screen.y;
        canvasObject = GameObject::CreateWith<RectTransform>("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        root = static_cast<RectTransform*>(canvasObject->transform());
    }

    // A box pinned at `anchor` of its parent (pivot there too), `size` reference units big.
    RectTransform* Box(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 size,
                       glm::vec2 position = glm::vec2(0)) {
        GameObject* object = GameObject::CreateWith<RectTransform>(name, parent ? parent : root);
        auto* rect = static_cast<RectTransform*>(object->transform());
        rect->Pin(anchor, size, position);
        return rect;
    }
    // The same with an image that takes pointer input.
    Image* ImageBox(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 size,
                    glm::vec2 position = glm::vec2(0)) {
        return Box(name, parent, anchor, size, position)->gameObject()->AddComponent<Image>();
    }

    void Frame(double seconds = 1.0 / 60) { engine.Step(seconds); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    // Down in one frame, up in the next, as a finger taps.
    void Tap(glm::vec2 at) {
        engine.input.PushPrimaryDown(at);
        Frame();
        engine.input.PushPrimaryUp(at);
        Frame();
    }

    Engine engine;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    RectTransform* root = nullptr;
};

}  // namespace engine::ui::testing
