#include "engine/core/engine.h"

#include <cassert>

namespace engine {

namespace {
Engine* current = nullptr;
}

Engine::Engine(EngineOptions options)
    : options_(std::move(options)), log(options_.logToStderr), random(options_.seed) {
    assert(!current && "only one engine runs at a time");
    current = this;
    if (!options_.dataDir.empty()) {
        log.OpenFile(options_.dataDir / "sudsville.log");
    }
    InstallSystems();
}

Engine::~Engine() {
    world.DestroyEverything();
    current = nullptr;
}

Engine& Engine::Get() {
    assert(current && "no engine is running");
    return *current;
}

bool Engine::Exists() {
    return current != nullptr;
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
        world.RunFixedUpdates();
        RunHooks(hooks.physicsStep);
    }
    time.inFixedStep = false;
}

void Engine::Step(double realDelta) {
    input.BeginFrame();
    time.BeginFrame(realDelta);
    world.RunStarts();
    RunFixedSteps();
    world.RunUpdates();
    routines.ResumeWaiting();
    RunHooks(hooks.tweens);
    RunHooks(hooks.particles);
    world.RunLateUpdates();
    RunHooks(hooks.ui);
    RunHooks(hooks.render);
    routines.ResumeEndOfFrame();
    world.FlushDestroys();
    scenes.RunRequestedLoad();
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
