#include "engine/prefs/file_prefs_backend.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/prefs/prefs_log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFormat = "sudsville-prefs";
constexpr int kVersion = 1;

std::string Reason(int error) {
    return std::system_category().message(error);
}

std::string Crc32Text(const std::string& text) {
    // zlib's CRC-32 is the one SDL_crc32 computed, so stored files keep their checksums.
    const uLong crc = crc32_z(0, reinterpret_cast<const Bytef*>(text.data()), text.size());
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(crc));
    return hex;
}

// Creates or truncates `file`, writes `text` and flushes it to the disk. Empty on success, else
// what went wrong.
std::string WriteAndSync(const fs::path& file, const std::string& text) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return "cannot create " + file.string() + ": " + Reason(errno);
    }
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

bool ReadWhole(const fs::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// 20261223T021507Z
std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

bool Exists(const fs::path& file) {
    std::error_code ignored;
    return fs::symlink_status(file, ignored).type() != fs::file_type::not_found;
}

fs::path WithSuffix(fs::path file, const std::string& suffix) {
    file += suffix;
    return file;
}

}  // namespace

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
    return WithSuffix(store_, ".tmp");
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
    std::string text;
    if (!ReadWhole(file, text)) {
        problem = "cannot be read";
        return FileState::Unreadable;
    }
    if (!Decode(text, entries)) {
        problem = "is torn or corrupt";
        return FileState::Unreadable;
    }
    return FileState::Good;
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

    const fs::path temporary = temporaryPath();
    if (const std::string problem = WriteAndSync(temporary, text); !problem.empty()) {
        ::unlink(temporary.c_str());
        PrefsLogError("preferences not saved: " + problem);
        return false;
    }
    KeepBackup();
    if (::rename(temporary.c_str(), store_.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        PrefsLogError("preferences not saved: cannot replace " + store_.string() + ": " +
                      Reason(error));
        return false;
    }
    if (const std::string problem = SyncFolder(folder_); !problem.empty()) {
        PrefsLogError("preferences written but perhaps not durable: " + problem);
        return false;
    }
    return true;
}

fs::path FilePrefsBackend::PendingBackupPath() const {
    return WithSuffix(store_, ".bak.tmp");
}

// The store about to be replaced is the last good one: it becomes the backup before the new
// store takes its name, so the backup is always the store or the one before it. A hard link
// costs nothing; where the file system has none, a copy does. Without a backup the write still
// goes on.
void FilePrefsBackend::KeepBackup() {
    const fs::path pending = PendingBackupPath();
    ::unlink(pending.c_str());
    if (backupMustStay_ || !Exists(store_)) {
        return;
    }
    std::string problem;
    if (::link(store_.c_str(), pending.c_str()) != 0) {
        std::string text;
        problem = ReadWhole(store_, text) ? WriteAndSync(pending, text)
                                          : "cannot read " + store_.string();
    }
    if (problem.empty() && ::rename(pending.c_str(), backupPath().c_str()) != 0) {
        problem = "cannot rename " + pending.string() + ": " + Reason(errno);
    }
    if (!problem.empty()) {
        ::unlink(pending.c_str());
        PrefsLogWarning("preferences: no backup kept this time: " + problem);
    }
}

}  // namespace engine
