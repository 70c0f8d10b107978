/*
 * Runs the engine inside a browser page: it makes a WebGL 2 context on the canvas, installs the
 * renderer, sound, rumble and picture sharing, and turns page events into engine input. Browser
 * callbacks carry the WebPlatform pointer through small C functions to its On methods, which feed
 * engine_.input and engine_.application. The canvas's CSS and pixel sizes, refreshed by OnResize,
 * set the engine's screen and scale pointer positions. Create comes first, then RunFrames, which
 * hands control to the browser's animation frames. JavaScript functions that return text leave it
 * in Module.sudsvilleText, to be taken straight after the call.
 */
#include "engine/platform/web/web_platform.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "engine/audio/audio_system.h"
#include "engine/audio/openal/openal_backend.h"
#include "engine/core/engine.h"
#include "engine/platform/web/page_text.h"
#include "engine/platform/web/web_gl_renderer.h"
#include "engine/platform/web/web_picture_sharing.h"
#include "engine/platform/web/web_rumble.h"
#include "engine/render/font.h"
#include "engine/render/renderer.h"

// The page's side of the back end, in JavaScript (clang-format would break its operators).
// clang-format off

// Web Audio starts suspended until the player touches the page: the first touch, click or key
// resumes every OpenAL context emscripten made.
EM_JS(void, sudsville_unlock_audio_on_first_gesture, (), {
    const unlock = function() {
        if (typeof AL !== 'undefined' && AL.contexts) {
            for (const id in AL.contexts) {
                const context = AL.contexts[id];
                // The listeners stay for the life of the page, so a context suspended again later
                // is resumed by the next gesture; one already running is left alone.
                if (context && context.audioCtx && context.audioCtx.state !== 'running') {
                    context.audioCtx.resume();
                }
            }
        }
    };
    ['touchend', 'mousedown', 'keydown'].forEach(function(name) {
        // Capturing on the window runs this before handlers further down can stop the event, and
        // passive promises the browser that it will not block scrolling.
        window.addEventListener(name, unlock, {capture: true, passive: true});
    });
});

// A new browsing context that cannot reach back into the game's page.
EM_JS(void, sudsville_open_link, (const char* url), {
    window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
});

// HEAPF64 is indexed in doubles, not bytes, hence the shift by 3: address 1024 is element 128. A
// canvas that has no size on the page yet falls back to the window's.
EM_JS(void, sudsville_canvas_css_size, (double* width, double* height), {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    HEAPF64[width >> 3] = box.width > 0 ? box.width : window.innerWidth;
    HEAPF64[height >> 3] = box.height > 0 ? box.height : window.innerHeight;
});

// The most device pixels per CSS pixel the drawing buffer takes: the page's `pixel-ratio` setting
// (index.html?pixel-ratio=3), else 0 for the built-in cap.
EM_JS(double, sudsville_pixel_ratio_setting, (), {
    const value = Number(Module.pixelRatio);
    return value > 0 ? value : 0;
});

// The query's value under the name, as page text; its length, or -1 when there is none.
EM_JS(int, sudsville_page_setting, (const char* name), {
    const value = new URLSearchParams(location.search).get(UTF8ToString(name));
    if (value === null) return -1;
    Module.sudsvilleText = value;
    return lengthBytesUTF8(value);
});

// navigator.languages one a line, as page text; its length.
EM_JS(int, sudsville_preferred_locales, (), {
    const list = (navigator.languages && navigator.languages.length) ? navigator.languages
                                                                    : [navigator.language || ""];
    Module.sudsvilleText = Array.from(list).filter(function(l) { return l; }).join("\n");
    return lengthBytesUTF8(Module.sudsvilleText);
});

EM_JS(int, sudsville_prefers_reduced_motion, (), {
    return (typeof matchMedia === 'function' &&
            matchMedia('(prefers-reduced-motion: reduce)').matches) ? 1 : 0;
});

