#include "engine/platform/sdl/sdl_platform.h"

// The window module's entry (see OpenWindow): the program looks it up by this name.
extern "C" __attribute__((visibility("default"))) engine::Platform* sudsville_open_window(
    engine::Engine& engine, const engine::WindowOptions& options, std::string& error) {
    return engine::SdlPlatform::Create(engine, options, error).release();
}
