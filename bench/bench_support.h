#pragma once

// What the benches share: an engine that keeps its log off the figures, and a window to draw the
// game in.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/platform/sdl/sdl_platform.h"

namespace bench {

inline engine::EngineOptions Quiet() {
    engine::EngineOptions options;
    options.logToStderr = false;
    return options;
}

// A window of `width` x `height` points for `engine`, without vsync (the work is measured, not the
// display's rate) or sound. Null, with the benchmark skipped and the reason given, where no window
// opens (run under xvfb-run where there is no display).
inline std::unique_ptr<engine::SdlPlatform> OpenWindow(engine::Engine& engine,
                                                       benchmark::State& state, int width = 540,
                                                       int height = 960) {
    engine::WindowOptions window;
    window.width = width;
    window.height = height;
    window.vsync = false;
    window.audio = false;
    std::string error;
    auto platform = engine::SdlPlatform::Create(engine, window, error);
    if (!platform) {
        state.SkipWithError(("no window (run under xvfb-run): " + error).c_str());
    }
    return platform;
}

// One frame in the window: its events, a step of 1/60 s, the picture shown.
inline void WindowFrame(engine::Engine& engine, engine::SdlPlatform& platform) {
    platform.PollEvents(engine);
    engine.Step(1.0 / 60);
    platform.Present(engine);
}

}  // namespace bench
