#include "content/content.h"

#include "content/demo_scene.h"
#include "engine/engine.h"

namespace content {

void RegisterContent(engine::Engine& engine) {
    engine.assets.MountTextFolder(SUDSVILLE_ASSET_DIR);
    engine.scenes.Register(0, {"Entry", [] {}});
    engine.scenes.Register(1, {"Game", [] { BuildDemoScene(); }});
}

}  // namespace content