// The page's hooks are optional: when it defines no onFirstFrame, the call does nothing.
EM_JS(void, sudsville_first_frame_shown, (), {
    if (Module.onFirstFrame) Module.onFirstFrame();
});

EM_JS(void, sudsville_show_start_error, (const char* message), {
    if (Module.onGameError) Module.onGameError(UTF8ToString(message));
});

// clang-format on

namespace {

// The driver lives outside WebPlatform because the page calls sudsville_driver as a plain C
// function, with no object to go through. It is empty until ServeDriver fills it.
std::function<std::string(const std::string&)>& Driver() {
    static std::function<std::string(const std::string&)> driver;
    return driver;
}

}  // namespace

// Called by the page's script (Module.ccall): one driver line in, its printed answers out.
extern "C" EMSCRIPTEN_KEEPALIVE const char* sudsville_driver(const char* line) {
    // Static, so the returned pointer outlives the call; the next call overwrites the text, so the
    // page must copy it first.
    static std::string answer;
    answer = Driver() ? Driver()(line) : std::string(R"({"error":"the game has not started"})");
    return answer.c_str();
}

// The share of the screen the 3D scene is drawn at now, for the page's figures.
extern "C" EMSCRIPTEN_KEEPALIVE double sudsville_scene_scale() {
    return engine::Renderer::Get().resolutionScale();
}

namespace engine {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr double kMaxPixelRatio = 2.0;

// Turns a browser key code, which names the key's place on the keyboard and not the letter it
// types, into the engine's. Letters, digits and function keys are computed as offsets, so KeyCode
// must keep A to Z, Alpha0 to Alpha9 and F1 to F12 consecutive: "KeyC" is A + 2, "Digit7" is
// Alpha0 + 7. Other keys come from the table, and an unknown one gives nullopt, which OnKey
// ignores.
std::optional<KeyCode> MapKey(const char* code) {
    const std::string_view name(code);
    if (name.size() == 4 && name.substr(0, 3) == "Key" && name[3] >= 'A' && name[3] <= 'Z') {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (name[3] - 'A'));
    }
    if (name.size() == 6 && name.substr(0, 5) == "Digit" && name[5] >= '0' && name[5] <= '9') {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[5] - '0'));
    }
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        // atoi gives 0 for a name such as "Fn", which fails the range check and falls through to
        // the table; "F12" gives 12 and so F1 + 11.
        const int number = std::atoi(code + 1);
        if (number >= 1 && number <= 12) {
            return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + number - 1);
        }
    }
    static const std::pair<std::string_view, KeyCode> kNamed[] = {
        {"Space", KeyCode::Space},         {"Enter", KeyCode::Return},
        {"NumpadEnter", KeyCode::Return},  {"Escape", KeyCode::Escape},
        {"Backspace", KeyCode::Backspace}, {"Tab", KeyCode::Tab},
        {"ArrowUp", KeyCode::UpArrow},     {"ArrowDown", KeyCode::DownArrow},
        {"ArrowLeft", KeyCode::LeftArrow}, {"ArrowRight", KeyCode::RightArrow},
    };
    for (const auto& [known, key] : kNamed) {
        if (name == known) {
            return key;
        }
    }
    return std::nullopt;
}

// The user pointer is the `this` that Open registered, so the platform must live as long as its
// listeners do.
WebPlatform* Self(void* user) {
    return static_cast<WebPlatform*>(user);
}

EM_BOOL OnTouchEvent(int type, const EmscriptenTouchEvent* event, void* user) {
    Self(user)->OnTouch(type, event);
    return EM_TRUE;  // no emulated mouse events, no scrolling or zooming of the page
}

EM_BOOL OnMouseEvent(int type, const EmscriptenMouseEvent* event, void* user) {
    Self(user)->OnMouse(type, event);
    return EM_TRUE;
}

