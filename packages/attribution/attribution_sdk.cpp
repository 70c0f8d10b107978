/*
 * Starts at most once per instance: the first InitSdk keeps its key and callbacks object and
 * journals the start, and later calls change nothing.
 */
#include "packages/attribution/attribution_sdk.h"

#include "engine/core/engine.h"

namespace attribution {

AttributionSdk& AttributionSdk::Instance() {
    return engine::Engine::Get().Service<AttributionSdk>();
}

void AttributionSdk::InitSdk(const std::string& devKey, const std::string& callbacksObject) {
    if (started_) {
        return;
    }
    devKey_ = devKey;
    callbacksObject_ = callbacksObject;
    started_ = true;
    engine_.outsideCalls.Record({{"attribution", {{"start", true}}}});
}

}  // namespace attribution
