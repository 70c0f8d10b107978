/*
 * Turns pushed pointer, touch and key events into the input state of one frame. The Push methods
 * only queue; BeginFrame ends the last frame's flags and then applies the queue in order, so what
 * the getters return changes only there or in Reset. Mouse buttons and keys keep down, held and up
 * flags, while touches live in a list keyed by finger id. The static Input functions read the same
 * state from the current engine.
 */
#include "engine/core/input.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"

namespace engine {

// Matching is exact and case-sensitive. The arithmetic below needs A to Z, Alpha0 to Alpha9 and F1
// to F12 to stay consecutive in KeyCode: "c" gives A + 2, which is C.
std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    static const std::pair<std::string_view, KeyCode> kNamed[] = {
        {"space", KeyCode::Space},         {"return", KeyCode::Return},
        {"enter", KeyCode::Return},        {"escape", KeyCode::Escape},
        {"backspace", KeyCode::Backspace}, {"tab", KeyCode::Tab},
        {"up", KeyCode::UpArrow},          {"down", KeyCode::DownArrow},
        {"left", KeyCode::LeftArrow},      {"right", KeyCode::RightArrow},
    };
    for (const auto& [text, key] : kNamed) {
        if (name == text) {
            return key;
        }
    }
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (name[0] - 'a'));
    }
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
    }
    // A lone "f" was already taken as the letter above. Two or three characters leave one or two
    // digits, and the digit check keeps std::stoi from throwing. "f5" gives F1 + 5 - 1, which is
    // F5; "f0" and "f13" fall out of the range and end as nullopt.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
        const std::string digits(name.substr(1));
        if (std::all_of(digits.begin(), digits.end(),
                        [](char c) { return c >= '0' && c <= '9'; })) {
            const int n = std::stoi(digits);
            if (n >= 1 && n <= 12) {
                return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
            }
        }
    }
    return std::nullopt;
}

void InputState::PushMouseDown(int button, glm::vec2 position) {
    pending_.push_back({Kind::MouseDown, button, position, TouchPhase::Began, true});
}
void InputState::PushMouseUp(int button, glm::vec2 position) {
    pending_.push_back({Kind::MouseUp, button, position, TouchPhase::Ended, false});
}
void InputState::PushMouseMove(glm::vec2 position) {
    pending_.push_back({Kind::MouseMove, 0, position, TouchPhase::Moved, false});
}
void InputState::PushTouch(int fingerId, TouchPhase phase, glm::vec2 position) {
    pending_.push_back({Kind::Touch, fingerId, position, phase, false});
}
// The key travels as an int in the code field that buttons and finger ids also use; Apply turns it
// back into an index into keys_.
void InputState::PushKey(KeyCode key, bool down) {
    pending_.push_back({Kind::Key, static_cast<int>(key), {}, TouchPhase::Began, down});
}

// Queues the same contact as mouse and as finger 0, so code that reads either one sees it.
void InputState::PushPrimaryDown(glm::vec2 position) {
    PushMouseMove(position);
    PushMouseDown(0, position);
    PushTouch(0, TouchPhase::Began, position);
}
void InputState::PushPrimaryMove(glm::vec2 position) {
    PushMouseMove(position);
    PushTouch(0, TouchPhase::Moved, position);
}
void InputState::PushPrimaryUp(glm::vec2 position) {
    PushMouseMove(position);
    PushMouseUp(0, position);
    PushTouch(0, TouchPhase::Ended, position);
}

// The order matters: old flags and phases must be settled before new events are applied, or this
// frame's presses would be wiped at once. held is left alone, since it lasts until a release.
void InputState::BeginFrame() {
    for (Flags& f : mouse_) {
        f.down = f.up = false;
    }
    for (Flags& f : keys_) {
        f.down = f.up = false;
    }
    // Ended and canceled touches were visible for the whole last frame and go now. Those that
    // remain count as Stationary until an event of this frame says otherwise.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0);
    }
    std::vector<Pending> events;
    events.swap(pending_);
    for (const Pending& event : events) {
        Apply(event);
    }
}

