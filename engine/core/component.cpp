#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

Transform* Component::transform() const {
    return gameObject_->transform();
}

std::string Component::ObjectName() const {
    return gameObject_ ? gameObject_->name : "";
}

void Behaviour::SetEnabled(bool value) {
    Engine::Get().world.SetEnabled(this, value);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (IsDestroyRequested() || !gameObject()->activeInHierarchy()) {
        Log::Error("a routine cannot start on an inactive or destroyed object", this);
        return {};
    }
    return Engine::Get().routines.Start(this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    Engine::Get().routines.Stop(handle);
}

void Behaviour::StopAllRoutines() {
    Engine::Get().routines.StopAll(this);
}

}  // namespace engine
