/*
 * Passes the game's log calls on to the engine's log and keeps a short list of lines for the
 * screen. The format variants build their text with Compose first. Only Log can add to the
 * on-screen list from here, after its engine entry is written. The line-drawing calls need a
 * running engine, since they take its line service and its clock.
 */
#include "game/app/debug.h"

#include "engine/engine.h"

namespace game {

void MSGR::Init(int count, const std::string& initstring) {
    // A negative count is raised to 0 first; cast directly to size_t it would become a huge
    // length.
    messStrs_.assign(static_cast<size_t>(std::max(0, count)), initstring);
}

void MSGR::Message(const std::string& message) {
    // Appending first means there is always a line to erase: on an empty list the new message
    // itself goes.
    messStrs_.push_back(message);
    messStrs_.erase(messStrs_.begin());
}

std::string Debug::Compose(const std::string& format, const std::vector<std::string>& args) {
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{') {
            const size_t close = format.find('}', i);
            // Empty braces, as well as an opening brace with no closing one, are copied as plain
            // text.
            if (close != std::string::npos && close > i + 1) {
                const std::string index = format.substr(i + 1, close - i - 1);
                if (index.find_first_not_of("0123456789") == std::string::npos) {
                    const size_t n = std::stoul(index);
                    if (n < args.size()) {
                        out += args[n];
                        // Jumps to the closing brace, which the loop's increment then passes.
                        // Inserted text is not scanned again, so braces inside an argument stay as
                        // they are.
                        i = close;
                        continue;
                    }
                }
            }
        }
        out += format[i];
    }
    return out;
}

void Debug::Log(const std::string& msg, bool throwToScreen, const engine::Object* sender) {
    engine::Log::Info(msg, sender);
    if (throwToScreen) {
        MSGR::Message(msg);
    }
}

void Debug::LogWarning(const std::string& msg) {
    Log(msg, false, nullptr);
}

void Debug::LogWarningFormat(const std::string& v, const std::string& name) {
    engine::Log::Warning(Compose(v, {name}));
}

void Debug::LogFormat(const std::string& format, const std::vector<std::string>& args) {
    engine::Log::Info(Compose(format, args));
}

void Debug::LogError(const std::string& msg, bool /*throwToScreen*/) {
    engine::Log::Error(msg, nullptr, true);
}

void Debug::LogErrorWOPause(const std::string& msg, bool /*throwToScreen*/) {
    engine::Log::Error(msg, nullptr, false);
}

void Debug::LogErrorFormat(const std::string& format, const std::vector<std::string>& args) {
    engine::Log::Error(Compose(format, args), nullptr, false);
}

void Debug::LogException(const std::exception& ex) {
    LogError(std::string(ex.what()), false);
}

void Debug::DrawPolyLine(const std::vector<glm::vec3>& corners, glm::vec4 _color) {
    engine::Engine& e = engine::Engine::Get();
    // Starts at the second corner, so a list of none or one draws nothing.
    for (size_t i = 1; i < corners.size(); ++i) {
        e.Service<engine::DebugLines>().Add(corners[i - 1], corners[i], _color, e.time.time, 0);
    }
}

void Debug::DrawLine(glm::vec3 cornerA, glm::vec3 cornerB, glm::vec4 tint, float duration) {
    engine::Engine& e = engine::Engine::Get();
    e.Service<engine::DebugLines>().Add(cornerA, cornerB, tint, e.time.time, duration);
}

}  // namespace game
