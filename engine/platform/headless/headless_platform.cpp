/*
 * Sets an engine up to run without a display, with links written to the log in place of being
 * opened.
 */
#include "engine/platform/headless/headless_platform.h"

#include <chrono>

#include "engine/core/engine.h"
#include "engine/render/font.h"

namespace engine {

HeadlessPlatform::HeadlessPlatform(Engine& engine) {
    engine.Service<FontLibrary>().SearchFirst(PackagedFontFolder());
    engine.application.linkOpener = [](const std::string& url) {
        Log::Info("headless: not opening " + url);
        return true;
    };
}

// Seconds on a clock that never runs backwards; only differences between two readings carry
// meaning.
double HeadlessPlatform::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace engine
