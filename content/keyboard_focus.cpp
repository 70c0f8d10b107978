/*
 * Lets the keyboard step through and tap the buttons on screen. The state is one pixel rectangle
 * and a flag for whether it shows; no handle to a button is kept, so Next and Follow both find it
 * again from a fresh list of tappable elements. Update runs these steps in order each frame and
 * ends in Place, which moves the drawn ring onto the rectangle. BuildKeyboardFocus makes the ring
 * and the component that drives it.
 */
#include "content/keyboard_focus.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "content/hud_layout.h"
#include "content/ui/ui_kit.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_query.h"

namespace content {

namespace {

using engine::ui::RectTransform;

// Above the dialogs' layer, below the fader's.
constexpr int kFocusSortingOrder = 150;
// Larger than kRingWidth, so 10 - 8 = 2 units stay clear between the bars and the button.
constexpr float kRingPadding = 10;  // reference units around the button
constexpr float kRingWidth = 8;
constexpr glm::vec4 kRingColor{1.0f, 0.84f, 0.20f, 1};
// Buttons whose tops lie within this many pixels count as one row.
constexpr float kRowTolerance = 12;

struct Target {
    glm::vec2 min, max;
    glm::vec2 centre() const { return (min + max) * 0.5f; }
};

// What a tap would reach now, in reading order.
std::vector<Target> Targets() {
    std::vector<Target> targets;
    for (const engine::ui::UiElementInfo& info : engine::ui::DescribeUi()) {
        const bool tappable = info.kind == "Button" || info.kind == "TapReceiver";
        // A link is a caption on a clear button: its words are what shows.
        const bool seen = info.shown || !info.text.empty();
        if (tappable && info.interactable && info.reachable && seen) {
            targets.push_back({info.min, info.max});
        }
    }
    std::stable_sort(targets.begin(), targets.end(), [](const Target& a, const Target& b) {
        if (std::abs(a.max.y - b.max.y) > kRowTolerance) {
            return a.max.y > b.max.y;
        }
        return a.min.x < b.min.x;
    });
    return targets;
}

// A ring: a rounded frame, drawn as four bars so that it leaves the button's face clear.
void AddBar(RectTransform* ring, const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax,
            glm::vec2 sizeDelta) {
    auto* bar = engine::GameObject::CreateWith<RectTransform>(name, ring)->transform();
    auto* rect = static_cast<RectTransform*>(bar);
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    // The pivot sits on the ring's edge, so the bar grows inwards: the top bar's anchors (0,1) and
    // (1,1) give (0.5,1), and it hangs 8 units down from that edge.
    rect->pivot = (anchorMin + anchorMax) * 0.5f;
    rect->sizeDelta = sizeDelta;
    ui::AddImage(rect, nullptr, kRingColor);
}

}  // namespace

// The rectangle outlives a hidden ring, so shown_ decides whether there is an answer.
std::optional<std::pair<glm::vec2, glm::vec2>> KeyboardFocus::focused() const {
    if (!shown_) {
        return std::nullopt;
    }
    return std::make_pair(min_, max_);
}

void KeyboardFocus::Update() {
    auto& input = engine().input;
    // The lift takes a whole frame: returning here skips the press check below, and keys pressed
    // in this frame are not read.
    if (releaseNext_) {
        input.PushPrimaryUp(tapAt_);
        releaseNext_ = false;
        return;
    }
    if (engine::Input::GetMouseButtonDown(0)) {
        shown_ = false;
    }
    // Following comes before the keys, so that Tab and Enter start from where the button is now.
    if (shown_ && !Follow()) {
        shown_ = false;
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::Tab)) {
        // Next still reads the old shown_ here, which tells it whether to advance or start at the
        // first button.
        shown_ = Next();
    } else if (engine::Input::GetKeyDown(engine::KeyCode::Return)) {
        if (shown_) {
            // Kept for the release, so that press and lift land on the same point.
            tapAt_ = (min_ + max_) * 0.5f;
            input.PushPrimaryDown(tapAt_);
            releaseNext_ = true;
        } else {
            shown_ = Next();
        }
    }
    Place();
}

