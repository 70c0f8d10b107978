#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/finger_router.h"
#include "engine/platform/platform.h"
#include "engine/platform/window.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

// The desktop back end: an SDL2 window with an OpenGL ES 3.0 context, the renderer drawing into
// it, OpenAL sound, and mouse, touch, keyboard, focus and quit events fed to the engine. Screen
// pixels are the drawable's, so on a high-DPI display they are finer than window points. Closing
// it puts the null renderer and silent audio back in the engine.
class SdlPlatform : public Platform {
public:
    // Opens everything; nullptr with the reason in `error` when the window or context cannot be
    // made. Sound that cannot start is logged and the game runs silent.
    static std::unique_ptr<SdlPlatform> Create(Engine& engine, const WindowOptions& options,
                                               std::string& error);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    bool headless() const override { return false; }
    void PollEvents(Engine& engine) override;
    void Present(Engine& engine) override;
    double Now() const override;

    SDL_Window* window() const { return window_; }
    // Whether the display accepted the swap interval (it may still not wait).
    bool vsync() const { return vsync_; }

private:
    SdlPlatform(Engine& engine, const WindowOptions& options);
    bool Open(std::string& error);
    void UpdateScreenSize(Engine& engine);
    void Handle(Engine& engine, const SDL_Event& event);
    void HandleFinger(Engine& engine, const SDL_Event& event);
    // Window points (y down) to engine screen pixels (y up).
    void ToPixels(float x, float y, float& px, float& py) const;

    Engine& engine_;
    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
    bool eventsStarted_ = false;
    bool videoStarted_ = false;
    double lastPresent_ = 0;
    FingerRouter fingers_;
};

}  // namespace engine
