#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"

namespace engine::testing {

// A fresh, quiet engine per test, stepped by hand at a fixed 60 frames a second.
class EngineTest : public ::testing::Test {
protected:
    static EngineOptions QuietOptions() {
        EngineOptions options;
        options.logToStderr = false;
        return options;
    }

    EngineTest() : engine(QuietOptions()) {
        engine.log.Subscribe([this](const LogEntry& entry) { logged.push_back(entry); });
    }

    // Scene objects go while the test's own members (journals, counters) still exist.
    void TearDown() override { engine.world.DestroyEverything(); }

    void Frames(int count = 1, double delta = 1.0 / 60) {
        for (int i = 0; i < count; ++i) {
            engine.Step(delta);
        }
    }

    int CountLogged(LogType type, const std::string& message) const {
        int n = 0;
        for (const LogEntry& e : logged) {
            n += (e.type == type && e.message == message) ? 1 : 0;
        }
        return n;
    }

    Engine engine;
    std::vector<LogEntry> logged;
};

}  // namespace engine::testing
