/*
 * Takes objects down in two stages: a request only sets flags and queues Refs, and the flush later
 * runs the callbacks and frees the memory. Each round of a flush works on queues it has swapped
 * out, so what an OnDestroy asks for waits for the next round. DestroyNow frees no object; it sets
 * gone_, and EraseGone then takes the gone ones out of the world's list. Scene unloading and
 * shutdown start from the root objects and share those two steps.
 */
#include "engine/core/destroy_queue.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/guarded_call.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// Destroys may cause destroys (an OnDestroy that destroys another object); a chain longer than
// this is a mistake, not a game.
constexpr int kMaximumDestroyRounds = 64;
}  // namespace

std::vector<GameObject*> Subtree(GameObject* top) {
    std::vector<GameObject*> out{top};
    // The list doubles as the work queue, and an index is used because push_back may move its
    // storage. A with children B and C, and D under B, comes out as A, B, C, D.
    for (size_t i = 0; i < out.size(); ++i) {
        Transform* t = out[i]->transform();
        for (int c = 0; c < t->childCount(); ++c) {
            out.push_back(t->GetChild(c)->gameObject());
        }
    }
    return out;
}

std::vector<Ref<Component>> ComponentsOf(const std::vector<GameObject*>& objects) {
    std::vector<Ref<Component>> out;
    for (GameObject* object : objects) {
        for (const auto& component : object->components()) {
            out.emplace_back(component.get());
        }
    }
    return out;
}

void DestroyQueue::Request(Object* object) {
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        if (!gameObject->destroyRequested_) {
            // Marked now so that nothing of it starts or updates again before it goes.
            for (GameObject* doomed : Subtree(gameObject)) {
                doomed->destroyRequested_ = true;
                for (const auto& component : doomed->components()) {
                    component->destroyRequested_ = true;
                }
            }
            pendingObjects_.emplace_back(gameObject);
        }
        return;
    }
    auto* component = dynamic_cast<Component*>(object);
    // Null ends here too, since both casts yield null for it, as does a component already marked
    // through its object.
    if (!component || component->destroyRequested_) {
        return;
    }
    // Tested before the mark is set, so a refused transform stays unmarked.
    if (dynamic_cast<Transform*>(component)) {
        world_.engine().log.Write(LogType::Error,
                                  "a transform cannot be destroyed; destroy its object instead",
                                  component->gameObject());
        return;
    }
    component->destroyRequested_ = true;
    pendingComponents_.emplace_back(component);
}

void DestroyQueue::Flush() {
    // Requests still queued after the last round are kept and taken by the next Flush.
    for (int round = 0; round < kMaximumDestroyRounds; ++round) {
        if (pendingObjects_.empty() && pendingComponents_.empty()) {
            break;
        }
        std::vector<Ref<GameObject>> objects;
        // Emptying the member first lets an OnDestroy append to it without disturbing the loop
        // below.
        objects.swap(pendingObjects_);
        for (const Ref<GameObject>& object : objects) {
            if (object) {
                DestroyNow(object);
            }
        }
        std::vector<Ref<Component>> components;
        components.swap(pendingComponents_);
        for (const Ref<Component>& component : components) {
            if (component) {
                DestroyComponentNow(component);
            }
        }
        EraseGone();
    }
    world_.roster_.SweepForgotten();
}

void DestroyQueue::DestroyNow(GameObject* top) {
    const std::vector<GameObject*> subtree = Subtree(top);
    const std::vector<Ref<Component>> components = ComponentsOf(subtree);
    // Marked here as well, because unloading and shutdown arrive without a Request.
    for (GameObject* object : subtree) {
        object->destroyRequested_ = true;
    }
    // A pass of its own, so that the whole subtree has been disabled and its routines stopped
    // before the first OnDestroy runs.
    for (const Ref<Component>& component : components) {
        component->destroyRequested_ = true;
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) {
            world_.Disable(behaviour);
            world_.routines_.StopAll(behaviour);
        }
    }
    for (const Ref<Component>& component : components) {
        // A component that never awoke, such as one on an object that was never active, gets no
        // OnDestroy.
        if (component && component->awoken_) {
            GuardedCall(world_.engine().log, component, [&] { component->OnDestroy(); });
        }
    }
    top->transform()->Detach();
    for (GameObject* object : subtree) {
        for (const auto& component : object->components()) {
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) {
                world_.roster_.Forget(behaviour);
            }
        }
        // The object stays in the world's list until EraseGone, so the pointers in `subtree` hold
        // through this loop.
        object->gone_ = true;
    }
    goneObjects_ = true;
}

void DestroyQueue::DestroyComponentNow(Component* component) {
    auto* behaviour = dynamic_cast<Behaviour*>(component);
    if (behaviour) {
        world_.Disable(behaviour);
        world_.routines_.StopAll(behaviour);
    }
    if (component->awoken_) {
        GuardedCall(world_.engine().log, component, [&] { component->OnDestroy(); });
    }
    if (behaviour) {
        world_.roster_.Forget(behaviour);
    }
    auto& list = component->gameObject_->components_;
    // Drops the object's own pointer to the component, so it has to follow the last call made on
    // it.
    std::erase_if(list, [component](const auto& c) { return c.get() == component; });
}

void DestroyQueue::EraseGone() {
    if (!goneObjects_) {
        return;
    }
    goneObjects_ = false;
    // Children go first, so that nothing of a parent is gone while a child's destructor runs.
    std::vector<std::unique_ptr<GameObject>> dying;
    std::vector<std::unique_ptr<GameObject>> living;
    for (auto& object : world_.objects_) {
        (object->gone_ ? dying : living).push_back(std::move(object));
    }
    // The world gets its list of living objects back, in their old order, before any destructor
    // runs, so a destructor that looks through the world does not meet emptied entries.
    world_.objects_ = std::move(living);
    std::reverse(dying.begin(), dying.end());
    dying.clear();
}

template <class Which>
void DestroyQueue::DestroyRootsNow(Which which) {
    // Roots are collected first because the callbacks in DestroyNow may add objects and so change
    // the list being walked.
    std::vector<Ref<GameObject>> roots;
    for (const auto& object : world_.objects_) {
        if (!object->transform()->parent() && !object->gone_ && which(*object)) {
            roots.emplace_back(object.get());
        }
    }
    for (const Ref<GameObject>& root : roots) {
        // With roots A, B and C, an OnDestroy under A may move C below B; B's turn then marks C
        // gone, and C is skipped here.
        if (root && !root->gone_) {
            DestroyNow(root);
        }
    }
    EraseGone();
}

void DestroyQueue::UnloadSceneObjects() {
    // Only roots are tested: one whose scene_ is -1 stays with everything below it.
    DestroyRootsNow([](const GameObject& root) { return root.scene_ != -1; });
    // Takes the destroys asked for by the callbacks above and sweeps the roster, which
    // DestroyRootsNow leaves undone.
    Flush();
}

void DestroyQueue::DestroyEverything() {
    // An OnDestroy may create new objects, so the rounds repeat until the world is empty or the
    // bound is reached.
    for (int round = 0; round < kMaximumDestroyRounds && !world_.objects_.empty(); ++round) {
        DestroyRootsNow([](const GameObject& /*root*/) { return true; });
    }
    pendingObjects_.clear();
    pendingComponents_.clear();
    world_.roster_.Clear();
}

}  // namespace engine
