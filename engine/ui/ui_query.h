#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace engine::ui {

// True when a UI graphic that takes pointer input lies under `screenPoint` (screen pixels,
// origin bottom-left): what keeps the spray and its sound from reacting to taps on the UI. Lays
// the UI out afresh, so it answers for the UI as it stands at the moment of the call.
bool IsPointerOverUi(glm::vec2 screenPoint);

// One active UI object as scripts see it.
struct UiElementInfo {
    std::string name;
    std::string kind;  // Button, Slider, TapReceiver, Text, Image, Canvas or Rect
    // A label's text; for a button, slider or tap receiver, the text of its first label.
    std::string text;
    // Something of it can be seen: on screen, not faded out by an animator, and (when it draws
    // anything itself) drawing something visible.
    bool shown = false;
    // It would act on a tap: an enabled, interactable button or slider, or a tap receiver.
    bool interactable = false;
    // A tap at its centre reaches it (nothing that takes input lies above it there).
    bool reachable = false;
    glm::vec2 min{0};  // screen rectangle, pixels
    glm::vec2 max{0};
};

// Every active object under a root canvas, in drawing order (back to front).
std::vector<UiElementInfo> DescribeUi();

// The screen centre of the active UI object called `name`. When several share the name, the
// top-most one a tap would reach wins, then the top-most shown one, then the top-most of all.
std::optional<glm::vec2> LocateUi(std::string_view name);

}  // namespace engine::ui
