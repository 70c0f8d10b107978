#pragma once

// The frame step's own entry points, for the engine's frame step and for tests that take a frame
// apart. Game code steps frames with Engine::Step and never includes this.

#include "engine/core/input.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine::internal {

struct FramePhases {
    static void BeginInput(InputState& input) { input.BeginFrame(); }
    static void BeginClocks(TimeState& time, double realDelta) { time.BeginFrame(realDelta); }
    static void RunStarts(World& world) { world.roster_.RunStarts(); }
    static void RunFixedUpdates(World& world) { world.roster_.RunFixedUpdates(); }
    static void RunUpdates(World& world) { world.roster_.RunUpdates(); }
    static void ResumeWaiting(RoutineScheduler& routines) { routines.ResumeWaiting(); }
    static void RunLateUpdates(World& world) { world.roster_.RunLateUpdates(); }
    static void ResumeEndOfFrame(RoutineScheduler& routines) { routines.ResumeEndOfFrame(); }
    static void FlushDestroys(World& world) { world.destroys_.Flush(); }
    static void RunRequestedLoad(SceneRegistry& scenes) { scenes.RunRequestedLoad(); }
};

}  // namespace engine::internal