EM_BOOL OnKeyEvent(int type, const EmscriptenKeyboardEvent* event, void* user) {
    Self(user)->OnKey(type, event);
    return EM_FALSE;  // the browser's own keys (reload, zoom) keep working
}

EM_BOOL OnFocusEvent(int type, const EmscriptenFocusEvent* /*event*/, void* user) {
    Self(user)->OnFocus(type == EMSCRIPTEN_EVENT_FOCUS);
    return EM_FALSE;
}

// Hiding the page counts as losing focus. A blur may report the same loss, so SetFocus can get the
// same value twice in a row.
EM_BOOL OnVisibility(int /*type*/, const EmscriptenVisibilityChangeEvent* event, void* user) {
    Self(user)->OnFocus(!event->hidden);
    return EM_FALSE;
}

EM_BOOL OnResizeEvent(int /*type*/, const EmscriptenUiEvent* /*event*/, void* user) {
    Self(user)->OnResize();
    return EM_FALSE;
}

}  // namespace

// When Open fails, the half-built platform is destroyed here, so the destructor has to cope with a
// missing context.
std::unique_ptr<WebPlatform> WebPlatform::Create(Engine& engine, std::string& error) {
    std::unique_ptr<WebPlatform> platform(new WebPlatform(engine));
    if (!platform->Open(error)) {
        return nullptr;
    }
    return platform;
}

WebPlatform::WebPlatform(Engine& engine) : engine_(engine) {
    engine.Service<FontLibrary>().SearchFirst(PackagedFontFolder());
}

bool WebPlatform::Open(std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // Without alpha the canvas is opaque, so whatever the renderer leaves in that channel cannot
    // let the page show through.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_LOW_POWER;
    context_ = emscripten_webgl_create_context(kCanvas, &attributes);
    // Emscripten's handles are positive; zero or a negative result means no context was made.
    if (context_ <= 0) {
        error = "this browser cannot give the game a WebGL 2 context";
        return false;
    }
    emscripten_webgl_make_context_current(context_);
    // The size is set before the renderer is installed, so that engine_.screen already holds the
    // real pixels by then.
    OnResize();

    // Links that IsOpenableLink turns down never reach the browser, and the caller learns of it
    // from the false.
    engine_.application.linkOpener = [](const std::string& url) {
        if (!IsOpenableLink(url)) {
            return false;
        }
        sudsville_open_link(url.c_str());
        return true;
    };
    Renderer::Install(engine_, std::make_shared<WebGlRenderer>());
    std::string audioError;
    // Sound is optional: a failure is logged and Open carries on, while a missing WebGL context
    // ends it.
    if (auto backend = OpenAlBackend::Open(audioError)) {
        engine_.Service<AudioSystem>().UseBackend(std::move(backend));
        sudsville_unlock_audio_on_first_gesture();
    } else {
        Log::Warning("no sound: " + audioError);
    }
    engine_.SetService<Rumble>(std::make_shared<WebRumble>());
    engine_.SetService<PictureSharing>(std::make_shared<WebPictureSharing>());

    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, OnTouchEvent);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, OnTouchEvent);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, OnTouchEvent);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, OnTouchEvent);
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, OnMouseEvent);
    // Moves and releases are heard on the whole window, unlike presses, so a drag that leaves the
    // canvas still goes on and ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouseEvent);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouseEvent);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKeyEvent);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKeyEvent);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnFocusEvent);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnFocusEvent);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnResizeEvent);
    lastFrame_ = Now();
    return true;
}

WebPlatform::~WebPlatform() {
    // The listeners hold a raw pointer to this object, so they go first. The call removes every
    // listener registered through Emscripten's HTML5 interface, not just this platform's.
    emscripten_html5_remove_all_event_listeners();
    if (context_ > 0) {
        // The null renderer takes over while the context still exists, so the engine is not left
        // with a WebGL renderer whose context is gone.
        Renderer::Install(engine_, std::make_shared<NullRenderer>());
        emscripten_webgl_destroy_context(context_);
    }
    // FindService, unlike Service, is checked for null, since there may be no audio system to
    // silence.
    if (AudioSystem* audio = engine_.FindService<AudioSystem>()) {
        audio->UseBackend(nullptr);
    }
    engine_.SetService<Rumble>(nullptr);
    engine_.SetService<PictureSharing>(nullptr);
}

