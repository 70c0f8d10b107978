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

// The engine's log. Every entry goes to the log file in the data folder (once one is open) and to
// every subscriber, on the main thread, inside the call that writes it. The terminal (stderr,
// when enabled) shows warnings, errors, exceptions and notices, so that a long headless run does
// not drown its reader; with `terminalShowsAll` it shows every entry as well.
class LogSystem {
public:
    using Subscriber = std::function<void(const LogEntry&)>;

    explicit LogSystem(bool toStderr = true, bool terminalShowsAll = false);
    ~LogSystem();

    // Starts appending to `file`; logs a warning and carries on without a file when it cannot.
    void OpenFile(const std::filesystem::path& file);

    // An error entry with `requestBreak` asks for a debugging break: the break hook runs (in debug
    // builds) and the request is counted either way.
    void Write(LogType type, std::string message, const Object* context = nullptr,
               bool requestBreak = false);
    // An info entry that the terminal shows too: one line a person watching a run wants to
    // follow (a bot's step, a sale), never one a frame.
    void Notice(std::string message, const Object* context = nullptr);

    int Subscribe(Subscriber subscriber);
    void Unsubscribe(int id);

    void SetBreakHook(std::function<void()> hook) { breakHook_ = std::move(hook); }
    int breakRequests() const { return breakRequests_; }

    // Entries carry the frame and real time of `time` (the engine's clocks) from now on.
    void StampWith(const TimeState* time) { time_ = time; }

private:
    void WriteEntry(LogType type, std::string message, const Object* context, bool requestBreak,
                    bool notice);

    const TimeState* time_ = nullptr;
    std::shared_ptr<spdlog::logger> logger_;    // the log file
    std::shared_ptr<spdlog::logger> terminal_;  // stderr; null without it
    bool terminalShowsAll_ = false;
    std::vector<std::pair<int, Subscriber>> subscribers_;
    int nextSubscriberId_ = 1;
    int breakRequests_ = 0;
    int writing_ = 0;
    std::function<void()> breakHook_;
};

// What game code writes to: the running engine's log.
struct Log {
    static void Info(std::string message, const Object* context = nullptr);
    // An info entry shown on the terminal too (LogSystem::Notice).
    static void Notice(std::string message, const Object* context = nullptr);
    static void Warning(std::string message, const Object* context = nullptr);
    static void Error(std::string message, const Object* context = nullptr,
                      bool requestBreak = false);
    static void Exception(const std::exception& error, const Object* context = nullptr);
};

}  // namespace engine
