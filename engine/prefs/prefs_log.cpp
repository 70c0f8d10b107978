/*
 * Both functions ask Engine::Exists on each call, so one message may go to stderr and a later one,
 * once an engine runs, to its log.
 */
#include "engine/prefs/prefs_log.h"

#include <cstdio>

#include "engine/core/engine.h"

namespace engine {

void PrefsLogError(const std::string& message) {
    if (Engine::Exists()) {
        Log::Error(message);
    } else {
        std::fprintf(stderr, "[error] %s\n", message.c_str());
    }
}

void PrefsLogWarning(const std::string& message) {
    if (Engine::Exists()) {
        Log::Warning(message);
    } else {
        std::fprintf(stderr, "[warning] %s\n", message.c_str());
    }
}

}  // namespace engine
