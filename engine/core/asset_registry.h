#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

// A packaged text file ("Localization" is assets/Localization.xml).
struct TextAsset {
    std::string text;
};

// Packaged assets by path ("Room_A/Bld_A_01", "UI/PeopleIcons/person7"): object templates, text
// assets, sprites, audio clips, anything a layer above registers. A path holds one asset; a
// loader registered for a path runs on first use.
class AssetRegistry {
public:
    template <class T>
    void Register(const std::string& path, std::shared_ptr<T> asset) {
        entries_.insert_or_assign(path, Entry{typeid(T), std::move(asset), {}});
    }
    template <class T>
    void RegisterLoader(const std::string& path, std::function<std::shared_ptr<T>()> loader) {
        entries_.insert_or_assign(path, Entry{typeid(T), nullptr, [loader] { return loader(); }});
    }

    // The asset at `path` when it is there and of type T; nullptr otherwise.
    template <class T>
    std::shared_ptr<T> Find(const std::string& path) {
        Entry* entry = Lookup(path, typeid(T));
        return entry ? std::static_pointer_cast<T>(entry->asset) : nullptr;
    }

    bool Contains(const std::string& path) const { return entries_.count(path) > 0; }
    // Lets go of the asset a loader made for `path`, keeping the loader, so that the next Find
    // makes it again (whoever still holds the old one keeps it). An asset registered without a
    // loader is kept. Returns whether one was let go of.
    bool Forget(const std::string& path);
    // The type registered at `path`, without loading it; nothing when the path is empty.
    std::optional<std::type_index> TypeAt(const std::string& path) const;
    // The asset at `path` whatever its type (loading it on first use), for code that hands assets
    // on by name without knowing their kinds; nullptr when there is none.
    std::shared_ptr<void> FindAny(const std::string& path);
    // Every path below `folder` (all depths), sorted; every path for an empty folder.
    std::vector<std::string> List(std::string_view folder) const;

    // What a layer above makes once per engine rather than once per program (a screen's
    // template): the object kept under `key`, made by `make` (which returns a shared_ptr<T>) on
    // the first call for the key and the same one after, while this registry lives. Kept apart
    // from the packaged assets: Find, List and the rest do not see it.
    template <class T, class Make>
    std::shared_ptr<T> MadeOnce(const std::string& key, Make&& make) {
        std::shared_ptr<void>& slot = madeOnce_[{key, typeid(T)}];
        if (!slot) {
            slot = std::shared_ptr<T>(make());
        }
        return std::static_pointer_cast<T>(slot);
    }

    // Registers each file below `directory` as a TextAsset under its relative path without the
    // extension, read when first asked for. Returns how many files it found.
    int MountTextFolder(const std::filesystem::path& directory);

private:
    struct Entry {
        std::type_index type;
        std::shared_ptr<void> asset;
        std::function<std::shared_ptr<void>()> loader;
    };
    Entry* Lookup(const std::string& path, std::type_index type);

    std::map<std::string, Entry> entries_;
    std::map<std::pair<std::string, std::type_index>, std::shared_ptr<void>> madeOnce_;
};

// The current engine's assets.
struct Assets {
    template <class T>
    static std::shared_ptr<T> Find(const std::string& path);
    template <class T, class Make>
    static std::shared_ptr<T> MadeOnce(const std::string& key, Make&& make);
};

}  // namespace engine
