/*
 * Runs the UI's share of a frame and answers hit tests. Canvases register themselves in a list
 * that Layout turns into elements and graphics, and hit testing, tinting and drawing all read that
 * one result. Pointer input becomes a press, drag or release, with the pressed receiver remembered
 * between frames in `pressed_`. Because graphics are held as plain pointers, a layout has to be
 * made before its results are used, and again once handlers may have changed the scene.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "engine/ui/tap_receiver.h"

namespace engine::ui {

namespace {
// The lower edges belong to the element and the upper ones do not, so of two boxes meeting at x =
// 100 only the right one contains that point. A box of zero width or height contains nothing.
bool Contains(const UiElement& element, glm::vec2 point) {
    return point.x >= element.min.x && point.x < element.max.x && point.y >= element.min.y &&
           point.y < element.max.y;
}

template <class T>
bool HasLive(GameObject* object) {
    for (T* component : object->GetComponents<T>()) {
        if (component->isActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

glm::vec4 Clamped(glm::vec4 color) {
    return glm::clamp(color, glm::vec4(0), glm::vec4(1));
}
}  // namespace

// The hook keeps a plain `this`, so this object must stay alive and in place for as long as the
// engine can run its UI hooks.
UiSystem::UiSystem(Engine& engine) : engine_(engine) {
    engine.hooks.ui.push_back([this] { RunFramePhase(); });
}

UiSystem& UiSystem::Get() {
    return Engine::Get().Service<UiSystem>();
}

void UiSystem::AddCanvas(Canvas* canvas) {
    canvases_.emplace_back(canvas);
}

// Also drops entries whose canvas has already been destroyed, so the list does not collect dead
// references.
void UiSystem::RemoveCanvas(Canvas* canvas) {
    std::erase_if(canvases_, [canvas](const Ref<Canvas>& c) { return !c || c.get() == canvas; });
}

// Dead canvases are skipped here but stay listed until the next RemoveCanvas. The returned
// reference is to the layout's own list, so a later call can change what the caller holds.
const std::vector<UiElement>& UiSystem::Layout() {
    std::vector<Canvas*> live;
    for (const Ref<Canvas>& canvas : canvases_) {
        if (canvas) {
            live.push_back(canvas.get());
        }
    }
    const ScreenState& screen = engine_.screen;
    layout_.Run(live,
                glm::vec2(static_cast<float>(screen.width), static_cast<float>(screen.height)));
    return layout_.elements();
}

GameObject* UiSystem::Raycast(glm::vec2 screenPoint) {
    Layout();
    return RaycastLaidOut(screenPoint);
}

// Walks the drawing order backwards, so the first match is the top-most. An element's graphics are
// the range [graphicsBegin, graphicsEnd) of the shared list, and one of them taking input is
// enough. Whether a button is interactable plays no part, so a disabled one still blocks what lies
// below.
GameObject* UiSystem::RaycastLaidOut(glm::vec2 screenPoint) const {
    const std::vector<UiElement>& elements = layout_.elements();
    const std::vector<Graphic*>& graphics = layout_.graphics();
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (!Contains(*it, screenPoint) || !it->object) {
            continue;
        }
        for (size_t g = it->graphicsBegin; g < it->graphicsEnd; ++g) {
            if (graphics[g]->raycastTarget && graphics[g]->isActiveAndEnabled()) {
                return it->object.get();
            }
        }
    }
    return nullptr;
}

// A button that is enabled but not interactable still counts, so the press stops there instead of
// passing to a parent.
GameObject* UiSystem::ReceiverFor(GameObject* hit) {
    for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) {
        GameObject* object = t->gameObject();
        if (HasLive<Button>(object) || HasLive<Slider>(object) || HasLive<TapReceiver>(object)) {
            return object;
        }
    }
    return nullptr;
}

// The first layout gives the pointer step rectangles that match the animators' new state. The
// second picks up whatever click handlers changed, before tints and drawing follow the graphic
// pointers.
void UiSystem::RunFramePhase() {
    AdvanceAnimators();  // those of the last layout: only ones played this frame can be missing
    Layout();
    ProcessPointer();
    Layout();
    ApplyTints();
    FillDrawList();
    ++phasesRun_;
}

void UiSystem::AdvanceAnimators() {
    const TimeState& time = engine_.time;
    for (const Ref<Animator>& animator : layout_.animators()) {
        if (animator && animator->isActiveAndEnabled()) {
            animator->Advance(static_cast<float>(time.deltaTime),
                              static_cast<float>(time.unscaledDeltaTime));
        }
    }
}

UiSystem::Pointer UiSystem::ReadPointer() const {
    const InputState& input = engine_.input;
    Pointer pointer;
    pointer.down = input.GetMouseButtonDown(0);
    pointer.held = input.GetMouseButton(0);
    pointer.up = input.GetMouseButtonUp(0);
    pointer.position = glm::vec2(input.mousePosition());
    // A touch overrides the mouse position, but its flags are added to the mouse's, so either
    // source alone can press or release.
    if (input.touchCount() > 0) {
        const Touch& touch = input.GetTouch(0);
        pointer.position = touch.position;
        pointer.down |= touch.phase == TouchPhase::Began;
        pointer.up |= touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        pointer.canceled = touch.phase == TouchPhase::Canceled && !input.GetMouseButtonUp(0);
        pointer.held |= touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Stationary ||
                        touch.phase == TouchPhase::Began;
    }
    return pointer;
}

// Down and up without held is a whole tap within one frame: Press, then Release, giving a click.
// With held as well, the old press is released first and the new one stays in `pressed_`.
void UiSystem::ProcessPointer() {
    const Pointer pointer = ReadPointer();
    // Both flags in one frame: held afterwards means the old press ended before a new one began.
    if (pointer.down && pointer.up && pointer.held) {
        Release(pointer.position);
        Press(pointer.position);
    } else {
        if (pointer.down) {
            Press(pointer.position);
        }
        if (pointer.held && !pointer.down) {
            Drag(pointer.position);
        }
        if (pointer.up) {
            Release(pointer.position, pointer.canceled);
        }
    }
    UpdatePressedButtons(pointer);
}

void UiSystem::Press(glm::vec2 position) {
    pressed_ = ReceiverFor(RaycastLaidOut(position));
    pressPosition_ = position;
    Drag(position);
}

// Does not check that the pointer is still over the slider, so a drag goes on outside its box
// until release. Press calls this too, so a slider moves at once to where it was touched.
void UiSystem::Drag(glm::vec2 position) {
    GameObject* target = pressed_.get();
    if (!target) {
        return;
    }
    for (Slider* slider : target->GetComponents<Slider>()) {
        if (slider->isActiveAndEnabled()) {
            slider->DragTo(position.x);
        }
    }
}

void UiSystem::Release(glm::vec2 position, bool canceled) {
    GameObject* target = pressed_.get();
    // Forgotten before the checks and handlers, so a cancelled or missed release leaves no press
    // behind either.
    pressed_ = nullptr;
    GameObject* hit = RaycastLaidOut(position);
    if (!target || canceled || ReceiverFor(hit) != target) {
        return;
    }
    PointerEventData data;
    data.position = position;
    data.pressPosition = pressPosition_;
    data.pointerPress = target;
    data.pointerCurrentRaycast = hit;
    // Neither enabled nor interactable is checked here; that is left to Click.
    for (Button* button : target->GetComponents<Button>()) {
        button->Click();
    }
    for (TapReceiver* receiver : target->GetComponents<TapReceiver>()) {
        receiver->Tap(data);
    }
}

// Clears last frame's buttons first, then marks those under a held pointer, so sliding off drops
// the pressed look while `pressed_` is kept and sliding back restores it.
void UiSystem::UpdatePressedButtons(const Pointer& pointer) {
    for (const Ref<Button>& button : pressedButtons_) {
        if (button) {
            button->SetPressed(false);
        }
    }
    pressedButtons_.clear();
    GameObject* target = pressed_.get();
    if (!target || !pointer.held || ReceiverFor(RaycastLaidOut(pointer.position)) != target) {
        return;
    }
    for (Button* button : target->GetComponents<Button>()) {
        button->SetPressed(true);
        pressedButtons_.emplace_back(button);
    }
}

void UiSystem::ApplyTints() {
    for (Button* button : layout_.buttons()) {
        button->ApplyTint();
    }
}

void UiSystem::FillDrawList() {
    // With nothing laid out now or drawn last time, the list is left to whoever filled it.
    const bool drawsNow = !layout_.elements().empty();
    // When the UI disappears, one more phase still runs past this point to empty the list; the
    // phase after that returns here and leaves the list alone.
    if (!drawsNow && !drewLastPhase_) {
        return;
    }
    drewLastPhase_ = drawsNow;
    UiDrawList& list = engine_.Service<UiDrawList>();
    list.items.clear();
    const std::vector<Graphic*>& graphics = layout_.graphics();
    for (const UiElement& element : layout_.elements()) {
        const Placement placement{element.min, element.max, element.scale, element.groupColor};
        for (size_t g = element.graphicsBegin; g < element.graphicsEnd; ++g) {
            UiDrawItem item;
            if (graphics[g]->MakeDrawItem(placement, item)) {
                item.color = Clamped(item.color);
                item.outlineColor = Clamped(item.outlineColor);
                list.items.push_back(std::move(item));
            }
        }
    }
}

}  // namespace engine::ui
