/*
 * Keeps assets in a map sorted by path, each with its type and, for some, a loader. Both typed and
 * untyped finds end in Lookup, the one place where a loader runs and its result is stored. Forget
 * empties that stored result, which makes the next Lookup load again. Mounting a folder only
 * registers loaders, so no file is read until its text is asked for.
 */
#include "engine/core/asset_registry.h"

#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace engine {

// Null for an unknown path, another type or a loader that gives nothing. A failed load is not
// remembered: the next call tries again and logs again.
AssetRegistry::Entry* AssetRegistry::Lookup(const std::string& path, std::type_index type) {
    auto it = entries_.find(path);
    if (it == entries_.end() || it->second.type != type) {
        return nullptr;
    }
    Entry& entry = it->second;
    if (!entry.asset && entry.loader) {
        entry.asset = entry.loader();
        if (!entry.asset) {
            Log::Error("could not load the asset " + path);
            return nullptr;
        }
    }
    return &entry;
}

bool AssetRegistry::Forget(const std::string& path) {
    auto it = entries_.find(path);
    if (it == entries_.end() || !it->second.loader || !it->second.asset) {
        return false;
    }
    it->second.asset = nullptr;
    return true;
}

std::optional<std::type_index> AssetRegistry::TypeAt(const std::string& path) const {
    auto it = entries_.find(path);
    if (it == entries_.end()) {
        return std::nullopt;
    }
    return it->second.type;
}

std::shared_ptr<void> AssetRegistry::FindAny(const std::string& path) {
    auto it = entries_.find(path);
    if (it == entries_.end()) {
        return nullptr;
    }
    // Passing the entry's own type makes the type check in Lookup succeed, which leaves just the
    // loading.
    Entry* entry = Lookup(path, it->second.type);
    return entry ? entry->asset : nullptr;
}

std::vector<std::string> AssetRegistry::List(std::string_view folder) const {
    std::string prefix(folder);
    // "UI" and "UI/" both become "UI/", so the folder does not take in a neighbour such as
    // "UIx/other".
    while (!prefix.empty() && prefix.back() == '/') {
        prefix.pop_back();
    }
    if (!prefix.empty()) {
        prefix += '/';
    }
    std::vector<std::string> out;
    // Paths with the same prefix stand together in the sorted map, so the walk starts at the first
    // and ends at the first mismatch. An empty prefix matches everything.
    for (auto it = entries_.lower_bound(prefix); it != entries_.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) {
            break;
        }
        out.push_back(it->first);
    }
    return out;
}

int AssetRegistry::MountTextFolder(const std::filesystem::path& directory) {
    std::error_code error;
    if (!std::filesystem::is_directory(directory, error)) {
        Log::Warning("no asset folder at " + directory.string());
        return 0;
    }
    int count = 0;
    for (const auto& item : std::filesystem::recursive_directory_iterator(directory, error)) {
        if (!item.is_regular_file()) {
            continue;
        }
        std::filesystem::path relative = item.path().lexically_relative(directory);
        // "Texts/help.txt" is registered as "Texts/help". Files that differ only in extension
        // share a path: the later one replaces the earlier, and both are counted.
        relative.replace_extension();
        const std::filesystem::path& file = item.path();
        // The capture copies the path, though the name is a reference, because the loader runs
        // long after the iterator has moved on.
        RegisterLoader<TextAsset>(relative.generic_string(), [file] {
            std::ifstream in(file, std::ios::binary);
            if (!in) {
                return std::shared_ptr<TextAsset>();
            }
            std::ostringstream text;
            text << in.rdbuf();
            return std::make_shared<TextAsset>(TextAsset{text.str()});
        });
        ++count;
    }
    return count;
}

}  // namespace engine