bool KeyboardFocus::Next() {
    const std::vector<Target> targets = Targets();
    if (targets.empty()) {
        return false;
    }
    // Also the answer when the ringed button is not found in the list. With three targets and the
    // last ringed, (2 + 1) % 3 wraps to 0.
    size_t next = 0;
    if (shown_) {
        const glm::vec2 centre = (min_ + max_) * 0.5f;
        for (size_t i = 0; i < targets.size(); ++i) {
            if (glm::length(targets[i].centre() - centre) < 1.0f) {
                next = (i + 1) % targets.size();
                break;
            }
        }
    }
    min_ = targets[next].min;
    max_ = targets[next].max;
    return true;
}

// A button counts as the ringed one if its centre is still inside the old rectangle; the nearest
// wins. With a ring from x = 100 to 200, a centre that moves from 150 to 180 is followed, but one
// at 210 is lost.
bool KeyboardFocus::Follow() {
    const std::vector<Target> targets = Targets();
    const glm::vec2 centre = (min_ + max_) * 0.5f;
    const Target* nearest = nullptr;
    float best = 0;
    for (const Target& target : targets) {
        const glm::vec2 c = target.centre();
        const bool inside = c.x >= min_.x && c.x <= max_.x && c.y >= min_.y && c.y <= max_.y;
        const float distance = glm::length(c - centre);
        if (inside && (!nearest || distance < best)) {
            nearest = &target;
            best = distance;
        }
    }
    if (!nearest) {
        return false;
    }
    min_ = nearest->min;
    max_ = nearest->max;
    return true;
}

void KeyboardFocus::Place() {
    if (!ring) {
        return;
    }
    ring->gameObject()->SetActive(shown_);
    if (!shown_) {
        return;
    }
    // Pixels become canvas units before the padding is added. At scale 2, a button from (100,40)
    // to (300,120) gives position (40,10) and size (120,60).
    const float scale = CanvasScale({static_cast<float>(engine::Screen::width()),
                                     static_cast<float>(engine::Screen::height())});
    ring->anchoredPosition = min_ / scale - glm::vec2(kRingPadding);
    ring->sizeDelta = (max_ - min_) / scale + glm::vec2(2 * kRingPadding);
}

void BuildKeyboardFocus(engine::Transform* canvasRoot) {
    RectTransform* layerRect = ui::Stretched("KeyboardFocusLayer", canvasRoot);
    auto* layer = layerRect->gameObject()->AddComponent<engine::ui::Canvas>();
    layer->overrideSorting = true;
    layer->sortingOrder = kFocusSortingOrder;
    auto* ring =
        engine::GameObject::CreateWith<RectTransform>("KeyboardFocusRing", layerRect)->transform();
    auto* rect = static_cast<RectTransform*>(ring);
    // With anchors and pivot at the bottom-left corner, Place can use the rectangle's min as the
    // position directly.
    rect->anchorMin = rect->anchorMax = rect->pivot = glm::vec2(0);
    AddBar(rect, "KeyboardFocusTop", {0, 1}, {1, 1}, {0, kRingWidth});
    AddBar(rect, "KeyboardFocusBottom", {0, 0}, {1, 0}, {0, kRingWidth});
    AddBar(rect, "KeyboardFocusLeft", {0, 0}, {0, 1}, {kRingWidth, 0});
    AddBar(rect, "KeyboardFocusRight", {1, 0}, {1, 1}, {kRingWidth, 0});
    rect->gameObject()->SetActive(false);
    // On the layer and not on the ring, since Place deactivates the ring's object while hidden.
    auto* focus = layerRect->gameObject()->AddComponent<KeyboardFocus>();
    focus->ring = rect;
}

}  // namespace content
