#pragma once

#include <exception>

#include "engine/core/log.h"

namespace engine {

// Runs a scene object's own code (a lifecycle call, an update, a template's builder): whatever it
// throws is logged to `log` with `context`, and the caller goes on.
template <class F>
void GuardedCall(LogSystem& log, const Object* context, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        log.Write(LogType::Exception, e.what(), context);
    } catch (...) {
        log.Write(LogType::Error, "unknown exception", context);
    }
}

}  // namespace engine
