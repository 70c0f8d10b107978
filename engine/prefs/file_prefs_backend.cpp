#include "engine/prefs/file_prefs_backend.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/prefs/crc32.h"
#include "engine/prefs/prefs_log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFormat = "sudsville-prefs";
constexpr int kVersion = 1;

fs::path WithSuffix(fs::path file, const std::string& suffix) {
    file += suffix;
    return file;
}

std::string Reason(int error) {
    return std::system_category().message(error);
}

std::string Crc32Text(const std::string& text) {
    // zlib's CRC-32, the one SDL_crc32 computed, so stored files keep their checksums.
    const uint32_t crc = Crc32(text);
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(crc));
    return hex;
}

// Writes `text` to the open file `fd`, flushes it to the disk and closes it. Empty on success,
// else what went wrong.
std::string WriteAndSync(int fd, const fs::path& file, const std::string& text) {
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
            return "cannot write " + file.string() + ": " + Reason(error);
        }
        next += written;
        left -= static_cast<size_t>(written);
    }
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return "cannot flush " + file.string() + " to the disk: " + Reason(error);
    }
    if (::close(fd) != 0) {
        return "cannot close " + file.string() + ": " + Reason(errno);
    }
    return {};
}

// Creates a new file named `prefix` followed by six random characters, exclusively: nothing that
// already stands under the name, a planted link included, is opened. The descriptor, or -1 with
// `problem` set.
int CreateUnique(const fs::path& prefix, fs::path& made, std::string& problem) {
    std::string name = prefix.string() + "XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        problem = "cannot create " + prefix.string() + "XXXXXX: " + Reason(errno);
        return -1;
    }
    made = name;
    return fd;
}

// A rename is durable only once the folder that holds the names is flushed too.
std::string SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return "cannot open the folder " + folder.string() + ": " + Reason(errno);
    }
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    // Some file systems cannot flush a folder and say so; their renames are as durable as it gets.
    if (result != 0 && error != EINVAL && error != ENOTSUP) {
        return "cannot flush the folder " + folder.string() + ": " + Reason(error);
    }
    return {};
}

// Reads `file` whole when it is a regular file of at most `limit` bytes. The open never blocks
// (a FIFO), and a device or folder is refused before anything is read from it. Empty on success,
// else what is wrong with the file.
std::string ReadRegular(const fs::path& file, size_t limit, std::string& text) {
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
fs::path FreshName(const fs::path& prefix) {
    static unsigned counter = 0;
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return WithSuffix(prefix, std::to_string(::getpid()) + "-" + std::to_string(++counter) + "-" +
                                  std::to_string(ticks % 1000000007));
}

bool Exists(const fs::path& file) {
    std::error_code ignored;
    return fs::symlink_status(file, ignored).type() != fs::file_type::not_found;
}

}  // namespace

std::string FilePrefsBackend::UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

FilePrefsBackend::FilePrefsBackend(fs::path storeFile)
    : store_(std::move(storeFile)), folder_(store_.parent_path()) {
    if (folder_.empty()) {
        folder_ = ".";
    }
}

fs::path FilePrefsBackend::backupPath() const {
    return WithSuffix(store_, ".bak");
}

fs::path FilePrefsBackend::temporaryPath() const {
    return WithSuffix(store_, ".tmp-");
}

std::string FilePrefsBackend::Encode(const PrefsEntries& entries) {
    const nlohmann::json body(entries);
    nlohmann::json file;
    file["format"] = kFormat;
    file["version"] = kVersion;
    file["crc32"] = Crc32Text(body.dump());
    file["entries"] = body;
    return file.dump(1) + "\n";
}

bool FilePrefsBackend::Decode(const std::string& text, PrefsEntries& entries) {
    const nlohmann::json file = nlohmann::json::parse(text, nullptr, false);
    if (!file.is_object()) {
        return false;
    }
    const auto format = file.find("format");
    const auto version = file.find("version");
    const auto body = file.find("entries");
    const auto crc = file.find("crc32");
    const auto end = file.end();
    if (format == end || *format != kFormat || version == end || *version != kVersion ||
        body == end || !body->is_object() || crc == end || !crc->is_string()) {
        return false;
    }
    for (const auto& value : *body) {
        if (!value.is_string()) {
            return false;
        }
    }
    if (crc->get<std::string>() != Crc32Text(body->dump())) {
        return false;
    }
    entries = body->get<PrefsEntries>();
    return true;
}

FilePrefsBackend::FileState FilePrefsBackend::ReadFile(const fs::path& file, PrefsEntries& entries,
                                                       std::string& problem) const {
    if (!Exists(file)) {
        return FileState::Missing;
    }
    try {
        std::string text;
        problem = ReadRegular(file, kMaxFileBytes, text);
        if (!problem.empty()) {
            return FileState::Unreadable;
        }
        if (!Decode(text, entries)) {
            problem = "is torn or corrupt";
            return FileState::Unreadable;
        }
        return FileState::Good;
    } catch (const std::exception& error) {
        entries.clear();
        problem = std::string("cannot be read: ") + error.what();
        return FileState::Unreadable;
    }
}

bool FilePrefsBackend::MoveAside(const fs::path& file) const {
    const std::string stamp = UtcStamp();
    for (int attempt = 1; attempt < 1000; ++attempt) {
        fs::path target = WithSuffix(
            file, ".unreadable-" + stamp + (attempt > 1 ? "-" + std::to_string(attempt) : ""));
        if (Exists(target)) {
            continue;
        }
        if (::rename(file.c_str(), target.c_str()) != 0) {
            PrefsLogError("preferences: cannot move " + file.string() + " aside: " + Reason(errno) +
                          "; it is left in place and not overwritten");
            return false;
        }
        PrefsLogError("preferences: " + file.filename().string() + " is kept as " +
                      target.string());
        return true;
    }
    PrefsLogError("preferences: no free name to move " + file.string() +
                  " aside; it is left in place and not overwritten");
    return false;
}

