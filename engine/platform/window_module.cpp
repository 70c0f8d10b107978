#include <dlfcn.h>

#include "engine/platform/window.h"

// The module's file name and, for an installed game, its folder relative to the program's (from
// the build's own settings: cmake/Install.cmake).
#ifndef SUDSVILLE_WINDOW_MODULE
#define SUDSVILLE_WINDOW_MODULE ""
#endif
#ifndef SUDSVILLE_INSTALLED_MODULES
#define SUDSVILLE_INSTALLED_MODULES ""
#endif

namespace engine {

std::filesystem::path WindowModulePath() {
    const std::filesystem::path program = ProgramFolder();
    const std::filesystem::path name(SUDSVILLE_WINDOW_MODULE);
    if (program.empty() || name.empty()) {
        return {};
    }
    if (!InstalledDataFolder().empty()) {
        return (program / SUDSVILLE_INSTALLED_MODULES / name).lexically_normal();
    }
    return program / name;
}

std::unique_ptr<Platform> OpenWindow(Engine& engine, const WindowOptions& options,
                                     std::string& error) {
    const std::filesystem::path path = WindowModulePath();
    if (path.empty()) {
        error = "cannot find the window back end: the program's own folder is not known";
        return nullptr;
    }
    // Kept loaded for the rest of the run: the platform's code, and what it leaves in the engine
    // (the renderer, the sound), live in it. Its libraries join the program's global scope, as
    // they would had the program linked them.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!module) {
        const char* reason = dlerror();
        error = "cannot load the window back end: " + std::string(reason ? reason : path.c_str());
        return nullptr;
    }
    auto open = reinterpret_cast<OpenWindowEntry>(dlsym(module, kOpenWindowEntry));
    if (!open) {
        error = "cannot load the window back end: " + path.string() + " has no " + kOpenWindowEntry;
        return nullptr;
    }
    return std::unique_ptr<Platform>(open(engine, options, error));
}

}  // namespace engine
