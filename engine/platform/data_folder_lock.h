#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// One game per data folder: an exclusive lock on `<folder>/sudsville.lock`, held until the lock
// object is destroyed (or the process ends, however it ends; the system drops the lock then).
// A second game on the same folder would write the same files as the first and each would
// overwrite the other's progress.
class DataFolderLock {
public:
    // The lock, or nothing with the reason in `error` (another game holds it, or the lock file
    // cannot be made).
    static std::unique_ptr<DataFolderLock> Take(const std::filesystem::path& folder,
                                                std::string& error);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    static constexpr const char* kFileName = "sudsville.lock";

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace engine
