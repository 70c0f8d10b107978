#include "engine/prefs/file_storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string Reason(int error) {
    return std::system_category().message(error);
}

// Writes `text` to the open file `fd`, flushes it to the disk and closes it. Empty on success,
// else what went wrong.
std::string WriteAndSync(int fd, const std::string& file, const std::string& text) {
    const char* next = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int error = errno;
            ::close(fd);
            return "cannot write " + file + ": " + Reason(error);
        }
        next += written;
        left -= static_cast<size_t>(written);
    }
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return "cannot flush " + file + " to the disk: " + Reason(error);
    }
    if (::close(fd) != 0) {
        return "cannot close " + file + ": " + Reason(errno);
    }
    return {};
}

// Creates a new file named `prefix` followed by six random characters, exclusively: nothing that
// already stands under the name, a planted link included, is opened. The descriptor, or -1 with
// `problem` set.
int CreateUnique(const std::string& prefix, std::string& made, std::string& problem) {
    std::string name = prefix + "XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        problem = "cannot create " + prefix + "XXXXXX: " + Reason(errno);
        return -1;
    }
    made = name;
    return fd;
}

// Reads `file` whole when it is a regular file of at most `limit` bytes. The open never blocks
// (a FIFO), and a device or folder is refused before anything is read from it. Empty on success,
// else what is wrong with the file.
std::string ReadRegular(const std::string& file, size_t limit, std::string& text) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return "cannot be opened: " + Reason(errno);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return "is not a regular file";
    }
    if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > limit) {
        ::close(fd);
        return "is larger than " + std::to_string(limit) + " bytes";
    }
    text.clear();
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            return "cannot be read: " + Reason(error);
        }
        if (got == 0) {
            break;
        }
        if (text.size() + static_cast<size_t>(got) > limit) {
            ::close(fd);
            return "is larger than " + std::to_string(limit) + " bytes";
        }
        text.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return {};
}

// A name no file has yet beside `prefix`: the process, a counter and the clock.
std::string FreshName(const std::string& prefix) {
    static unsigned counter = 0;
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return prefix + std::to_string(::getpid()) + "-" + std::to_string(++counter) + "-" +
           std::to_string(ticks % 1000000007);
}

}  // namespace

FileStorage::FileStorage(fs::path folder) : folder_(std::move(folder)) {
    if (folder_.empty()) {
        folder_ = ".";
    }
}

bool FileStorage::CanWrite(std::string& problem) {
    if (::faccessat(AT_FDCWD, folder_.c_str(), W_OK, AT_EACCESS) == 0) {
        return true;
    }
    problem = "the data folder " + folder_.string() + " cannot be written (" + Reason(errno) + ")";
    return false;
}

void FileStorage::RemoveLeftovers(const std::string& name) {
    const std::string file = fs::path(name).filename().string();
    const std::string prefixes[] = {file + ".tmp", file + ".bak.tmp"};
    std::error_code failure;
    for (fs::directory_iterator it(folder_, failure), end; !failure && it != end;
         it.increment(failure)) {
        const std::string found = it->path().filename().string();
        for (const std::string& prefix : prefixes) {
            if (found == prefix || found.starts_with(prefix + "-")) {
                ::unlink(it->path().c_str());
            }
        }
    }
}

FileStorage::Found FileStorage::Read(const std::string& name, size_t limit, std::string& text,
                                     std::string& problem) {
    if (!Exists(name)) {
        return Found::Missing;
    }
    problem = ReadRegular(name, limit, text);
    return problem.empty() ? Found::Good : Found::Unreadable;
}

bool FileStorage::Exists(const std::string& name) {
    std::error_code ignored;
    return fs::symlink_status(name, ignored).type() != fs::file_type::not_found;
}

bool FileStorage::Stage(const std::string& name, const std::string& text, std::string& made,
                        std::string& problem) {
    const int fd = CreateUnique(name + ".tmp-", made, problem);
    if (fd < 0) {
        return false;
    }
    if (problem = WriteAndSync(fd, made, text); !problem.empty()) {
        ::unlink(made.c_str());
        return false;
    }
    return true;
}

bool FileStorage::Rename(const std::string& from, const std::string& to, std::string& problem) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        problem = Reason(errno);
        return false;
    }
    return true;
}

// A hard link costs nothing; where the file system has none, a copy does.
bool FileStorage::Copy(const std::string& from, const std::string& to, size_t limit,
                       std::string& problem) {
    const std::string prefix = to + ".tmp-";
    std::string pending;
    bool linked = false;
    for (int attempt = 0; attempt < 16 && !linked; ++attempt) {
        pending = FreshName(prefix);
        linked = ::link(from.c_str(), pending.c_str()) == 0;
        if (!linked && errno != EEXIST) {
            break;
        }
    }
    if (!linked) {
        std::string text;
        problem = ReadRegular(from, limit, text);
        if (problem.empty()) {
            const int fd = CreateUnique(prefix, pending, problem);
            if (fd >= 0) {
                problem = WriteAndSync(fd, pending, text);
            }
        } else {
            problem = from + " " + problem;
        }
    }
    if (problem.empty() && ::rename(pending.c_str(), to.c_str()) != 0) {
        problem = "cannot rename " + pending + ": " + Reason(errno);
    }
    if (problem.empty()) {
        return true;
    }
    if (!pending.empty()) {
        ::unlink(pending.c_str());
    }
    return false;
}

void FileStorage::Remove(const std::string& name) {
    ::unlink(name.c_str());
}

// A rename is durable only once the folder that holds the names is flushed too.
bool FileStorage::Flush(std::string& problem) {
    const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        problem = "cannot open the folder " + folder_.string() + ": " + Reason(errno);
        return false;
    }
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    // Some file systems cannot flush a folder and say so; their renames are as durable as it gets.
    if (result != 0 && error != EINVAL && error != ENOTSUP) {
        problem = "cannot flush the folder " + folder_.string() + ": " + Reason(error);
        return false;
    }
    return true;
}

}  // namespace engine
