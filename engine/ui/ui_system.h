#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/ui_layout.h"

namespace engine {
class Engine;
}

namespace engine::ui {

class Button;
class Canvas;

// The UI's part of the frame: an engine service (engine.Service<UiSystem>(), made with the
// engine) that runs in the UI phase, after LateUpdate and before rendering:
//   1. animators move on by this frame's time;
//   2. layout;
//   3. the event system reads the primary pointer (mouse button 0, or the first touch) from
//      engine::Input and delivers what happened in this frame: a press goes to the top-most
//      graphic that takes pointer input under the pointer, and from there to the nearest button,
//      slider or tap receiver on it or above it; a release over the same receiver is a click,
//      whose handlers run here, in the UI phase of the frame in which the pointer came up
//      (a press and a release queued for one frame make a click in that frame);
//   4. layout again, button tints, and the draw list (engine::UiDrawList) cleared and refilled
//      with every visible image and text, back to front (while there is no UI at all, the list
//      is left as it is, for tools and tests that fill it themselves).
// Anything that takes pointer input and is drawn above blocks what is below it: a full-screen
// fader or a dialog's backdrop keeps taps from the buttons under it. Queries (ui_query.h) lay
// the UI out afresh, so they see changes made earlier in the same frame.
class UiSystem {
public:
    explicit UiSystem(Engine& engine);
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The current engine's, for the game-facing queries (ui_query.h); components use their own
    // engine's.
    static UiSystem& Get();
    Engine& engine() const { return engine_; }

    // Lays the UI out now and returns it, in drawing order.
    const std::vector<UiElement>& Layout();
    // The object of the top-most graphic that takes pointer input at `screenPoint`, laid out
    // afresh; nullptr when there is none.
    GameObject* Raycast(glm::vec2 screenPoint);
    // The same on the result of the last Layout, which must come from the same frame step with
    // nothing destroyed since (its graphics are plain pointers).
    GameObject* RaycastLaidOut(glm::vec2 screenPoint) const;
    // The receiver a press on `hit` goes to: the nearest object from `hit` upwards with an
    // enabled button, slider or tap receiver; nullptr when there is none.
    static GameObject* ReceiverFor(GameObject* hit);

    // How many UI phases have ended so far.
    int64_t phasesRun() const { return phasesRun_; }

    // Every label is drawn this much larger than it was designed (a player's larger-text
    // setting; 1 by default). A label that then runs out of its box shrinks back only as far as
    // it must (engine::ui::Text), so the factor is set here once and nowhere else.
    float textScale = 1;

    // Root canvases draw in the order they were made, within one sorting order.
    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);

private:
    struct Pointer {
        bool down = false;
        bool held = false;
        bool up = false;
        bool canceled = false;  // the system took the touch away: no click
        glm::vec2 position{0};
    };

    void RunFramePhase();
    Pointer ReadPointer() const;
    void AdvanceAnimators();
    void ProcessPointer();
    void Press(glm::vec2 position);
    void Release(glm::vec2 position, bool canceled = false);
    void Drag(glm::vec2 position);
    void UpdatePressedButtons(const Pointer& pointer);
    void ApplyTints();
    void FillDrawList();

    Engine& engine_;
    bool drewLastPhase_ = false;
    UiLayout layout_;
    std::vector<Ref<Canvas>> canvases_;
    int64_t phasesRun_ = 0;
    Ref<GameObject> pressed_;
    glm::vec2 pressPosition_{0};
    std::vector<Ref<Button>> pressedButtons_;
};

}  // namespace engine::ui
