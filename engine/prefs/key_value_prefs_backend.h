#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/backed_up_prefs_backend.h"
#include "engine/prefs/prefs_storage.h"

namespace engine {

// A store of text items under text keys whose every write is whole or not at all, and done when
// the call returns: a browser's localStorage (engine/platform/web/local_storage.h), or memory in
// tests. It keeps a store's blobs as items: Stage sets `<name>.tmp` and reads it back, Rename and
// Copy set the target from the source's item (Rename then removes the source).
class KeyValueStorage : public PrefsStorage {
public:
    // The item under `key`; nothing when there is none or storage cannot be read (`problem` says
    // why then).
    virtual std::optional<std::string> Get(const std::string& key, std::string& problem) = 0;
    // False with the reason in `problem` when storage refuses the item (full, switched off); the
    // key then keeps what it held.
    virtual bool Set(const std::string& key, const std::string& value, std::string& problem) = 0;
    // Every key that starts with `prefix`.
    virtual std::vector<std::string> KeysStartingWith(const std::string& prefix) = 0;
    // (Remove(key), from PrefsStorage, drops an item.)

    void RemoveLeftovers(const std::string& name) override;
    Found Read(const std::string& name, size_t limit, std::string& text,
               std::string& problem) override;
    bool Exists(const std::string& name) override;
    bool Stage(const std::string& name, const std::string& text, std::string& made,
               std::string& problem) override;
    bool Rename(const std::string& from, const std::string& to, std::string& problem) override;
    bool Copy(const std::string& from, const std::string& to, size_t limit,
              std::string& problem) override;
};

// Preferences as items of a KeyValueStorage, by the store's rule (BackedUpPrefsBackend): the text
// of a store file under `name`, its backup under `<name>.bak`, a write's new text under
// `<name>.tmp` until it replaces the store, and an unreadable item kept aside under
// `<name>.unreadable-<UTC time>`.
class KeyValuePrefsBackend : public BackedUpPrefsBackend {
public:
    KeyValuePrefsBackend(std::shared_ptr<KeyValueStorage> storage, std::string name);

    const std::string& storeKey() const { return storeName(); }
    std::string backupKey() const { return backupName(); }
    std::string temporaryKey() const { return storeName() + ".tmp"; }
};

}  // namespace engine