// The drawing buffer follows the canvas's size on the page times the device pixel ratio, so a
// phone draws every one of its pixels.
void WebPlatform::OnResize() {
    sudsville_canvas_css_size(&cssWidth_, &cssHeight_);
    const double setting = sudsville_pixel_ratio_setting();
    // The ratio is at least 1 and at most the page's setting, or kMaxPixelRatio without one. A
    // canvas of 390 by 844 on a display of ratio 3 thus gets 780 by 1688 pixels and 192 dpi; with
    // the setting at 3 it gets 1170 by 2532 and 288 dpi.
    const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0,
                                    setting > 0 ? setting : kMaxPixelRatio);
    // Adding 0.5 rounds to the nearest pixel, and the minimum of 1 keeps a collapsed canvas from
    // asking for an empty buffer.
    pixelWidth_ = std::max(1, static_cast<int>(cssWidth_ * ratio + 0.5));
    pixelHeight_ = std::max(1, static_cast<int>(cssHeight_ * ratio + 0.5));
    emscripten_set_canvas_element_size(kCanvas, pixelWidth_, pixelHeight_);
    engine_.screen.width = pixelWidth_;
    engine_.screen.height = pixelHeight_;
    engine_.screen.dpi = static_cast<float>(96.0 * ratio);
}

// CSS pixels (y down) to engine screen pixels (y up). The scale is taken from the rounded buffer
// size, so the canvas's edges map exactly: with 400 by 300 CSS pixels on an 800 by 600 buffer,
// (100, 50) becomes (200, 500). The floor of 1.0 avoids dividing by zero.
void WebPlatform::ToPixels(double x, double y, float& px, float& py) const {
    const double sx = static_cast<double>(pixelWidth_) / std::max(1.0, cssWidth_);
    const double sy = static_cast<double>(pixelHeight_) / std::max(1.0, cssHeight_);
    px = static_cast<float>(x * sx);
    py = static_cast<float>(pixelHeight_ - y * sy);
}

// The browser's changed touches, in the canvas's pixels, through the router every back end shares.
void WebPlatform::OnTouch(int eventType, const void* raw) {
    const auto* event = static_cast<const EmscriptenTouchEvent*>(raw);
    InputState& input = engine_.input;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        // The event also lists fingers that are down but did nothing this time; passing them on
        // would repeat old positions.
        if (!touch.isChanged) {
            continue;
        }
        glm::vec2 at;
        ToPixels(static_cast<double>(touch.targetX), static_cast<double>(touch.targetY), at.x,
                 at.y);
        const long finger = touch.identifier;
        if (eventType == EMSCRIPTEN_EVENT_TOUCHSTART) {
            fingers_.Down(finger, at, input);
        } else {
            // A touch the browser cancels ends like a lifted finger, or the router would go on
            // holding it.
            const bool up =
                eventType == EMSCRIPTEN_EVENT_TOUCHEND || eventType == EMSCRIPTEN_EVENT_TOUCHCANCEL;
            fingers_.MoveOrUp(finger, at, up, input);
        }
    }
}

