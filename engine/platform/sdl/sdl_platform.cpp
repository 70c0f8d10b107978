#include "engine/platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "engine/audio/audio_system.h"
#include "engine/audio/openal/openal_backend.h"
#include "engine/core/engine.h"
#include "engine/platform/background_work.h"
#include "engine/platform/sdl/gl_driver_warmup.h"
#include "engine/platform/sdl/rasterizer_threads.h"
#include "engine/platform/sdl/sdl_rumble.h"
#include "engine/platform/sdl/sdl_window_icon.h"
#include "engine/render/font.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {

std::optional<KeyCode> MapKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    }
    switch (key) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // a phone's back button
            return KeyCode::Escape;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        default:
            return std::nullopt;
    }
}

int MouseButton(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

struct OpenedSound {
    std::unique_ptr<OpenAlBackend> backend;
    std::string error;
};

}  // namespace

std::unique_ptr<SdlPlatform> SdlPlatform::Create(Engine& engine, const WindowOptions& options,
                                                 std::string& error) {
    std::unique_ptr<SdlPlatform> platform(new SdlPlatform(engine, options));
    if (!platform->Open(error)) {
        return nullptr;
    }
    return platform;
}

SdlPlatform::SdlPlatform(Engine& engine, const WindowOptions& options)
    : engine_(engine), options_(options) {
    engine.Service<FontLibrary>().SearchFirst(PackagedFontFolder());
}

bool SdlPlatform::Open(std::string& error) {
    // The context is OpenGL ES: on X11, SDL takes it from GLX where GLX offers OpenGL ES 3.0
    // (Mesa's does) and from EGL otherwise. GLX first, because on a display without direct
    // rendering (Xvfb, a remote X server) Mesa's EGL shows each frame by sending its pixels down
    // the X socket, about 5 ms at 1080 x 1920 on two cores, where GLX hands them over in shared
    // memory. Touches must not arrive a second time as mouse clicks, nor clicks as touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The events first: SDL's first start also loads the desktop's message bus library, the last
    // library it loads before the window's. The GL driver then loads on a worker while the
    // display opens (GlDriverWarmup), which loads none.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the events: ") + SDL_GetError();
        return false;
    }
    eventsStarted_ = true;
    GlDriverWarmup driver;
    driver.Start();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the display: ") + SDL_GetError();
        return false;
    }
    videoStarted_ = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
    flags |= options_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    flags |= options_.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options_.width, options_.height, flags);
    driver.Finish();
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("cannot make an OpenGL ES 3.0 context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    SpreadRasterizerThreads(GlRenderer::DriverName());
    vsync_ = options_.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options_.vsync) {
        SDL_GL_SetSwapInterval(0);
    }
    // Black at once, before the game is set up, rather than whatever a fresh window holds: the
    // game's own first frames are black under the fader too, and fade in from there.
    GlRenderer::ClearToBlack();
    SDL_GL_SwapWindow(window_);
    SetWindowIcon(window_);  // read and decoded after the first frame, which does not need it
    // The font is read on a worker from here, while the renderer and the sound start: no
    // worker but the driver's runs while the display and the window start, which would slow the
    // first frame.
    engine_.Service<FontLibrary>().LoadBoldAhead();
    if (options_.firstFrameShown) {
        options_.firstFrameShown();
    }
    // The sound device opens on a worker while the renderer starts here: opening it takes
    // milliseconds (the system's sound server), and both come before the game's first frame.
    BackgroundJob<OpenedSound> sound;
    if (options_.audio) {
        sound = BackgroundWorkers::Usual().Run([] {
            OpenedSound opened;
            opened.backend = OpenAlBackend::Open(opened.error);
            return opened;
        });
    }

    UpdateScreenSize(engine_);
    float dpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &dpi, nullptr, nullptr) == 0 &&
        dpi > 0) {
        engine_.screen.dpi = dpi;
    }
    engine_.application.linkOpener = OpenLinkWithSystemHandler;
    Renderer::Install(engine_, std::make_shared<GlRenderer>());
    if (sound.valid()) {
        OpenedSound opened = sound.Take();
        if (opened.backend) {
            engine_.Service<AudioSystem>().UseBackend(std::move(opened.backend));
        } else {
            Log::Warning("no sound: " + opened.error);
        }
    }
    engine_.SetService<Rumble>(std::make_shared<SdlRumble>(Now()));
    lastPresent_ = Now();
    return true;
}

