/*
 * Sends log entries to a rotating file, to the terminal and to subscribers. The Log functions and
 * LogSystem's own methods all end in WriteEntry, which stamps the entry, passes it to the spdlog
 * loggers, calls the subscribers and last handles break requests. The file sink does its own
 * opening, writing and rotation on a file descriptor. Neither sink type takes a lock, so logging
 * has to stay on one thread.
 */
#include "engine/core/log.h"

#include <fcntl.h>
#include <spdlog/details/null_mutex.h>
#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace engine {

namespace {
// 1 << 20 is 1,048,576 bytes for each file.
constexpr size_t kLogFileBytes = 1 << 20;
// Counts the older rounds; the current file comes on top, so up to four files exist.
constexpr size_t kLogFiles = 3;

// The log file and its older rounds (`sudsville.1.log`, ...). A link or anything but a regular
// file under one of those names is never opened nor written through.
class LogFileSink final : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
public:
    // Throws when the file cannot be used; LogSystem::OpenFile catches that and logs a warning.
    explicit LogFileSink(std::filesystem::path file) : file_(std::move(file)) {
        if (std::string problem = Open(); !problem.empty()) {
            throw std::runtime_error(problem);
        }
    }
    ~LogFileSink() override {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }

protected:
    void sink_it_(const spdlog::details::log_msg& message) override {
        spdlog::memory_buf_t line;
        formatter_->format(message, line);
        // Rotation comes before the write, so a line is not split between two files. The size_ > 0
        // test lets a line longer than the limit go into an empty file instead of rotating for
        // nothing.
        if (fd_ >= 0 && size_ > 0 && size_ + line.size() > kLogFileBytes) {
            Rotate();
        }
        const char* next = line.data();
        size_t left = line.size();
        // write() may take only part of the line, so the loop goes on from where it stopped, and
        // retries when a signal interrupts it. With no open file, as after a rotation that could
        // not reopen it, the line is skipped.
        while (fd_ >= 0 && left > 0) {
            const ssize_t written = ::write(fd_, next, left);
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                return;  // a full disk loses log lines, nothing else
            }
            next += written;
            left -= static_cast<size_t>(written);
            size_ += static_cast<size_t>(written);
        }
    }
    void flush_() override {}  // every line goes to the file as it is written

private:
    // Returns an empty string on success, else the problem in words. On failure fd_ is -1, which
    // the other methods take to mean that no file is open.
    std::string Open() {
        // O_NOFOLLOW refuses a link as the last part of the path, and O_NONBLOCK keeps the open
        // from hanging on a named pipe. O_APPEND continues an existing log at its end.
        fd_ = ::open(file_.c_str(),
                     O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd_ < 0) {
            return file_.string() + ": " + std::system_category().message(errno);
        }
        struct stat info {};
        // The check runs on the open descriptor, not on the path, so it concerns the very file
        // that will be written.
        if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(fd_);
            fd_ = -1;
            return file_.string() + " is not a regular file";
        }
        // An earlier run's bytes count towards the limit too.
        size_ = static_cast<size_t>(info.st_size);
        return {};
    }

    // Puts the number before the extension: for "game.log", round 0 is the file itself and round 2
    // is "game.2.log".
    std::filesystem::path Round(size_t n) const {
        if (n == 0) {
            return file_;
        }
        std::filesystem::path round = file_;
        round.replace_extension();
        round += '.';
        round += std::to_string(n);
        round += file_.extension();
        return round;
    }

    // sudsville.log becomes sudsville.1.log, and so on; the oldest round goes.
    void Rotate() {
        ::close(fd_);
        fd_ = -1;
        // Runs from the oldest down so that no round is overwritten before it has moved: 2 becomes
        // 3, replacing the old 3, then 1 becomes 2 and the current file becomes 1. A round that
        // does not exist yet just fails to rename, which does no harm.
        for (size_t n = kLogFiles; n > 0; --n) {
            ::rename(Round(n - 1).c_str(), Round(n).c_str());
        }
        Open();
    }

    std::filesystem::path file_;
    int fd_ = -1;
    size_t size_ = 0;
};

spdlog::level::level_enum LevelOf(LogType type) {
    switch (type) {
        case LogType::Info:
            return spdlog::level::info;
        case LogType::Warning:
            return spdlog::level::warn;
        case LogType::Error:
        case LogType::Exception:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}
}  // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Info:
            return "info";
        case LogType::Warning:
            return "warning";
        case LogType::Error:
            return "error";
        case LogType::Exception:
            return "exception";
    }
    return "info";
}

