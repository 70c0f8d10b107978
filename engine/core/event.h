#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace engine {

// A callable that remembers who subscribed and with which handler. Two callbacks made from the same
// object and member function compare equal, so a freshly made one can remove an earlier
// subscription. A callback made from a plain function object is equal only to its own copies.
template <class... Args>
class Callback {
public:
    Callback() = default;

    // A handler on a scene object is skipped once the object no longer exists, so that a
    // subscriber destroyed with its scene cannot be called from an event that outlives it.
    template <class T>
    Callback(T* target, void (T::*handler)(Args...)) : target_(target), type_(typeid(handler)) {
        static_assert(sizeof(handler) <= sizeof(key_));
        std::memcpy(key_, &handler, sizeof(handler));
        if constexpr (std::is_base_of_v<Object, T>) {
            std::weak_ptr<LifeToken> life = target->lifeToken();
            fn_ = [target, handler, life](Args... args) {
                const std::shared_ptr<LifeToken> token = life.lock();
                if (token && token->alive) {
                    (target->*handler)(std::forward<Args>(args)...);
                }
            };
        } else {
            fn_ = [target, handler](Args... args) {
                (target->*handler)(std::forward<Args>(args)...);
            };
        }
    }

    template <class F, class = std::enable_if_t<std::is_invocable_v<F, Args...> &&
                                                !std::is_same_v<std::decay_t<F>, Callback>>>
    Callback(F&& fn)
        : identity_(std::make_shared<char>()), target_(identity_.get()), fn_(std::forward<F>(fn)) {}

    void operator()(Args... args) const {
        if (fn_) {
            fn_(std::forward<Args>(args)...);
        }
    }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    const void* target() const { return target_; }

    friend bool operator==(const Callback& a, const Callback& b) {
        return a.target_ == b.target_ && a.type_ == b.type_ &&
               std::memcmp(a.key_, b.key_, sizeof(a.key_)) == 0;
    }

private:
    std::shared_ptr<char> identity_;
    const void* target_ = nullptr;
    std::type_index type_ = typeid(void);
    unsigned char key_[2 * sizeof(void*)] = {};
    std::function<void(Args...)> fn_;
};

// A subscription that ends itself: destroying or resetting it takes its callback out of the event
// it was made by. An event that went first leaves nothing to take out, so a subscription may
// outlive its event. Movable, not copyable: one handle a subscription.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<char> eventAlive, std::function<void()> remove)
        : eventAlive_(std::move(eventAlive)), remove_(std::move(remove)) {}
    Subscription(Subscription&& other) noexcept
        : eventAlive_(std::move(other.eventAlive_)), remove_(std::exchange(other.remove_, {})) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            eventAlive_ = std::move(other.eventAlive_);
            remove_ = std::exchange(other.remove_, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Ends the subscription now; later calls do nothing.
    void Reset() {
        if (remove_ && !eventAlive_.expired()) {
            remove_();
        }
        remove_ = {};
        eventAlive_.reset();
    }
    // Whether this still holds a subscription of an event that exists.
    bool active() const { return remove_ && !eventAlive_.expired(); }

private:
    std::weak_ptr<char> eventAlive_;
    std::function<void()> remove_;
};

// A multicast list of callbacks, called in order of adding. A raise works on a copy of the list
// taken when it begins: handlers added or removed meanwhile take effect from the next raise.
template <class... Args>
class Event {
public:
    using Handler = Callback<Args...>;

    Event() = default;
    // A copy has the same subscribers but is an event of its own: subscriptions made on the
    // original end only there.
    Event(const Event& other) : handlers_(other.handlers_) {}
    Event& operator=(const Event& other) {
        if (this != &other) {
            handlers_ = other.handlers_;
        }
        return *this;
    }
    ~Event() = default;

    void AddListener(Handler handler) { handlers_.push_back(std::move(handler)); }

    // Adds `handler` and returns the handle that removes it again; keep it as long as the
    // handler should be called (a member of the subscribing component, typically).
    [[nodiscard]] Subscription Subscribe(Handler handler) {
        AddListener(handler);
        return Subscription(alive_,
                            [this, handler = std::move(handler)] { RemoveListener(handler); });
    }

    // Takes out the last subscription equal to `handler`; does nothing when there is none.
    void RemoveListener(const Handler& handler) {
        auto it = std::find(handlers_.rbegin(), handlers_.rend(), handler);
        if (it != handlers_.rend()) {
            handlers_.erase(std::next(it).base());
        }
    }

    void RemoveAllListeners() { handlers_.clear(); }
    size_t ListenerCount() const { return handlers_.size(); }

    void Invoke(Args... args) const {
        const std::vector<Handler> snapshot = handlers_;
        for (const Handler& handler : snapshot) {
            handler(args...);
        }
    }

private:
    std::vector<Handler> handlers_;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

// An event that anyone may subscribe to and only `Owner` may raise.
template <class Owner, class... Args>
class OwnedEvent {
public:
    using Handler = Callback<Args...>;
    void AddListener(Handler handler) { event_.AddListener(std::move(handler)); }
    [[nodiscard]] Subscription Subscribe(Handler handler) {
        return event_.Subscribe(std::move(handler));
    }
    void RemoveListener(const Handler& handler) { event_.RemoveListener(handler); }
    size_t ListenerCount() const { return event_.ListenerCount(); }

private:
    friend Owner;
    void Invoke(Args... args) const { event_.Invoke(args...); }
    Event<Args...> event_;
};

}  // namespace engine