SdlPlatform::~SdlPlatform() {
    // The GPU and sound objects go while their context still exists.
    if (context_) {
        Renderer::Install(engine_, std::make_shared<NullRenderer>());
        SDL_GL_DeleteContext(context_);
    }
    if (AudioSystem* audio = engine_.FindService<AudioSystem>()) {
        audio->UseBackend(nullptr);
    }
    engine_.SetService<Rumble>(nullptr);
    if (window_) {
        SDL_DestroyWindow(window_);
    }
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);  // and the events it started
    }
    if (eventsStarted_) {
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
}

void SdlPlatform::UpdateScreenSize(Engine& engine) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w > 0 && h > 0) {
        engine.screen.width = w;
        engine.screen.height = h;
    }
}

void SdlPlatform::ToPixels(float x, float y, float& px, float& py) const {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    const float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
    px = x * sx;
    py = static_cast<float>(dh) - y * sy;
}

void SdlPlatform::PollEvents(Engine& engine) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        Handle(engine, event);
    }
    if (Rumble* rumble = engine.FindService<Rumble>()) {
        rumble->Advance(Now());
    }
}

void SdlPlatform::Handle(Engine& engine, const SDL_Event& event) {
    InputState& input = engine.input;
    float x = 0, y = 0;
    switch (event.type) {
        case SDL_QUIT:
            engine.application.quitRequested = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                UpdateScreenSize(engine);
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                engine.application.SetFocus(true);
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                engine.application.SetFocus(false);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int button = MouseButton(event.button.button);
            if (event.button.which == SDL_TOUCH_MOUSEID || button < 0) {
                break;
            }
            ToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y), x, y);
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            // The left button is the primary pointer, exactly as scripts and a first touch drive
            // it.
            if (button == 0) {
                down ? input.PushPrimaryDown({x, y}) : input.PushPrimaryUp({x, y});
            } else {
                down ? input.PushMouseDown(button, {x, y}) : input.PushMouseUp(button, {x, y});
            }
            break;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) {
                break;
            }
            ToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y), x, y);
            if (event.motion.state & SDL_BUTTON_LMASK) {
                input.PushPrimaryMove({x, y});
            } else {
                input.PushMouseMove({x, y});
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFinger(engine, event);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (event.key.repeat == 0) {
                if (auto key = MapKey(event.key.keysym.sym)) {
                    input.PushKey(*key, event.type == SDL_KEYDOWN);
                }
            }
            break;
        default:
            break;
    }
}

// SDL's fingers, in the drawable's pixels, through the router every back end shares.
void SdlPlatform::HandleFinger(Engine& engine, const SDL_Event& event) {
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    const glm::vec2 at(event.tfinger.x * static_cast<float>(dw),
                       (1.0f - event.tfinger.y) * static_cast<float>(dh));
    const int64_t finger = event.tfinger.fingerId;
    if (event.type == SDL_FINGERDOWN) {
        fingers_.Down(finger, at, engine.input);
    } else {
        fingers_.MoveOrUp(finger, at, event.type == SDL_FINGERUP, engine.input);
    }
}

void SdlPlatform::Present(Engine& engine) {
    SDL_GL_SwapWindow(window_);
    // The frame as the swap shows it, the wait for the frame rate after the last one left out.
    if (Renderer* renderer = engine.FindService<Renderer>()) {
        renderer->FramePresented(Now() - lastPresent_);
    }
    if (options_.vsync) {
        // Some displays accept a swap interval and still do not wait (virtual ones, some
        // drivers): keep to the frame rate instead of spinning. A frame that vsync already held
        // back ends within a couple of milliseconds of the deadline and is left alone.
        const double spare = options_.frameDelta - (Now() - lastPresent_);
        if (spare > 0.002) {
            std::this_thread::sleep_for(std::chrono::duration<double>(spare - 0.001));
        }
    }
    lastPresent_ = Now();
}

double SdlPlatform::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace engine
