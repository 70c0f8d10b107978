/*
 * Takes analytics events and answers each with a result. CustomEvent runs its checks first, then
 * appends the event to the outbox as one JSON line, and only then records it in `sent_`, so an
 * event that was refused or not written is not in that list. Without a data folder there is no
 * outbox, and an accepted event is kept in memory only.
 */
#include "engine/analytics/analytics_service.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"

namespace engine {

namespace {

// Indexed by the enumerator's value, so the order must match AnalyticsResult; a new result needs
// its name at the same position.
constexpr const char* kResultNames[] = {
    "Ok",           "NotInitialized",      "AnalyticsDisabled",
    "TooManyItems", "SizeLimitReached",    "TooManyRequests",
    "InvalidData",  "UnsupportedPlatform", "WriteFailed",
};

nlohmann::ordered_json ToJson(const AnalyticsValue& value) {
    return std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, value);
}

}  // namespace

const char* AnalyticsResultName(AnalyticsResult result) {
    return kResultNames[static_cast<int>(result)];
}

std::optional<AnalyticsResult> AnalyticsResultNamed(const std::string& name) {
    for (int i = 0; i < static_cast<int>(std::size(kResultNames)); ++i) {
        if (name == kResultNames[i]) {
            return static_cast<AnalyticsResult>(i);
        }
    }
    return std::nullopt;
}

std::string AnalyticsValueToJson(const AnalyticsValue& value) {
    return ToJson(value).dump();
}

AnalyticsService::AnalyticsService(Engine& engine) : engine_(engine) {
    if (!engine.options().dataDir.empty()) {
        outbox_ = std::make_unique<JsonLinesOutbox>(engine.options().dataDir / kOutboxName);
    }
    // An unknown name, or "Ok", leaves `refuseWith` empty and events are taken as usual.
    if (const char* refuse = std::getenv("SUDSVILLE_ANALYTICS_REFUSE")) {
        if (auto result = AnalyticsResultNamed(refuse); result && *result != AnalyticsResult::Ok) {
            refuseWith = result;
        }
    }
}

AnalyticsResult AnalyticsService::CustomEvent(const std::string& name,
                                              const AnalyticsParameters& params) {
    if (refuseWith) {
        return *refuseWith;
    }
    if (name.empty()) {
        return AnalyticsResult::InvalidData;
    }
    // Ten parameters pass, eleven are refused.
    if (params.size() > kMaxParameters) {
        return AnalyticsResult::TooManyItems;
    }
    if (outbox_) {
        nlohmann::ordered_json line;
        line["name"] = name;
        // Set up front so that an event without parameters is written with {} rather than null.
        line["params"] = nlohmann::ordered_json::object();
        for (const auto& [key, value] : params) {
            line["params"][key] = ToJson(value);
        }
        line["realTime"] = engine_.time.realtimeSinceStartup;
        if (!outbox_->Append({line.dump()})) {
            engine_.log.Write(LogType::Warning, "analytics: the event " + name +
                                                    " was not kept: " + outbox_->problem());
            return AnalyticsResult::WriteFailed;
        }
    }
    sent_.push_back({name, params});
    return AnalyticsResult::Ok;
}

}  // namespace engine
