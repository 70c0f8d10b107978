#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/prefs_backend.h"

namespace engine {

// A store of text items under text keys whose every write is whole or not at all, and done when
// the call returns: a browser's localStorage (engine/platform/web/local_storage.h), or memory in
// tests.
class KeyValueStorage {
public:
    virtual ~KeyValueStorage() = default;
    // The item under `key`; nothing when there is none or storage cannot be read (`problem` says
    // why then).
    virtual std::optional<std::string> Get(const std::string& key, std::string& problem) = 0;
    // False with the reason in `problem` when storage refuses the item (full, switched off); the
    // key then keeps what it held.
    virtual bool Set(const std::string& key, const std::string& value, std::string& problem) = 0;
    virtual void Remove(const std::string& key) = 0;
    // Every key that starts with `prefix`.
    virtual std::vector<std::string> KeysStartingWith(const std::string& prefix) = 0;
};

// Preferences as items of a KeyValueStorage, by the rules of the store file
// (FilePrefsBackend): the text of a store file (JSON with a CRC-32 of its entries) under `name`;
// a write puts the new text under `<name>.tmp` and reads it back, copies the store as it was to
// `<name>.bak`, then replaces the store and drops the temporary item; reading takes the store,
// or the backup when the store is missing or unreadable. An unreadable item is kept aside under
// `<name>.unreadable-<UTC time>` and never overwritten; if it cannot be kept aside, it stays and
// nothing is written over it. Items larger than FilePrefsBackend::kMaxFileBytes are unreadable.
class KeyValuePrefsBackend : public PrefsBackend {
public:
    KeyValuePrefsBackend(std::shared_ptr<KeyValueStorage> storage, std::string name);

    PrefsEntries Read() override;
    bool Write(const PrefsEntries& entries) override;
    std::optional<PrefsEntries> ReadBackup() override;
    void KeepBackupAsIs() override { backupHeld_ = true; }

    const std::string& storeKey() const { return store_; }
    std::string backupKey() const { return store_ + ".bak"; }
    std::string temporaryKey() const { return store_ + ".tmp"; }

private:
    enum class ItemState { Missing, Good, Unreadable };
    // `text` receives the item as stored, or nothing when storage could not give it.
    ItemState ReadItem(const std::string& key, PrefsEntries& entries, std::string& problem,
                       std::optional<std::string>* text = nullptr) const;
    // Keeps an unreadable item aside; false when it had to stay where it is.
    bool KeepAside(const std::string& key, const std::string& text) const;
    void KeepBackup();

    std::shared_ptr<KeyValueStorage> storage_;
    std::string store_;
    bool storeMustStay_ = false;   // an unreadable store that could not be kept aside
    bool backupMustStay_ = false;  // the same for the backup
    bool backupHeld_ = false;      // KeepBackupAsIs until the next successful write
};

}  // namespace engine
