#pragma once

#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {
class Object;
}

namespace game {

// The recent messages that were thrown to the screen, oldest first. Static for the whole run.
class MSGR {
public:
    // Replaces the list by `count` copies of `initstring`.
    static void Init(int count, const std::string& initstring);
    // Appends `message` and drops the oldest line, so the length stays the same; a list that
    // was never set up stays empty.
    static void Message(const std::string& message);
    static void ShowMsgBox() { ShowFlag = true; }
    static void HideMsgBox() { ShowFlag = false; }

    static std::vector<std::string>& messStrs() { return messStrs_; }
    static inline bool ShowFlag = true;
    static inline bool firstTimeInit = true;

private:
    static inline std::vector<std::string> messStrs_;
};

// Every part of the game logs through here rather than through the engine's log directly.
// Error entries ask the engine for a debugging break unless the name says WOPause.
class Debug {
public:
    // An info entry tied to `sender` when given; with `throwToScreen` also a line in MSGR.
    static void Log(const std::string& msg, bool throwToScreen = false,
                    const engine::Object* sender = nullptr);
    template <class T>
    static void Log(const T& msg, bool throwToScreen = false,
                    const engine::Object* sender = nullptr) {
        Log(fmt::format("{}", msg), throwToScreen, sender);
    }
    // An info entry, despite the name.
    static void LogWarning(const std::string& msg);
    // A warning entry: the format `v` ("{0}") filled with `name`.
    static void LogWarningFormat(const std::string& v, const std::string& name);
    static void LogFormat(const std::string& format, const std::vector<std::string>& args);
    // `throwToScreen` has no effect on errors.
    static void LogError(const std::string& msg, bool throwToScreen = false);
    template <class T>
    static void LogError(const T& msg) {
        LogError(fmt::format("{}", msg), false);
    }
    static void LogErrorWOPause(const std::string& msg, bool throwToScreen = false);
    static void LogErrorFormat(const std::string& format, const std::vector<std::string>& args);
    static void LogException(const std::exception& ex);

    // Debug lines, drawn by the renderer where it draws them: from each corner to the next for
    // one frame, and one segment for `duration` seconds.
    static void DrawPolyLine(const std::vector<glm::vec3>& corners, glm::vec4 _color);
    static void DrawLine(glm::vec3 cornerA, glm::vec3 cornerB, glm::vec4 tint, float duration);

    // "{0}", "{1}", … in `format` replaced by the arguments in order; other text stays.
    static std::string Compose(const std::string& format, const std::vector<std::string>& args);
};

}  // namespace game
