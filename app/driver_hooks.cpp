#include "app/driver_hooks.h"

#include "engine/engine.h"
#include "engine/platform/platform.h"

namespace app {

DriverHooks MakeDriverHooks(engine::Engine& /*engine*/, engine::Platform& /*platform*/) {
    DriverHooks hooks;
    return hooks;
}

}  // namespace app
