/*
 * Runs an engine's life and its frame: the constructor connects the parts, Step drives them in a
 * fixed order, and the destructor takes the scene down while the services still exist. The engines
 * alive share one list, and PickCurrentEngine must follow a change to it so that currentEngine
 * matches its last entry. Step holds stepping_ true throughout, which keeps
 * FinishDestroysBetweenFrames from freeing objects in mid-frame.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "engine/core/internal/frame_phases.h"

namespace engine {

namespace {
// Every engine alive, oldest first; the static facades read the last one, kept at hand in
// `currentEngine` since they are read many times a frame.
std::vector<Engine*>& LiveEngines() {
    static std::vector<Engine*> live;
    return live;
}
Engine* currentEngine = nullptr;

void PickCurrentEngine(std::vector<Engine*>& live) {
    currentEngine = live.empty() ? nullptr : live.back();
}
}  // namespace

// Members are built in the order the class declares them: options_ comes first because log and
// random read it, while scenes and routines precede world, so scenes can only keep the reference
// during its construction.
Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      log(options_.logToStderr, options_.logEveryLineToStderr),
      random(options_.seed),
      scenes(world),
      routines(time),
      world(*this, routines) {
    LiveEngines().push_back(this);
    PickCurrentEngine(LiveEngines());
    application.outsideCalls = &outsideCalls;
    application.world = &world;
    log.StampWith(&time);
    if (!options_.dataDir.empty()) {
        log.OpenFile(options_.dataDir / "sudsville.log");
    }
    InstallSystems();
}

Engine::~Engine() {
    // What a going object's OnDestroy reads through the facades is still this engine's.
    std::vector<Engine*>& live = LiveEngines();
    // With engines A and B alive, ending A makes the list B, A while its objects go, then leaves B
    // current.
    std::erase(live, this);
    live.push_back(this);
    PickCurrentEngine(live);
    world.DestroyEverything();
    live.pop_back();
    PickCurrentEngine(live);
}

Engine& Engine::Get() {
    assert(currentEngine && "no engine is running");
    return *currentEngine;
}

bool Engine::Exists() {
    return currentEngine != nullptr;
}

void Engine::RunHooks(const std::vector<std::function<void()>>& hooks) {
    for (const auto& hook : hooks) {
        hook();
    }
}

void Engine::RunFixedSteps() {
    time.inFixedStep = true;
    // Catches up in whole steps and carries the rest over: from fixedTime 0 with game time at
    // 0.05, steps run at 0.02 and 0.04. The small tolerance keeps rounding from delaying a step
    // that is due.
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
    // Comes after the flush, so a load starts with this frame's destroys already taken.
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
