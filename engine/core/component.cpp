/*
 * Answers a component's questions through the object that holds it and that object's world and
 * engine; a new routine is handed to the engine's scheduler with this behaviour as its host.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

Transform* Component::transform() const {
    return gameObject_->transform();
}

std::string Component::ObjectName() const {
    // A component not yet added to an object has no gameObject_ and gives an empty name; the other
    // accessors need it set.
    return gameObject_ ? gameObject_->name : "";
}

World& Component::world() const {
    return gameObject_->world();
}

Engine& Component::engine() const {
    return gameObject_->world().engine();
}

void Behaviour::SetEnabled(bool value) {
    world().SetEnabled(this, value);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (IsDestroyRequested() || !gameObject()->activeInHierarchy()) {
        engine().log.Write(LogType::Error,
                           "a routine cannot start on an inactive or destroyed object", this);
        return {};
    }
    return engine().routines.Start(this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    engine().routines.Stop(handle);
}

void Behaviour::StopAllRoutines() {
    engine().routines.StopAll(this);
}

}  // namespace engine
