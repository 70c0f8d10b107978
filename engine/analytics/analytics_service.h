#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/analytics/json_lines_outbox.h"

namespace engine {

class Engine;

// What the engine's analytics service answers to an event: Ok (0) when it took it, otherwise the
// reason it refused.
enum class AnalyticsResult {
    Ok = 0,
    NotInitialized,
    AnalyticsDisabled,
    TooManyItems,
    SizeLimitReached,
    TooManyRequests,
    InvalidData,
    UnsupportedPlatform,
    // The event could not be written to the outbox (a full or read-only disk): it is not taken.
    WriteFailed,
};

const char* AnalyticsResultName(AnalyticsResult result);
// The result called `name` ("AnalyticsDisabled"); nothing for an unknown name.
std::optional<AnalyticsResult> AnalyticsResultNamed(const std::string& name);

using AnalyticsValue = std::variant<int, double, bool, std::string>;
using AnalyticsParameters = std::map<std::string, AnalyticsValue>;

// The engine's own analytics service, an engine service (engine.Service<AnalyticsService>()). Every
// event it takes is written at once as one JSON line {"name", "params", "realTime"} to
// "analytics-engine.jsonl" in the data folder (rotated when it grows; nothing is written
// without a data folder). `refuseWith` makes it refuse every event with that result, so the
// game's error path can be played; the environment variable SUDSVILLE_ANALYTICS_REFUSE (a
// result's name) sets it when the service is made. An event answered Ok is in the outbox, flushed
// to the disk; one that cannot be written is answered WriteFailed (and the reason logged).
class AnalyticsService {
public:
    static constexpr size_t kMaxParameters = 10;
    static constexpr const char* kOutboxName = "analytics-engine.jsonl";

    // Writes to `engine`'s data folder, stamps its real time and logs to its log.
    explicit AnalyticsService(Engine& engine);

    AnalyticsResult CustomEvent(const std::string& name, const AnalyticsParameters& params = {});

    std::optional<AnalyticsResult> refuseWith;

    struct Sent {
        std::string name;
        AnalyticsParameters params;
    };
    // Every event taken in this run, oldest first (tests look at it).
    const std::vector<Sent>& sent() const { return sent_; }

private:
    Engine& engine_;
    std::unique_ptr<JsonLinesOutbox> outbox_;
    std::vector<Sent> sent_;
};

// One JSON value for a parameter value (for outboxes and the driver's events).
std::string AnalyticsValueToJson(const AnalyticsValue& value);

}  // namespace engine
