#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace spdlog {
class logger;
}

namespace engine {

class TimeState;

class Object;

enum class LogType { Info, Warning, Error, Exception };

const char* LogTypeName(LogType type);

struct LogEntry {
    LogType type = LogType::Info;
    std::string message;
    std::string context;  // name of the scene object the entry is about; empty when none
    int64_t frame = 0;
    double realTime = 0;
};

// The engine's log. Every entry goes to stderr (when enabled), to the log file in the data folder
// (once one is open) and to every subscriber, on the main thread, inside the call that writes it.
class LogSystem {
public:
    using Subscriber = std::function<void(const LogEntry&)>;

    explicit LogSystem(bool toStderr = true);
    ~LogSystem();

    // Starts appending to `file`; logs a warning and carries on without a file when it cannot.
    void OpenFile(const std::filesystem::path& file);

    // An error entry with `requestBreak` asks for a debugging break: the break hook runs (in debug
    // builds) and the request is counted either way.
    void Write(LogType type, std::string message, const Object* context = nullptr,
               bool requestBreak = false);

    int Subscribe(Subscriber subscriber);
    void Unsubscribe(int id);

    void SetBreakHook(std::function<void()> hook) { breakHook_ = std::move(hook); }
    int breakRequests() const { return breakRequests_; }

    // Entries carry the frame and real time of `time` (the engine's clocks) from now on.
    void StampWith(const TimeState* time) { time_ = time; }

private:
    const TimeState* time_ = nullptr;
    std::shared_ptr<spdlog::logger> logger_;
    std::vector<std::pair<int, Subscriber>> subscribers_;
    int nextSubscriberId_ = 1;
    int breakRequests_ = 0;
    int writing_ = 0;
    std::function<void()> breakHook_;
};

// What game code writes to: the running engine's log.
struct Log {
    static void Info(std::string message, const Object* context = nullptr);
    static void Warning(std::string message, const Object* context = nullptr);
    static void Error(std::string message, const Object* context = nullptr,
                      bool requestBreak = false);
    static void Exception(const std::exception& error, const Object* context = nullptr);
};

}  // namespace engine
