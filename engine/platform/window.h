#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/platform.h"

namespace engine {

struct WindowOptions {
    int width = 540;  // window size in screen points; the drawn size follows the display's scale
    int height = 960;
    bool fullscreen = false;
    bool vsync = true;             // wait for the display (and never run faster than frameDelta)
    bool hidden = false;           // for tests that only read pixels back
    bool audio = true;             // open the sound device
    double frameDelta = 1.0 / 60;  // the shortest frame while vsync is asked for
    std::string title = "Sudsville";
    // Called once the window shows its first (black) frame, before the renderer and the sound
    // start: the moment to set work going on workers without slowing the window's own start.
    std::function<void()> firstFrameShown;
};

// Opens the desktop's window back end (the SDL window, the OpenGL ES renderer, OpenAL sound; see
// SdlPlatform), which the game program keeps in a module of its own: loaded only here, so that
// a headless run starts without SDL, GL, OpenAL and the system libraries they pull in. The
// module is found at one place fixed relative to the program: beside it in a build tree, in the
// installation's library folder when it runs installed. nullptr with the reason in `error` when
// the module cannot be loaded or the window cannot be made.
std::unique_ptr<Platform> OpenWindow(Engine& engine, const WindowOptions& options,
                                     std::string& error);

// Where OpenWindow looks for the module ("" when the system cannot say where the program is).
std::filesystem::path WindowModulePath();

// The module's one entry, by name: it makes the window platform, as SdlPlatform::Create does,
// and hands it over (nullptr with the reason in `error`).
using OpenWindowEntry = Platform* (*)(Engine& engine, const WindowOptions& options,
                                      std::string& error);
inline constexpr const char* kOpenWindowEntry = "sudsville_open_window";

}  // namespace engine