PrefsEntries FilePrefsBackend::Read() {
    if (::faccessat(AT_FDCWD, folder_.c_str(), W_OK, AT_EACCESS) != 0) {
        writable_ = false;
        PrefsLogWarning("preferences: the data folder " + folder_.string() +
                        " cannot be written (" + Reason(errno) +
                        "); the game plays from what it holds and keeps its progress in memory");
    }
    RemoveLeftoverTemporaries();
    PrefsEntries entries;
    std::string problem;
    const FileState store = ReadFile(store_, entries, problem);
    if (store == FileState::Good) {
        SetAsideUnreadableBackup();
        return entries;
    }
    if (store == FileState::Unreadable) {
        PrefsLogError("preferences: the store " + store_.string() + " " + problem);
        storeMustStay_ = !MoveAside(store_);
    }

    const fs::path backup = backupPath();
    const FileState kept = ReadFile(backup, entries, problem);
    if (kept == FileState::Good) {
        PrefsLogWarning("preferences: the store " + store_.string() +
                        (store == FileState::Missing ? " is missing" : " is unreadable") +
                        "; using the backup " + backup.string());
        return entries;
    }
    if (kept == FileState::Unreadable) {
        PrefsLogError("preferences: the backup " + backup.string() + " " + problem);
        backupMustStay_ = !MoveAside(backup);
    }
    return {};
}

std::optional<PrefsEntries> FilePrefsBackend::ReadBackup() {
    PrefsEntries entries;
    std::string problem;
    if (ReadFile(backupPath(), entries, problem) != FileState::Good) {
        return std::nullopt;
    }
    return entries;
}

// Temporary files of a write that was cut short. Only one game uses a data folder at a time, so
// whatever is left under those names is nobody's.
void FilePrefsBackend::RemoveLeftoverTemporaries() const {
    const std::string name = store_.filename().string();
    const std::string prefixes[] = {name + ".tmp", name + ".bak.tmp"};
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

// The next write replaces the backup; if it is damaged, it goes aside first like any other
// unreadable file.
void FilePrefsBackend::SetAsideUnreadableBackup() {
    PrefsEntries ignored;
    std::string problem;
    if (ReadFile(backupPath(), ignored, problem) == FileState::Unreadable) {
        PrefsLogError("preferences: the backup " + backupPath().string() + " " + problem);
        backupMustStay_ = !MoveAside(backupPath());
    }
}

bool FilePrefsBackend::Write(const PrefsEntries& entries) {
    if (storeMustStay_) {
        PrefsLogError("preferences not saved: " + store_.string() +
                      " could not be read nor moved aside, and is not overwritten");
        return false;
    }
    std::string text;
    try {
        text = Encode(entries);
    } catch (const nlohmann::json::exception& error) {
        PrefsLogError(std::string("preferences not saved: ") + error.what());
        return false;
    }

    fs::path temporary;
    std::string problem;
    const int fd = CreateUnique(temporaryPath(), temporary, problem);
    if (fd < 0) {
        PrefsLogError("preferences not saved: " + problem);
        return false;
    }
    if (problem = WriteAndSync(fd, temporary, text); !problem.empty()) {
        ::unlink(temporary.c_str());
        PrefsLogError("preferences not saved: " + problem);
        return false;
    }
    if (!backupHeld_) {
        KeepBackup();
    }
    if (::rename(temporary.c_str(), store_.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        PrefsLogError("preferences not saved: cannot replace " + store_.string() + ": " +
                      Reason(error));
        return false;
    }
    if (problem = SyncFolder(folder_); !problem.empty()) {
        PrefsLogError("preferences written but perhaps not durable: " + problem);
        return false;
    }
    backupHeld_ = false;
    writable_ = true;
    return true;
}

// The store about to be replaced is the last good one: it becomes the backup before the new
// store takes its name, so the backup is always the store or the one before it. A hard link
// costs nothing; where the file system has none, a copy does. Without a backup the write still
// goes on.
void FilePrefsBackend::KeepBackup() {
    if (backupMustStay_ || !Exists(store_)) {
        return;
    }
    const fs::path prefix = WithSuffix(store_, ".bak.tmp-");
    fs::path pending;
    std::string problem;
    bool linked = false;
    for (int attempt = 0; attempt < 16 && !linked; ++attempt) {
        pending = FreshName(prefix);
        linked = ::link(store_.c_str(), pending.c_str()) == 0;
        if (!linked && errno != EEXIST) {
            break;
        }
    }
    if (!linked) {
        std::string text;
        problem = ReadRegular(store_, kMaxFileBytes, text);
        if (problem.empty()) {
            const int fd = CreateUnique(prefix, pending, problem);
            if (fd >= 0) {
                problem = WriteAndSync(fd, pending, text);
            }
        } else {
            problem = store_.string() + " " + problem;
        }
    }
    if (problem.empty() && ::rename(pending.c_str(), backupPath().c_str()) != 0) {
        problem = "cannot rename " + pending.string() + ": " + Reason(errno);
    }
    if (!problem.empty()) {
        if (!pending.empty()) {
            ::unlink(pending.c_str());
        }
        PrefsLogWarning("preferences: no backup kept this time: " + problem);
    }
}

}  // namespace engine
