/*
 * Builds a tree of entries from the registry's asset paths and answers lookups by name from it.
 * Awake fills the tree, so it has to run before the first lookup unless the tree was set
 * beforehand. GetResourceItemAsObject goes through GetResource, which detects and reports a miss.
 */
#include "game/app/resource_manager.h"

#include <sstream>

#include "game/app/debug.h"

namespace game {

namespace {
// Finds or adds the child, comparing case exactly, unlike GetItem. The reference holds until the
// parent's list next grows, so BuildTree starts again from the root for each path.
ResourceUnorderedItem& ChildNamed(ResourceUnorderedItem& parent, const std::string& name) {
    for (ResourceUnorderedItem& child : parent.resourceList) {
        if (child.resourceName == name) {
            return child;
        }
    }
    parent.resourceList.emplace_back(name, AssetReference());
    return parent.resourceList.back();
}
}  // namespace

ResourceUnorderedItem ResourceManager::BuildTree(const engine::AssetRegistry& assets) {
    ResourceUnorderedItem root("Resources", {});
    for (const std::string& path : assets.List("")) {
        ResourceUnorderedItem* entry = &root;
        std::istringstream segments(path);
        for (std::string segment; std::getline(segments, segment, '/');) {
            if (!segment.empty()) {
                entry = &ChildNamed(*entry, segment);
            }
        }
        // A path without a named segment never leaves the root, and is skipped so that the root
        // gets no asset.
        if (entry != &root) {
            entry->rObject = AssetReference(path, *assets.TypeAt(path));
        }
    }
    return root;
}

void ResourceManager::Awake() {
    if (!instance) {
        Initialized = false;
        instance = this;
    }
    // A tree that already has content is kept.
    if (resourceItems.resourceList.empty() && !resourceItems.rObject) {
        resourceItems = BuildTree(engine::Engine::Get().assets);
    }
}

void ResourceManager::Start() {
    StartRoutine(MarkInitialized());
}

engine::Routine ResourceManager::MarkInitialized() {
    Initialized = true;
    co_return;
}

ItemResponse ResourceManager::GetResource(const std::string& name, const ErrorCallback& onError) {
    ItemResponse response = resourceItems.GetItem(name);
    if (response.responseType != ItemResponse::ResponseType::Ok) {
        const std::string message = "Can't Load Resource " + name;
        if (onError) {
            onError(message);
        } else {
            Debug::LogError(message, true);
        }
    }
    return response;
}

AssetReference ResourceManager::GetResourceItemAsObject(const std::string& name) {
    // The callback replaces the default report, so a miss logs one entry with both prefixes
    // instead of two entries.
    const ItemResponse response = GetResource(name, [](const std::string& error) {
        Debug::LogError("Can't load Resouce: " + error, true);
    });
    if (response.responseType != ItemResponse::ResponseType::Ok) {
        return AssetReference();
    }
    return response.data->GetObject();
}

}  // namespace game
