#include "engine/core/engine.h"

#include <cassert>

#include "engine/core/internal/frame_phases.h"

namespace engine {

namespace {
Engine* running = nullptr;
}

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      log(options_.logToStderr, options_.logEveryLineToStderr),
      random(options_.seed),
      scenes(world),
      routines(time),
      world(routines) {
    assert(!running && "only one engine runs at a time");
    running = this;
    application.outsideCalls = &outsideCalls;
    log.StampWith(&time);
    if (!options_.dataDir.empty()) {
        log.OpenFile(options_.dataDir / "sudsville.log");
    }
    InstallSystems();
}

Engine::~Engine() {
    world.DestroyEverything();
    running = nullptr;
}

Engine& Engine::Get() {
    assert(running && "no engine is running");
    return *running;
}

bool Engine::Exists() {
    return running != nullptr;
}

void Engine::RunHooks(const std::vector<std::function<void()>>& hooks) {
    for (const auto& hook : hooks) {
        hook();
    }
}

void Engine::RunFixedSteps() {
    time.inFixedStep = true;
    while (time.fixedTime + TimeState::kFixedDeltaTime <= time.time + 1e-9) {
        time.fixedTime += TimeState::kFixedDeltaTime;
        internal::FramePhases::RunFixedUpdates(world);
        RunHooks(hooks.physicsStep);
    }
    time.inFixedStep = false;
}

void Engine::FinishDestroysBetweenFrames() {
    if (!stepping_) {
        internal::FramePhases::FlushDestroys(world);
    }
}

void Engine::Step(double realDelta) {
    using internal::FramePhases;
    stepping_ = true;
    FramePhases::BeginInput(input);
    FramePhases::BeginClocks(time, realDelta);
    FramePhases::RunStarts(world);
    RunFixedSteps();
    FramePhases::RunUpdates(world);
    FramePhases::ResumeWaiting(routines);
    RunHooks(hooks.tweens);
    RunHooks(hooks.particles);
    FramePhases::RunLateUpdates(world);
    RunHooks(hooks.ui);
    RunHooks(hooks.render);
    FramePhases::ResumeEndOfFrame(routines);
    FramePhases::FlushDestroys(world);
    FramePhases::RunRequestedLoad(scenes);
    stepping_ = false;
}

int Screen::width() {
    return Engine::Get().screen.width;
}
int Screen::height() {
    return Engine::Get().screen.height;
}
float Screen::dpi() {
    return Engine::Get().screen.dpi;
}

}  // namespace engine
