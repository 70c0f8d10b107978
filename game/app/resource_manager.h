#pragma once

#include <functional>
#include <string>

#include "engine/engine.h"
#include "game/app/asset_reference.h"
#include "game/app/item_response.h"
#include "game/app/resource_unordered_item.h"

namespace game {

// Hands out packaged assets (in practice UI pictures) by slash-separated name, such as
// "UI/BuildingsIcons/bi3_5", through a tree of entries that mirrors the asset registry's
// folders. The tree is built from the registry when the loader is created (unless the scene
// gave it one), so every asset registered by then is found; it never changes afterwards.
// The first loader created registers itself as `instance`; a later one leaves it, and is kept.
// The loader does not survive scene loads.
class ResourceManager : public engine::Behaviour {
public:
    using ResourceUnorderedItem = game::ResourceUnorderedItem;
    using ItemResponse = game::ItemResponse;
    using ErrorCallback = std::function<void(const std::string&)>;

    static inline engine::Ref<ResourceManager> instance;

    // False when the instance registers; true once its deferred start step has run (in its first
    // frame). Nothing waits for it.
    bool Initialized = false;
    ResourceUnorderedItem resourceItems{"Resources", {}};

    // Looks `name` up. A miss is reported once: to `onError` with "Can't Load Resource " and the
    // name as given, or without one as an error entry of the log. The answer is returned as is.
    ItemResponse GetResource(const std::string& name, const ErrorCallback& onError = nullptr);
    // The asset at `name`, or an empty reference (and an error entry) when there is none.
    AssetReference GetResourceItemAsObject(const std::string& name);

    // The tree of every asset in `assets`: one entry per folder and per asset, children in the
    // registry's (sorted) order, under a root called "Resources".
    static ResourceUnorderedItem BuildTree(const engine::AssetRegistry& assets);

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine MarkInitialized();
};

}  // namespace game
