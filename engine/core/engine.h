#pragma once

#include <cassert>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/asset_registry.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/outside_calls.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/wall_clock.h"
#include "engine/core/world.h"

namespace engine {

// Work that systems above the core (physics, tweens, particles, UI, rendering) hook into the
// frame, called in the order of the frame step below. The engine's own systems hook in when it
// is made (Engine::InstallSystems); within a phase, hooks run in the order they were added.
struct FrameHooks {
    std::vector<std::function<void()>> physicsStep;  // after each FixedUpdate pass
    std::vector<std::function<void()>> tweens;
    std::vector<std::function<void()>> particles;
    std::vector<std::function<void()>> ui;
    std::vector<std::function<void()>> render;
};

struct EngineOptions {
    std::filesystem::path dataDir;  // empty: no log file
    uint32_t seed = 1;
    bool logToStderr = true;
    // The terminal shows every log entry, not just warnings, errors and notices (--verbose).
    bool logEveryLineToStderr = false;
};

// One running game: its clocks, input, random source, scenes, assets, log, application state,
// every scene object and the caches made for them (fonts, shaders, templates). Scene objects
// reach their own engine through their world (Component::engine()); the engine code and app/
// are handed it. Only the game-facing static facades (Time, Input, Random, Log, Application,
// PlayerPrefs, Screen, SceneManager, …) read the current engine: the one made last of those
// still alive. Several may live side by side (tests); they share nothing.
//
// One frame step, in order:
//   apply queued input; advance the clocks; Start for what is enabled and not started;
//   FixedUpdate and the physics step once per 0.02 s of game time; Update; resume routines;
//   tweens; particles and painting; LateUpdate; UI; rendering; end-of-frame routines;
//   pending destroys; a requested scene load.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    // The current engine, for the static facades alone.
    static Engine& Get();
    static bool Exists();

    // One frame step; `realDelta` is the real time since the previous one in seconds.
    void Step(double realDelta);
    // Between frame steps (a script driver's line), takes the destroys asked for so far at once,
    // as the end of a step would, so that what comes next no longer finds those objects. Inside a
    // step it does nothing: they wait for the step's end as ever.
    void FinishDestroysBetweenFrames();

    const EngineOptions& options() const { return options_; }

    // One instance per type of a subsystem that lives above the core (renderer, audio, UI, …),
    // kept until the engine goes (after every scene object). The systems that take part in the
    // frame are made with the engine; plain state (draw lists, settings, …) on first use, given
    // this engine when it takes one.
    template <class T>
    T& Service() {
        auto& slot = services_[typeid(T)];
        if (!slot) {
            if constexpr (std::is_constructible_v<T, Engine&>) {
                slot = std::make_shared<T>(*this);
            } else {
                slot = std::make_shared<T>();
            }
        }
        return *static_cast<T*>(slot.get());
    }
    // The same, when it exists already; nullptr otherwise.
    template <class T>
    T* FindService() const {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    // Puts a ready-made instance in place (a back end picks its renderer, a test a fake).
    template <class T>
    void SetService(std::shared_ptr<T> service) {
        services_[typeid(T)] = std::move(service);
    }

    EngineOptions options_;
    LogSystem log;
    TimeState time;
    InputState input;
    RandomSource random;
    WallClockState wallClock;
    ScreenState screen;
    ApplicationState application;
    // Adverts, analytics, haptics, sounds and links the game asked for: the driver's `events`.
    OutsideCalls outsideCalls;
    AssetRegistry assets;
    SceneRegistry scenes;
    RoutineScheduler routines;
    World world;
    FrameHooks hooks;

private:
    std::map<std::type_index, std::shared_ptr<void>> services_;
    bool stepping_ = false;
    // Makes the engine's systems, in this order: collisions, tweens, particles, UI, renderer.
    void InstallSystems();
    void RunFixedSteps();
    static void RunHooks(const std::vector<std::function<void()>>& hooks);
};

template <class T>
std::shared_ptr<T> Assets::Find(const std::string& path) {
    return Engine::Get().assets.Find<T>(path);
}

template <class T, class Make>
std::shared_ptr<T> Assets::MadeOnce(const std::string& key, Make&& make) {
    return Engine::Get().assets.MadeOnce<T>(key, std::forward<Make>(make));
}

template <class T>
T* FindObjectOfType() {
    return Engine::Get().world.FindObjectOfType<T>();
}

template <class T>
std::vector<T*> FindObjectsOfType() {
    return Engine::Get().world.FindObjectsOfType<T>();
}

}  // namespace engine