LogSystem::LogSystem(bool toStderr, bool terminalShowsAll) : terminalShowsAll_(terminalShowsAll) {
    // This logger starts without sinks; until OpenFile adds one, entries reach only the terminal
    // and the subscribers.
    logger_ = std::make_shared<spdlog::logger>("sudsville");
    logger_->set_level(spdlog::level::info);
    logger_->flush_on(spdlog::level::warn);
    if (toStderr) {
        terminal_ = std::make_shared<spdlog::logger>(
            "sudsville-terminal", std::make_shared<spdlog::sinks::stderr_color_sink_st>());
        terminal_->set_pattern("[%H:%M:%S.%e] [%l] %v");
        terminal_->set_level(spdlog::level::info);
        terminal_->flush_on(spdlog::level::info);
    }
}

LogSystem::~LogSystem() {
    logger_->flush();
    if (terminal_) {
        terminal_->flush();
    }
}

void LogSystem::OpenFile(const std::filesystem::path& file) {
    try {
        auto sink = std::make_shared<LogFileSink>(file);
        sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        logger_->sinks().push_back(std::move(sink));
    } catch (const std::exception& e) {
        // The file sink was not added at this point, so the warning goes to whatever outputs are
        // already there.
        Write(LogType::Warning, std::string("cannot open the log file: ") + e.what());
    }
}

void LogSystem::Write(LogType type, std::string message, const Object* context, bool requestBreak) {
    WriteEntry(type, std::move(message), context, requestBreak, false);
}

// An Info entry that reaches the terminal even when terminalShowsAll_ is off.
void LogSystem::Notice(std::string message, const Object* context) {
    WriteEntry(LogType::Info, std::move(message), context, false, true);
}

void LogSystem::WriteEntry(LogType type, std::string message, const Object* context,
                           bool requestBreak, bool notice) {
    LogEntry entry;
    entry.type = type;
    entry.message = std::move(message);
    // The name is copied as text, so the entry does not depend on the object living on. No context
    // gives an empty string, which leaves out the parentheses below.
    entry.context = context ? context->ObjectName() : std::string();
    // Without a clock the frame and time keep the entry's initial values.
    if (time_) {
        entry.frame = time_->frameCount;
        entry.realTime = time_->realtimeSinceStartup;
    }
    const bool onTerminal = terminal_ && (notice || terminalShowsAll_ || type != LogType::Info);
    for (spdlog::logger* sink : {logger_.get(), onTerminal ? terminal_.get() : nullptr}) {
        if (!sink) {
            continue;
        }
        if (entry.context.empty()) {
            // The message is passed as an argument and not as the format, so braces in it are
            // printed as they are.
            sink->log(LevelOf(type), "{}", entry.message);
        } else {
            sink->log(LevelOf(type), "{} ({})", entry.message, entry.context);
        }
    }

    // A subscriber that logs from its handler reaches the sinks, not the subscribers again.
    if (writing_ == 0) {
        ++writing_;
        // Handlers may subscribe or unsubscribe while this runs, so the loop goes over a copy. One
        // removed during the round can still get this entry, and one added waits for the next.
        const auto subscribers = subscribers_;
        for (const auto& [id, subscriber] : subscribers) {
            subscriber(entry);
        }
        --writing_;
    }

    if (requestBreak && (type == LogType::Error || type == LogType::Exception)) {
        // Requests are counted in every build, but the hook runs only where NDEBUG is not defined.
        // Info and Warning entries ignore requestBreak.
        ++breakRequests_;
#ifndef NDEBUG
        if (breakHook_) {
            breakHook_();
        }
#endif
    }
}

// Ids come from a rising counter, so removing one subscriber leaves the ids of the others valid.
int LogSystem::Subscribe(Subscriber subscriber) {
    const int id = nextSubscriberId_++;
    subscribers_.emplace_back(id, std::move(subscriber));
    return id;
}

void LogSystem::Unsubscribe(int id) {
    std::erase_if(subscribers_, [id](const auto& s) { return s.first == id; });
}

// These shortcuts write to the current engine's log; code that holds a LogSystem can call it
// directly.
void Log::Info(std::string message, const Object* context) {
    Engine::Get().log.Write(LogType::Info, std::move(message), context);
}
void Log::Notice(std::string message, const Object* context) {
    Engine::Get().log.Notice(std::move(message), context);
}
void Log::Warning(std::string message, const Object* context) {
    Engine::Get().log.Write(LogType::Warning, std::move(message), context);
}
void Log::Error(std::string message, const Object* context, bool requestBreak) {
    Engine::Get().log.Write(LogType::Error, std::move(message), context, requestBreak);
}
void Log::Exception(const std::exception& error, const Object* context) {
    Engine::Get().log.Write(LogType::Exception, error.what(), context);
}

}  // namespace engine