void WebPlatform::OnMouse(int eventType, const void* raw) {
    const auto* event = static_cast<const EmscriptenMouseEvent*>(raw);
    InputState& input = engine_.input;
    glm::vec2 at;
    ToPixels(static_cast<double>(event->targetX), static_cast<double>(event->targetY), at.x, at.y);
    // Browser buttons: 0 left, 1 middle, 2 right; the engine's: 0 left, 1 right, 2 middle.
    const int button = event->button == 0   ? 0
                       : event->button == 2 ? 1
                       : event->button == 1 ? 2
                                            : -1;
    switch (eventType) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (button == 0) {
                mouseDown_ = true;
                input.PushPrimaryDown(at);
            } else if (button > 0) {
                input.PushMouseDown(button, at);
            }
            break;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            // Releases come from the whole window, so one counts only when the press began on the
            // canvas; otherwise the engine would see an up without a down.
            if (button == 0 && mouseDown_) {
                mouseDown_ = false;
                input.PushPrimaryUp(at);
            } else if (button > 0) {
                input.PushMouseUp(button, at);
            }
            break;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            // With the primary button held the move belongs to a drag; without it, it is only
            // hovering.
            mouseDown_ ? input.PushPrimaryMove(at) : input.PushMouseMove(at);
            break;
        default:
            break;
    }
}

void WebPlatform::OnKey(int eventType, const void* raw) {
    const auto* event = static_cast<const EmscriptenKeyboardEvent*>(raw);
    // A held key makes the browser repeat keydown; dropping the repeats leaves one down and one up
    // for each press.
    if (event->repeat) {
        return;
    }
    if (auto key = MapKey(event->code)) {
        engine_.input.PushKey(*key, eventType == EMSCRIPTEN_EVENT_KEYDOWN);
    }
}

void WebPlatform::OnFocus(bool focused) {
    engine_.application.SetFocus(focused);
}

void WebPlatform::PollEvents(Engine& engine) {
    // The browser delivers events between frames, straight into the engine's input queue.
    if (Rumble* rumble = engine.FindService<Rumble>()) {
        rumble->Advance(Now());
    }
}

void WebPlatform::Present(Engine& /*engine*/) {
    // The browser shows the canvas when the animation frame's callback returns.
}

double WebPlatform::Now() const {
    return emscripten_get_now() / 1000.0;
}

// Hands the thread to the browser and does not return: the last argument makes Emscripten leave by
// throwing through the callers. The platform must therefore outlive the call, and frame is kept in
// a member because the loop runs long after the argument is gone.
void WebPlatform::RunFrames(std::function<void(double delta)> frame) {
    frame_ = std::move(frame);
    // Starting the clock here keeps loading time since Open out of the first delta.
    lastFrame_ = Now();
    emscripten_set_main_loop_arg(
        [](void* user) {
            WebPlatform& self = *Self(user);
            const double now = self.Now();
            // A tab left in the background for 5 seconds would hand the game one huge step; it
            // gets 0.1 instead, while an ordinary 0.016 passes unchanged.
            const double delta = std::clamp(now - self.lastFrame_, 0.0, 0.1);
            self.lastFrame_ = now;
            self.frame_(delta);
            // The page is told only after a whole frame has run, and only once.
            if (!self.firstFrameShown_) {
                self.firstFrameShown_ = true;
                sudsville_first_frame_shown();
            }
        },
        this, 0, EM_TRUE);
    // Tells the compiler that control does not come back from the loop above.
    __builtin_unreachable();
}

// Replaces any earlier driver; an empty function brings back the "not started" answer.
void WebPlatform::ServeDriver(std::function<std::string(const std::string& line)> driver) {
    Driver() = std::move(driver);
}

// A name missing from the address gives nullopt, but one present without a value gives an empty
// string.
std::optional<std::string> WebPlatform::PageSetting(const std::string& name) {
    return TakePageText(sudsville_page_setting(name.c_str()));
}

// The browser's order of preference is kept, and the list is empty when it names no language.
std::vector<std::string> WebPlatform::PreferredLocales() {
    return PageLines(TakePageText(sudsville_preferred_locales()).value_or(""));
}

bool WebPlatform::PrefersReducedMotion() {
    return sudsville_prefers_reduced_motion() != 0;
}

void WebPlatform::ShowStartError(const std::string& message) {
    sudsville_show_start_error(message.c_str());
}

}  // namespace engine
