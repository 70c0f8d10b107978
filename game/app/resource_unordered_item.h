#pragma once

#include <string>
#include <vector>

#include "game/app/asset_reference.h"
#include "game/app/item_response.h"

namespace game {

// One entry of the resource loader's tree: a folder (no asset, children) or an asset. The tree
// owns its entries; the entries refer to assets the engine owns.
class ResourceUnorderedItem {
public:
    std::string resourceName;
    std::vector<ResourceUnorderedItem> resourceList;  // in their stored order
    AssetReference rObject;

    ResourceUnorderedItem() = default;
    ResourceUnorderedItem(std::string name, AssetReference asset)
        : resourceName(std::move(name)), rObject(std::move(asset)) {}

    const AssetReference& GetObject() const { return rObject; }

    // Resolves a slash-separated name below this entry, one segment per level, ignoring case
    // on both sides and slashes at either end (a doubled slash counts as one). The first
    // matching child at each level is the only one tried. The empty name means this entry.
    ItemResponse GetItem(std::string name) const;
};

}  // namespace game
