#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/prefs/prefs_backend.h"
#include "engine/prefs/prefs_storage.h"

namespace engine {

// Preferences as one store blob with a backup beside it, over any PrefsStorage, so that a crash
// at any moment leaves either the old store or the new one:
//   a write stages the new text under a temporary name, copies the store as it is to
//   `<name>.bak`, renames the staged text over the store and flushes the storage.
// The backup is therefore always the store or the one before it. A failed write leaves the store
// as it was (and its backup too, unless the very last rename is what fails).
// The store's text is JSON with a CRC-32 of its entries, so a torn or corrupt one is recognised.
// Reading takes the store, or the backup when the store is missing or unreadable; what is larger
// than kMaxStoreBytes is unreadable. An unreadable blob is renamed to
// `<name>.unreadable-<UTC time>` and never overwritten; if it cannot be renamed, it is left alone
// and nothing is written over it.
class BackedUpPrefsBackend : public PrefsBackend {
public:
    BackedUpPrefsBackend(std::shared_ptr<PrefsStorage> storage, std::string name);

    PrefsEntries Read() override;
    bool Write(const PrefsEntries& entries) override;
    std::optional<PrefsEntries> ReadBackup() override;
    void KeepBackupAsIs() override { backupHeld_ = true; }
    // False when Read found the storage refusing writes; true again once a write lands.
    bool writable() const override { return writable_; }

    // A store larger than this is not one the game wrote: it is unreadable.
    static constexpr size_t kMaxStoreBytes = 4 << 20;

    const std::string& storeName() const { return store_; }
    std::string backupName() const { return store_ + ".bak"; }

    // The text of a store holding `entries` (JSON, UTF-8).
    static std::string Encode(const PrefsEntries& entries);
    // The entries of a store's text; false when it is not a whole, intact store.
    static bool Decode(const std::string& text, PrefsEntries& entries);
    // The time in an unreadable store's new name, `<name>.unreadable-20261223T021507Z`: UTC.
    static std::string UtcStamp();

private:
    using Found = PrefsStorage::Found;
    Found ReadRecord(const std::string& name, PrefsEntries& entries, std::string& problem) const;
    // `<name>.unreadable-<UTC time>`, with `-2`, `-3`, ... after it while that is taken; empty
    // when none of a thousand is free.
    std::string FreeAsideName(const std::string& name) const;
    // Renames an unreadable blob aside; false when it had to stay where it is.
    bool SetAside(const std::string& name) const;
    void SetAsideUnreadableBackup();
    void KeepBackup();

    std::shared_ptr<PrefsStorage> storage_;
    std::string store_;
    bool storeMustStay_ = false;   // an unreadable store that could not be set aside
    bool backupMustStay_ = false;  // the same for the backup
    bool backupHeld_ = false;      // KeepBackupAsIs until the next successful write
    bool writable_ = true;
};

}  // namespace engine
