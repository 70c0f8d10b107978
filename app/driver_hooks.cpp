#include "app/driver_hooks.h"

#include "engine/engine.h"
#include "engine/platform/platform.h"
#include "engine/render/renderer.h"

namespace app {

DriverHooks MakeDriverHooks(engine::Engine& /*engine*/, engine::Platform& platform) {
    DriverHooks hooks;
    if (!platform.headless()) {
        hooks.screenshot = [](const std::string& file) {
            return engine::Renderer::Get().SaveScreenshot(file);
        };
    }
    return hooks;
}

}  // namespace app
