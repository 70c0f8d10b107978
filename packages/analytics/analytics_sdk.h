#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/analytics/analytics_service.h"

namespace analytics {

using Parameters = engine::AnalyticsParameters;

// The analytics SDK: reports are kept in a buffer and written as JSON lines
// {"name", "params", "realTime"} to "analytics-outbox.jsonl" in the data folder when the game asks
// for it (SendEventsBuffer), when the buffer holds kBufferLimit reports, and when the SDK goes
// with the engine at exit, so no report is lost. The outbox is rotated when it grows. Without a
// data folder the reports are only counted. Each report is also noted in the engine's outside
// calls as {"analytics": {"name", "params"}}, each asked-for send as {"flush": {}}.
class AnalyticsSdk {
public:
    static constexpr size_t kBufferLimit = 500;
    static constexpr const char* kOutboxName = "analytics-outbox.jsonl";

    // Keeps its outbox in `engine`'s data folder and notes the reports in its outside calls.
    explicit AnalyticsSdk(engine::Engine& engine);
    ~AnalyticsSdk();
    AnalyticsSdk(const AnalyticsSdk&) = delete;
    AnalyticsSdk& operator=(const AnalyticsSdk&) = delete;

    // The SDK of the current engine.
    static AnalyticsSdk& Instance();

    void ReportEvent(const std::string& name);
    void ReportEvent(const std::string& name, const Parameters& params);
    // Writes the buffered reports now. Reports that cannot be written (a full disk) stay in the
    // buffer for the next send.
    void SendEventsBuffer();

    size_t buffered() const { return buffer_.size(); }
    size_t reported() const { return reported_; }
    size_t sends() const { return sends_; }

private:
    void Report(const std::string& name, const Parameters* params);
    bool WriteBuffer();

    engine::Engine& engine_;
    std::unique_ptr<engine::JsonLinesOutbox> outbox_;
    std::vector<std::string> buffer_;
    size_t reported_ = 0;
    size_t sends_ = 0;
};

}  // namespace analytics
