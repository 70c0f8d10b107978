#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/finger_router.h"
#include "engine/platform/platform.h"

namespace engine {

// The browser back end (emscripten): a WebGL 2 context on the page's canvas, the renderer drawing
// into it, OpenAL over Web Audio, and touch, mouse, keyboard, focus and page-visibility events
// fed to the engine. The canvas fills the page; its drawing buffer is sized in device pixels, so
// screen pixels are the phone's own. Frames run on the browser's requestAnimationFrame.
class WebPlatform : public Platform {
public:
    // Opens everything on the canvas `#canvas`; nullptr with the reason in `error` when WebGL 2
    // cannot be had. Sound that cannot start is logged and the game runs silent.
    static std::unique_ptr<WebPlatform> Create(Engine& engine, std::string& error);
    ~WebPlatform() override;
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    bool headless() const override { return false; }
    void PollEvents(Engine& engine) override;
    void Present(Engine& engine) override;
    double Now() const override;

    // Hands the frame loop to the browser: `frame` runs once per animation frame with the real
    // seconds since the last one (at most a tenth of a second, so a page that was hidden does
    // not jump). Does not return.
    [[noreturn]] void RunFrames(std::function<void(double delta)> frame);

    // The page's test hook: window.sudsville.driver(line) (on a page opened with ?driver) hands
    // `line` to `driver` and gets back what it printed. One driver for the whole page.
    static void ServeDriver(std::function<std::string(const std::string& line)> driver);
    // The value of `name` in the page address's query (index.html?render-scale=0.75), or nothing.
    static std::optional<std::string> PageSetting(const std::string& name);
    // The browser's preferred languages, most wanted first (navigator.languages: "de-DE", "de").
    static std::vector<std::string> PreferredLocales();
    // Whether the browser reports prefers-reduced-motion: reduce.
    static bool PrefersReducedMotion();
    // Tells the page the game cannot start (shown in place of the game).
    static void ShowStartError(const std::string& message);

    // Called from the browser's event callbacks.
    void OnResize();
    void OnTouch(int eventType, const void* event);
    void OnMouse(int eventType, const void* event);
    void OnKey(int eventType, const void* event);
    void OnFocus(bool focused);

private:
    explicit WebPlatform(Engine& engine);
    bool Open(std::string& error);
    // CSS pixels relative to the canvas (y down) to engine screen pixels (y up).
    void ToPixels(double x, double y, float& px, float& py) const;

    Engine& engine_;
    int context_ = 0;
    double cssWidth_ = 1, cssHeight_ = 1;
    int pixelWidth_ = 1, pixelHeight_ = 1;
    FingerRouter fingers_;
    bool mouseDown_ = false;
    std::function<void(double)> frame_;
    double lastFrame_ = 0;
    bool firstFrameShown_ = false;
};

}  // namespace engine
