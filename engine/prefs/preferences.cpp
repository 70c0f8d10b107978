/*
 * Holds all preferences in a map that is read from the back end once, at construction, and written
 * back whole by Save. Setters touch only the map and a changed flag, and the destructor saves once
 * more if that flag is still set. The file or memory back end is picked by whether the engine has
 * a data folder. The PlayerPrefs functions forward to the Preferences service of the running
 * engine.
 */
#include "engine/prefs/preferences.h"

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/prefs/file_prefs_backend.h"
#include "engine/prefs/memory_prefs_backend.h"
#include "engine/prefs/prefs_log.h"

namespace engine {

namespace {

std::shared_ptr<PrefsBackend> BackendForEngine(const Engine& engine) {
    const std::filesystem::path& folder = engine.options().dataDir;
    if (folder.empty()) {
        return std::make_shared<MemoryPrefsBackend>();
    }
    return std::make_shared<FilePrefsBackend>(folder / Preferences::kFileName);
}

// The store file is JSON, which holds UTF-8 text only; anything else would make every later
// Save fail, so it is stopped at the door.
bool IsStorableText(const std::string& value) {
    try {
        (void)nlohmann::json(value).dump();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

// The key as JSON text, with whatever is not UTF-8 replaced, for the log.
std::string Printable(const std::string& key) {
    return nlohmann::json(key).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

}  // namespace

Preferences::Preferences(const Engine& engine) : Preferences(BackendForEngine(engine)) {}

// backend_ must stay declared before entries_, since the second initializer reads through it; the
// back end must not be null.
Preferences::Preferences(std::shared_ptr<PrefsBackend> backend)
    : backend_(std::move(backend)), entries_(backend_->Read()) {}

Preferences::~Preferences() {
    if (changed_) {
        Save();
    }
}

bool Preferences::HasKey(const std::string& key) const {
    return entries_.contains(key);
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? fallback : it->second;
}

void Preferences::SetString(const std::string& key, std::string value) {
    if (!IsStorableText(key) || !IsStorableText(value)) {
        PrefsLogError("preferences: the entry " + Printable(key) +
                      " was not set: the key or the value is not UTF-8 text");
        return;
    }
    entries_[key] = std::move(value);
    changed_ = true;
}

void Preferences::DeleteKey(const std::string& key) {
    // The erase stands first so that it runs even when changed_ is already true; deleting an
    // absent key leaves the flag as it was.
    changed_ = entries_.erase(key) > 0 || changed_;
}

bool Preferences::Save() {
    const bool written = backend_->Write(entries_);
    // A failed write sets the flag even if nothing had changed, so the destructor tries again.
    changed_ = !written;
    return written;
}

bool PlayerPrefs::HasKey(const std::string& key) {
    return Engine::Get().Service<Preferences>().HasKey(key);
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& fallback) {
    return Engine::Get().Service<Preferences>().GetString(key, fallback);
}
void PlayerPrefs::SetString(const std::string& key, std::string value) {
    Engine::Get().Service<Preferences>().SetString(key, std::move(value));
}
void PlayerPrefs::DeleteKey(const std::string& key) {
    Engine::Get().Service<Preferences>().DeleteKey(key);
}
bool PlayerPrefs::Save() {
    return Engine::Get().Service<Preferences>().Save();
}

}  // namespace engine
