/*
 * Writes a buffer to a path with POSIX calls, carrying the first error past the flush and the
 * close to one exit, so the descriptor is closed whatever failed after the open.
 */
#include "engine/platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace engine {

std::optional<std::string> WriteWholeFile(const std::string& path,
                                          const std::vector<unsigned char>& bytes) {
    auto failed = [&](const char* what, int error) -> std::optional<std::string> {
        return "cannot " + std::string(what) + " " + path + ": " +
               std::system_category().message(error);
    };
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return failed("create", errno);
    }
    struct stat info {};
    // Asked of the open descriptor; if fstat fails, the target counts as not regular and is not
    // removed.
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    const unsigned char* next = bytes.data();
    size_t left = bytes.size();
    int error = 0;
    while (left > 0 && error == 0) {
        const ssize_t written = ::write(fd, next, left);
        if (written < 0 && errno == EINTR) {
            // Interrupted before any byte was taken: the same range is tried again.
            continue;
        }
        if (written <= 0) {
            // A write of zero bytes sets no errno; it is reported as a full disk instead of
            // looping forever.
            error = written < 0 ? errno : ENOSPC;
            break;
        }
        next += written;
        left -= static_cast<size_t>(written);
    }
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL) {
        error = errno;  // EINVAL: a file (such as /dev/stdout) that cannot be flushed
    }
    // An earlier error is kept over one from the close.
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        if (regular) {
            ::unlink(path.c_str());  // never a device such as /dev/full
        }
        return failed("write", error);
    }
    return std::nullopt;
}

}  // namespace engine
