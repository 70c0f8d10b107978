#include "content/content.h"

#include <filesystem>

#include "content/buildings/building_templates.h"
#include "content/entry_scene.h"
#include "content/game_scene.h"
#include "content/sounds/game_sounds.h"
#include "content/ui/building_icons.h"
#include "content/ui/portraits.h"
#include "engine/engine.h"
#include "engine/platform/platform.h"

namespace content {

void RegisterContent(engine::Engine& engine, Sound sound) {
    // An installed game reads its own copy of the assets; one run from the build tree, the
    // source tree's.
    const std::filesystem::path installed = engine::InstalledDataFolder();
    engine.assets.MountTextFolder(installed.empty() ? std::filesystem::path(SUDSVILLE_ASSET_DIR)
                                                    : installed);
    // The sound effects are made while the scenes are built.
    if (sound == Sound::Heard) {
        sounds::StartEffects();
    }
    RegisterBuildings(engine);
    RegisterPortraits(engine);
    RegisterBuildingIcons(engine);
    engine.scenes.Register(0, {"Entry", BuildEntryScene});
    engine.scenes.Register(1, {"Game", BuildGameScene});
}

}  // namespace content
