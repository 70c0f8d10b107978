#include "engine/core/log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace engine {

namespace {
constexpr size_t kLogFileBytes = 1 << 20;
constexpr size_t kLogFiles = 3;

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

LogSystem::LogSystem(bool toStderr) {
    logger_ = std::make_shared<spdlog::logger>("sudsville");
    if (toStderr) {
        logger_->sinks().push_back(std::make_shared<spdlog::sinks::stderr_color_sink_st>());
    }
    logger_->set_pattern("[%H:%M:%S.%e] [%l] %v");
    logger_->set_level(spdlog::level::info);
    logger_->flush_on(spdlog::level::warn);
}

LogSystem::~LogSystem() {
    logger_->flush();
}

void LogSystem::OpenFile(const std::filesystem::path& file) {
    try {
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_st>(
            file.string(), kLogFileBytes, kLogFiles);
        sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        logger_->sinks().push_back(std::move(sink));
    } catch (const std::exception& e) {
        Write(LogType::Warning, std::string("cannot open the log file: ") + e.what());
    }
}

void LogSystem::Write(LogType type, std::string message, const Object* context, bool requestBreak) {
    LogEntry entry;
    entry.type = type;
    entry.message = std::move(message);
    entry.context = context ? context->ObjectName() : std::string();
    if (time_) {
        entry.frame = time_->frameCount;
        entry.realTime = time_->realtimeSinceStartup;
    }
    if (entry.context.empty()) {
        logger_->log(LevelOf(type), "{}", entry.message);
    } else {
        logger_->log(LevelOf(type), "{} ({})", entry.message, entry.context);
    }

    // A subscriber that logs from its handler reaches the sinks, not the subscribers again.
    if (writing_ == 0) {
        ++writing_;
        const auto subscribers = subscribers_;
        for (const auto& [id, subscriber] : subscribers) {
            subscriber(entry);
        }
        --writing_;
    }

    if (requestBreak && (type == LogType::Error || type == LogType::Exception)) {
        ++breakRequests_;
#ifndef NDEBUG
        if (breakHook_) {
            breakHook_();
        }
#endif
    }
}

int LogSystem::Subscribe(Subscriber subscriber) {
    const int id = nextSubscriberId_++;
    subscribers_.emplace_back(id, std::move(subscriber));
    return id;
}

void LogSystem::Unsubscribe(int id) {
    std::erase_if(subscribers_, [id](const auto& s) { return s.first == id; });
}

void Log::Info(std::string message, const Object* context) {
    Engine::Get().log.Write(LogType::Info, std::move(message), context);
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
