#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class Engine;
class GameObject;
class Transform;

// A part of a scene object. The engine calls its lifecycle hooks (see World for the exact order):
// Awake once, when it first exists on an active object; OnDestroy once, when it goes away.
class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    std::string ObjectName() const override;
    // The world and the engine the component lives in, from the moment it is added to an object.
    World& world() const override;
    Engine& engine() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // True from the moment Destroy is called on it or its object; the component stays usable
    // until the end of the frame.
    bool IsDestroyRequested() const { return destroyRequested_; }

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnDestroy() {}

private:
    friend class World;
    friend class DestroyQueue;
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    bool awoken_ = false;
    bool destroyRequested_ = false;
};

// A component that can be enabled and disabled, receives the per-frame calls and hosts routines.
//   OnEnable  after Awake and on every later enable, while its object is active
//   Start     once, at the start of the first frame step in which it is enabled and active
//   Update, LateUpdate every frame while enabled and active; FixedUpdate once per fixed step
//   OnDisable when disabled, deactivated or destroyed after an OnEnable
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled, on an object active in the hierarchy, and not destroyed yet.
    bool isActiveAndEnabled() const { return live_; }

    // Runs the routine at once up to its first wait; it resumes in later frames until it ends,
    // its host is destroyed or deactivated, or StopAllRoutines is called.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

protected:
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    // The application gained (true) or lost (false) focus; active behaviours only.
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}

private:
    friend class World;
    friend class BehaviourRoster;
    bool enabled_ = true;
    bool live_ = false;  // OnEnable called and no OnDisable since
    bool started_ = false;
    int routines_ = 0;  // routines this behaviour hosts that have not ended
    friend class RoutineScheduler;
};

}  // namespace engine
