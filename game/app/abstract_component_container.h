#pragma once

#include <memory>
#include <tuple>
#include <type_traits>

#include "engine/engine.h"

namespace game {

// Base of the records that group the scene references a component needs filled in. A record
// derives from ComponentContainer<Itself> and lists its public members once, in declared order:
//
//   struct ObjectPositions : ComponentContainer<ObjectPositions> {
//       engine::Ref<engine::Transform> buildingsRoot;
//       float speed = 1;
//       auto Members() const { return std::tie(buildingsRoot, speed); }
//   };
//
// CheckMembers walks that list and stops at the first member that is missing.
class AbstractComponentContainer {
public:
    virtual ~AbstractComponentContainer() = default;
    // True when every reference is set and still exists, nested records included; values pass.
    virtual bool CheckMembers() const = 0;
    // The same, writing "Not All Comps Initialized in {owner's object}" as an error on failure.
    bool CheckMembers(const engine::Component* owner) const;
};

namespace container_detail {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<engine::Ref<T>> : std::true_type {};
template <class T>
struct IsShared : std::false_type {};
template <class T>
struct IsShared<std::shared_ptr<T>> : std::true_type {};

template <class T>
bool MemberIsSet(const T& member) {
    if constexpr (IsRef<T>::value) {
        return member.get() != nullptr;  // empty, or its object no longer exists
    } else if constexpr (IsShared<T>::value || std::is_pointer_v<T>) {
        return member != nullptr;
    } else if constexpr (std::is_base_of_v<AbstractComponentContainer, T>) {
        return member.CheckMembers();
    } else {
        return true;  // numbers, flags, vectors, colours
    }
}

}  // namespace container_detail

template <class Derived>
class ComponentContainer : public AbstractComponentContainer {
public:
    using AbstractComponentContainer::CheckMembers;
    bool CheckMembers() const override {
        return std::apply(
            [](const auto&... member) { return (container_detail::MemberIsSet(member) && ...); },
            static_cast<const Derived*>(this)->Members());
    }
};

}  // namespace game
