#include "game/app/asset_reference.h"

#include "engine/engine.h"

namespace game {

// A failed lookup leaves the cache empty, so the next call asks the registry again.
std::shared_ptr<void> AssetReference::Get() const {
    if (!cached_ && !path_.empty() && engine::Engine::Exists()) {
        cached_ = engine::Engine::Get().assets.FindAny(path_);
    }
    return cached_;
}

}  // namespace game
