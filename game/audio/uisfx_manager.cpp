#include "game/audio/uisfx_manager.h"

namespace game {

void UISFXManager::ClickSound() {}

}  // namespace game
