#pragma once

#include <filesystem>
#include <string>

#include "engine/prefs/prefs_backend.h"

namespace engine {

// Preferences in one file, written so that a crash or power cut at any moment leaves either the
// old file or the new one, never a torn one:
//   write a new `<store>.tmp-XXXXXX` and fsync it; link the current store as a new
//   `<store>.bak.tmp-XXXXXX` and rename that over `<store>.bak`; rename the temporary file over
//   the store; fsync the folder.
// Temporary names are made afresh for every write and created exclusively, so a link planted
// under such a name is never followed and two writers never share a file.
// The backup is therefore always the store or the one before it. A failed write leaves the store
// as it was (and its backup too, unless the very last rename is what fails).
// The file is JSON with a CRC-32 of its entries, so a torn or corrupt file is recognised. Reading
// takes the store file, or the backup when the store is missing or unreadable. Only regular files
// of at most kMaxFileBytes are read (a folder, a FIFO, a device or a read error makes the file
// unreadable; reading never blocks). An unreadable file is moved aside to
// `<name>.unreadable-<UTC time>` and never overwritten; if it cannot be moved, it is left alone
// and nothing is written over it. A folder that cannot be written (a read-only disk) is said so
// in the log when the store is read: what it holds is read and played, and writes are tried and
// fail until the folder can be written again.
class FilePrefsBackend : public PrefsBackend {
public:
    explicit FilePrefsBackend(std::filesystem::path storeFile);

    PrefsEntries Read() override;
    bool Write(const PrefsEntries& entries) override;
    std::optional<PrefsEntries> ReadBackup() override;
    void KeepBackupAsIs() override { backupHeld_ = true; }
    // False when Read found the folder read-only; true again once a write lands.
    bool writable() const override { return writable_; }

    // A store file larger than this is not one the game wrote: it is unreadable.
    static constexpr size_t kMaxFileBytes = 4 << 20;

    const std::filesystem::path& storePath() const { return store_; }
    std::filesystem::path backupPath() const;
    // The prefix of the temporary files' names (`<store>.tmp-`).
    std::filesystem::path temporaryPath() const;

    // The text of a store file holding `entries` (JSON, UTF-8).
    static std::string Encode(const PrefsEntries& entries);
    // The entries of a store file's text; false when it is not a whole, intact store file.
    static bool Decode(const std::string& text, PrefsEntries& entries);
    // The time in an unreadable store's new name, `<name>.unreadable-20261223T021507Z`: UTC.
    static std::string UtcStamp();

private:
    enum class FileState { Missing, Good, Unreadable };
    FileState ReadFile(const std::filesystem::path& file, PrefsEntries& entries,
                       std::string& problem) const;
    // Moves an unreadable file aside; false when it had to stay where it is.
    bool MoveAside(const std::filesystem::path& file) const;
    void KeepBackup();
    void SetAsideUnreadableBackup();
    void RemoveLeftoverTemporaries() const;

    std::filesystem::path store_;
    std::filesystem::path folder_;
    bool storeMustStay_ = false;   // an unreadable store that could not be moved aside
    bool backupMustStay_ = false;  // the same for the backup
    bool backupHeld_ = false;      // KeepBackupAsIs until the next successful write
    bool writable_ = true;
};

}  // namespace engine
