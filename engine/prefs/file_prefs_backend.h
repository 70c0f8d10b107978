#pragma once

#include <filesystem>

#include "engine/prefs/backed_up_prefs_backend.h"

namespace engine {

// Preferences in one file of the data folder, by the store's rule (BackedUpPrefsBackend) over
// the folder's files (FileStorage): the store `<store>`, its backup `<store>.bak`, temporary files
// `<store>.tmp-XXXXXX` and `<store>.bak.tmp-XXXXXX`, and an unreadable file moved aside to
// `<name>.unreadable-<UTC time>`. Only regular files of at most kMaxFileBytes are read. A folder
// that cannot be written (a read-only disk) is said so in the log when the store is read: what it
// holds is read and played, and writes are tried and fail until the folder can be written again.
class FilePrefsBackend : public BackedUpPrefsBackend {
public:
    explicit FilePrefsBackend(std::filesystem::path storeFile);

    // A store file larger than this is not one the game wrote: it is unreadable.
    static constexpr size_t kMaxFileBytes = kMaxStoreBytes;

    const std::filesystem::path& storePath() const { return path_; }
    std::filesystem::path backupPath() const;
    // The prefix of the temporary files' names (`<store>.tmp-`).
    std::filesystem::path temporaryPath() const;

private:
    std::filesystem::path path_;
};

}  // namespace engine
