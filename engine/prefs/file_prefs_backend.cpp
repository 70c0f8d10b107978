/*
 * Binds the store rule to the disk: the base class gets a storage over the file's folder and the
 * full path as the store's name.
 */
#include "engine/prefs/file_prefs_backend.h"

#include <memory>

#include "engine/prefs/file_storage.h"

namespace engine {

namespace fs = std::filesystem;

// The base is built before path_, so storeFile is moved from last.
FilePrefsBackend::FilePrefsBackend(fs::path storeFile)
    : BackedUpPrefsBackend(std::make_shared<FileStorage>(storeFile.parent_path()),
                           storeFile.string()),
      path_(std::move(storeFile)) {}

fs::path FilePrefsBackend::backupPath() const {
    return backupName();
}

fs::path FilePrefsBackend::temporaryPath() const {
    return storeName() + ".tmp-";
}

}  // namespace engine
