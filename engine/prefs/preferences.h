#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/prefs/prefs_backend.h"

namespace engine {

class Engine;

// The persistent preferences store: text entries under text keys, held in memory and written to
// storage, all at once, by Save. Reached as the engine service
// `engine.Service<Preferences>()` (or through the PlayerPrefs facade); made on first use, it
// opens the store file in the engine's data folder, or keeps everything in memory when the engine
// has no data folder.
class Preferences {
public:
    // Chooses the back end from the engine's options (see above).
    explicit Preferences(const Engine& engine);
    // Opens `backend` and reads what it holds.
    explicit Preferences(std::shared_ptr<PrefsBackend> backend);
    // Entries that never reached storage get one more try.
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    bool HasKey(const std::string& key) const;
    // The entry under `key`, or `fallback` when there is none.
    std::string GetString(const std::string& key, const std::string& fallback = {}) const;
    // Sets the entry in memory; it reaches storage with the next Save. A value that is not valid
    // UTF-8 text cannot be stored: it is refused with an error and the entry keeps its old value.
    void SetString(const std::string& key, std::string value);
    void DeleteKey(const std::string& key);

    // Writes every entry to storage now and returns when it is there. On a failure (disk full,
    // read-only folder, no permission) the back end has logged an error, storage keeps what it
    // had, the entries stay in memory and the next Save tries again; returns false.
    bool Save();
    // False from a change until a Save has written it: what storage holds is not what the game
    // has in memory.
    bool onDisk() const { return !changed_; }
    // False while storage refuses every write (a read-only folder): nothing the game changes
    // will be kept, though nothing has changed yet.
    bool writable() const { return backend_->writable(); }

    // The entries of the copy kept beside the store, for a caller that cannot use what the store
    // gave; nothing when there is none. See PrefsBackend::ReadBackup and KeepBackupAsIs.
    std::optional<PrefsEntries> ReadBackup() { return backend_->ReadBackup(); }
    void KeepBackupAsIs() { backend_->KeepBackupAsIs(); }

    const PrefsEntries& entries() const { return entries_; }
    PrefsBackend& backend() { return *backend_; }

    // The store file's name in the data folder.
    static constexpr const char* kFileName = "prefs.json";

private:
    std::shared_ptr<PrefsBackend> backend_;
    PrefsEntries entries_;
    bool changed_ = false;
};

// The running engine's preferences, in the shape game code knows.
struct PlayerPrefs {
    static bool HasKey(const std::string& key);
    static std::string GetString(const std::string& key, const std::string& fallback = {});
    static void SetString(const std::string& key, std::string value);
    static void DeleteKey(const std::string& key);
    static bool Save();
};

}  // namespace engine
