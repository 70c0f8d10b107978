#pragma once

#include <map>
#include <optional>
#include <string>

namespace engine {

// Every preferences entry: key to text.
using PrefsEntries = std::map<std::string, std::string>;

// Where the preferences live between runs: a file in the data folder, or memory for tests and
// runs without a data folder.
class PrefsBackend {
public:
    virtual ~PrefsBackend() = default;

    // What storage holds now. Empty when nothing was stored yet, or when nothing stored could be
    // read (the back end logs why and keeps what it could not read).
    virtual PrefsEntries Read() = 0;

    // Replaces everything stored by `entries` and returns once that would survive a crash. On
    // false the back end has logged an error and storage holds what it held before.
    virtual bool Write(const PrefsEntries& entries) = 0;

    // The entries of the copy kept beside the store (the store as it was before the last write),
    // for a caller that finds what Read gave unusable; nothing when there is no such copy or it
    // cannot be read.
    virtual std::optional<PrefsEntries> ReadBackup() { return std::nullopt; }
    // The store as it is now holds something its caller cannot use: it must never take the
    // backup's place. Until a write succeeds, writes leave the backup as it is.
    virtual void KeepBackupAsIs() {}
    // False while storage is known to refuse every write (a read-only folder), until a write
    // lands after all.
    virtual bool writable() const { return true; }
};

}  // namespace engine