// Drops queued events as well, so a press pushed before the reset cannot show up afterwards. The
// pointer keeps its last position.
void InputState::Reset() {
    pending_.clear();
    mouse_ = {};
    keys_ = {};
    touches_.clear();
}

void InputState::Apply(const Pending& event) {
    switch (event.kind) {
        case Kind::MouseDown:
        case Kind::MouseUp: {
            // An unknown button is ignored whole, its position included.
            if (event.code < 0 || event.code >= kMouseButtons) {
                return;
            }
            Flags& f = mouse_[static_cast<size_t>(event.code)];
            // The flags are or-ed so that a press and a release within one frame both show: down
            // and up are true, while held follows the last event and is false.
            f.down |= event.kind == Kind::MouseDown;
            f.up |= event.kind == Kind::MouseUp;
            f.held = event.kind == Kind::MouseDown;
            mousePosition_ = event.position;
            return;
        }
        case Kind::MouseMove:
            mousePosition_ = event.position;
            return;
        case Kind::Touch:
            ApplyTouch(event);
            return;
        case Kind::Key: {
            // There is one slot per KeyCode below Count and no range check here, so the pushed key
            // has to be one of those.
            Flags& f = keys_[static_cast<size_t>(event.code)];
            f.down |= event.down;
            f.up |= !event.down;
            f.held = event.down;
            return;
        }
    }
}

void InputState::ApplyTouch(const Pending& event) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Touch& t) { return t.fingerId == event.code; });
    if (event.phase == TouchPhase::Began) {
        // A second Began for a finger already in the list changes nothing, which keeps each finger
        // id in the list at most once.
        if (it == touches_.end()) {
            touches_.push_back({event.code, event.position, glm::vec2(0), TouchPhase::Began});
        }
        return;
    }
    // A move or an end for a finger that never began is dropped.
    if (it == touches_.end()) {
        return;
    }
    // Deltas add up over the frame: moves from x 100 to 104 and then to 110 give 4 + 6 = 10, the
    // full distance since the frame began.
    it->deltaPosition += event.position - it->position;
    it->position = event.position;
    if (event.phase == TouchPhase::Moved) {
        // A finger that touched down in this frame reports Began until the next frame.
        if (it->phase != TouchPhase::Began) {
            it->phase = TouchPhase::Moved;
        }
        return;
    }
    // An end or a cancel replaces even Began, so a tap within one frame is reported once, as
    // Ended.
    it->phase = event.phase;
}

// A button outside 0 to kMouseButtons - 1 reads as not pressed.
bool InputState::GetMouseButtonDown(int button) const {
    return button >= 0 && button < kMouseButtons && mouse_[static_cast<size_t>(button)].down;
}
bool InputState::GetMouseButton(int button) const {
    return button >= 0 && button < kMouseButtons && mouse_[static_cast<size_t>(button)].held;
}
bool InputState::GetMouseButtonUp(int button) const {
    return button >= 0 && button < kMouseButtons && mouse_[static_cast<size_t>(button)].up;
}
bool InputState::GetKeyDown(KeyCode key) const {
    return keys_[static_cast<size_t>(key)].down;
}
bool InputState::GetKey(KeyCode key) const {
    return keys_[static_cast<size_t>(key)].held;
}

bool Input::GetMouseButtonDown(int button) {
    return Engine::Get().input.GetMouseButtonDown(button);
}
bool Input::GetMouseButton(int button) {
    return Engine::Get().input.GetMouseButton(button);
}
bool Input::GetMouseButtonUp(int button) {
    return Engine::Get().input.GetMouseButtonUp(button);
}
glm::vec3 Input::mousePosition() {
    return Engine::Get().input.mousePosition();
}
int Input::touchCount() {
    return Engine::Get().input.touchCount();
}
// Returns a copy, so the caller's Touch stays as it was when the next frame updates the list. An
// index outside the list throws std::out_of_range from at().
Touch Input::GetTouch(int index) {
    return Engine::Get().input.GetTouch(index);
}
bool Input::GetKeyDown(KeyCode key) {
    return Engine::Get().input.GetKeyDown(key);
}
bool Input::GetKey(KeyCode key) {
    return Engine::Get().input.GetKey(key);
}

}  // namespace engine
