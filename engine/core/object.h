#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class World;

// Shared between an object and every Ref to it; outlives the object so that refs can tell.
struct LifeToken {
    bool alive = true;
};

// Base of everything that lives in a scene: game objects and their components.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Counts up in order of creation and is never reused: the renderer's lists keep world order by
    // it.
    uint64_t GetInstanceID() const { return instanceId_; }
    const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }

    // The name the log shows for this object as a context.
    virtual std::string ObjectName() const = 0;
    // The world the object lives in (set when the world makes it, or attaches the component).
    virtual World& world() const = 0;

protected:
    Object();

private:
    uint64_t instanceId_;
    std::shared_ptr<LifeToken> life_;
};

// A weak reference to a scene object or component. Ownership stays with the scene; a Ref reads as
// null once the object it refers to no longer exists (after the end of the frame that destroyed
// it), however it is held.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object), token_(object ? object->lifeToken() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

}  // namespace engine
