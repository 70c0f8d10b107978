#include "engine/platform/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace engine {

namespace {

std::string LockFailure(int error) {
    return std::system_category().message(error);
}

// Takes the exclusive lock on `fd`; empty on success, else why not (the descriptor is closed).
std::string Lock(int fd, const std::filesystem::path& folder) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        return {};
    }
    const int failure = errno;
    ::close(fd);
    return failure == EWOULDBLOCK
               ? "another game is running on the data folder " + folder.string() +
                     "; end it first, or give this one a folder of its own with --data-dir"
               : "cannot lock the data folder " + folder.string() + ": " + LockFailure(failure);
}

}  // namespace

std::unique_ptr<DataFolderLock> DataFolderLock::Take(const std::filesystem::path& folder,
                                                     std::string& error) {
    // The folder itself, opened for reading, can be locked where nothing can be written, so even
    // a game on a read-only folder keeps a second one out.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        error = "cannot lock the data folder " + folder.string() + ": " + LockFailure(errno);
        return nullptr;
    }
    if (error = Lock(folderFd, folder); !error.empty()) {
        return nullptr;
    }
    // The lock file too, where it can be made: it is what earlier versions of the game lock.
    const std::filesystem::path file = folder / kFileName;
    int fileFd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fileFd < 0 && errno != EROFS && errno != EACCES && errno != EPERM) {
        error = "cannot lock the data folder " + folder.string() + ": " + file.string() + ": " +
                LockFailure(errno);
        ::close(folderFd);
        return nullptr;
    }
    if (fileFd >= 0) {
        if (error = Lock(fileFd, folder); !error.empty()) {
            ::close(folderFd);
            return nullptr;
        }
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(folderFd, fileFd));
}

DataFolderLock::~DataFolderLock() {
    if (fileFd_ >= 0) {
        ::close(fileFd_);
    }
    ::close(folderFd_);
}

}  // namespace engine
