#pragma once

#include "engine/platform/platform.h"

namespace engine {

// No window, GPU or sound card: frames are stepped by whoever drives the loop, input comes only
// from scripts and tests, and links are recorded instead of opened.
class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(Engine& engine);
    bool headless() const override { return true; }
    void PollEvents(Engine& /*engine*/) override {}
    void Present(Engine& /*engine*/) override {}
    double Now() const override;
};

}  // namespace engine
