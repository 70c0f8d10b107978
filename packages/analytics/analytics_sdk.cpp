/*
 * Turns each report into one line of JSON text the moment it is made and collects the lines in
 * memory. A full buffer, an asked-for send and the destructor all end in WriteBuffer, which
 * empties the buffer only after the outbox has taken it.
 */
#include "packages/analytics/analytics_sdk.h"

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"

namespace analytics {

namespace {

nlohmann::ordered_json ParamsJson(const Parameters* params) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    if (params) {
        for (const auto& [key, value] : *params) {
            json[key] = std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, value);
        }
    }
    return json;
}

}  // namespace

AnalyticsSdk::AnalyticsSdk(engine::Engine& engine) : engine_(engine) {
    if (!engine.options().dataDir.empty()) {
        outbox_ = std::make_unique<engine::JsonLinesOutbox>(engine.options().dataDir / kOutboxName);
    }
}

AnalyticsSdk::~AnalyticsSdk() {
    WriteBuffer();
}

AnalyticsSdk& AnalyticsSdk::Instance() {
    return engine::Engine::Get().Service<AnalyticsSdk>();
}

void AnalyticsSdk::ReportEvent(const std::string& name) {
    Report(name, nullptr);
}

void AnalyticsSdk::ReportEvent(const std::string& name, const Parameters& params) {
    Report(name, &params);
}

void AnalyticsSdk::Report(const std::string& name, const Parameters* params) {
    ++reported_;
    const nlohmann::ordered_json paramsJson = ParamsJson(params);
    engine_.outsideCalls.Record({{"analytics", {{"name", name}, {"params", paramsJson}}}});
    nlohmann::ordered_json line;
    line["name"] = name;
    line["params"] = paramsJson;
    // Stamped when the event is reported, so a late send does not shift its time.
    line["realTime"] = engine_.time.realtimeSinceStartup;
    buffer_.push_back(line.dump());
    // After a failed write the size stays at or over the limit, so the very next report tries
    // again instead of waiting for another 500.
    if (buffer_.size() >= kBufferLimit) {
        WriteBuffer();
    }
}

void AnalyticsSdk::SendEventsBuffer() {
    ++sends_;
    engine_.outsideCalls.Record({{"flush", nlohmann::ordered_json::object()}});
    WriteBuffer();
}

// Returns false only when an outbox refused the lines. Without an outbox the lines are dropped and
// the result is still true.
bool AnalyticsSdk::WriteBuffer() {
    if (buffer_.empty()) {
        return true;
    }
    if (outbox_ && !outbox_->Append(buffer_)) {
        // The reports stay in the buffer for the next send.
        if (engine::Engine::Exists()) {
            engine::Log::Warning("analytics: " + std::to_string(buffer_.size()) +
                                 " reports kept for the next send: " + outbox_->problem());
        }
        return false;
    }
    buffer_.clear();
    return true;
}

}  // namespace analytics
