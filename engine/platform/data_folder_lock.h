#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// One game per data folder: an exclusive lock on the folder itself and on
// `<folder>/sudsville.lock`, held until the lock object is destroyed (or the process ends, however
// it ends; the system drops the lock then). A second game on the same folder would write the same
// files as the first and each would overwrite the other's progress. On a folder that cannot be
// written (a read-only disk) the lock file cannot be made; the lock on the folder alone keeps a
// second game out then.
class DataFolderLock {
public:
    // The lock, or nothing with the reason in `error` (another game holds it, or the folder cannot
    // be opened).
    static std::unique_ptr<DataFolderLock> Take(const std::filesystem::path& folder,
                                                std::string& error);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    static constexpr const char* kFileName = "sudsville.lock";

private:
    DataFolderLock(int folderFd, int fileFd) : folderFd_(folderFd), fileFd_(fileFd) {}
    int folderFd_;
    int fileFd_;  // -1 on a folder that cannot be written
};

}  // namespace engine
