#include "content/content.h"

#include "content/buildings/building_templates.h"
#include "content/entry_scene.h"
#include "content/game_scene.h"
#include "content/ui/building_icons.h"
#include "content/ui/portraits.h"
#include "engine/engine.h"

namespace content {

void RegisterContent(engine::Engine& engine) {
    engine.assets.MountTextFolder(SUDSVILLE_ASSET_DIR);
    RegisterBuildings(engine);
    RegisterPortraits(engine);
    RegisterBuildingIcons(engine);
    engine.scenes.Register(0, {"Entry", BuildEntryScene});
    engine.scenes.Register(1, {"Game", BuildGameScene});
}

}  // namespace content
