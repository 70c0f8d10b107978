#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

namespace internal {
struct FramePhases;
}  // namespace internal

enum class KeyCode {
    None,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

// "space", "a", "1", "f5", "escape", "up", …; nothing for an unknown name.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0};
    glm::vec2 deltaPosition{0};
    TouchPhase phase = TouchPhase::Began;
};

// Pointer, touch and key state for one frame. Back ends and scripts push events at any time; the
// frame step applies them in order at its start, so per-frame flags (down, up) hold for exactly
// one frame. Positions are screen pixels, origin at the bottom-left corner, y up.
class InputState {
public:
    static constexpr int kMouseButtons = 3;

    void PushMouseDown(int button, glm::vec2 position);
    void PushMouseUp(int button, glm::vec2 position);
    void PushMouseMove(glm::vec2 position);
    void PushTouch(int fingerId, TouchPhase phase, glm::vec2 position);
    void PushKey(KeyCode key, bool down);

    // The primary pointer: mouse button 0 together with the first touch, as a touch screen
    // reports a finger. This is what scripts and tests drive.
    void PushPrimaryDown(glm::vec2 position);
    void PushPrimaryMove(glm::vec2 position);
    void PushPrimaryUp(glm::vec2 position);

    // Forgets everything held (focus loss, scene tests).
    void Reset();

    bool GetMouseButtonDown(int button) const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonUp(int button) const;
    glm::vec3 mousePosition() const { return glm::vec3(mousePosition_, 0.0f); }

    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }

    bool GetKeyDown(KeyCode key) const;
    bool GetKey(KeyCode key) const;

private:
    friend struct internal::FramePhases;
    // Called by the frame step: ends last frame's flags and applies the queued events.
    void BeginFrame();

    enum class Kind { MouseDown, MouseUp, MouseMove, Touch, Key };
    struct Pending {
        Kind kind;
        int code;  // button, finger id or key
        glm::vec2 position;
        TouchPhase phase;
        bool down;
    };
    struct Flags {
        bool down = false;
        bool held = false;
        bool up = false;
    };

    void Apply(const Pending& event);
    void ApplyTouch(const Pending& event);

    std::vector<Pending> pending_;
    std::array<Flags, kMouseButtons> mouse_{};
    std::array<Flags, static_cast<size_t>(KeyCode::Count)> keys_{};
    glm::vec2 mousePosition_{0};
    std::vector<Touch> touches_;
};

// What game code reads: the running engine's input.
struct Input {
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static glm::vec3 mousePosition();
    static int touchCount();
    static Touch GetTouch(int index);
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
};

}  // namespace engine
