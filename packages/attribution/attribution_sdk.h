#pragma once

#include <string>

namespace engine {
class Engine;
}  // namespace engine

namespace attribution {

// The install-attribution SDK. It keeps the developer key and the name of the object that takes
// its callbacks, and notes its start in the engine's outside calls as
// {"attribution": {"start": true}}. The key is never logged nor noted: only whether one was set.
class AttributionSdk {
public:
    // Notes its start in `engine`'s outside calls.
    explicit AttributionSdk(engine::Engine& engine) : engine_(engine) {}

    // The SDK of the current engine.
    static AttributionSdk& Instance();

    void SetDevKey(const std::string& devKey) { devKey_ = devKey; }
    // Starts the SDK; a second start does nothing.
    void InitSdk(const std::string& devKey, const std::string& callbacksObject);

    const std::string& devKey() const { return devKey_; }
    const std::string& callbacksObject() const { return callbacksObject_; }
    bool started() const { return started_; }

private:
    engine::Engine& engine_;
    std::string devKey_;
    std::string callbacksObject_;
    bool started_ = false;
};

}  // namespace attribution
