#include "engine/analytics/json_lines_outbox.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <nlohmann/json.hpp>
#include <system_error>

namespace engine {

namespace {

std::string WriteFailure(int error) {
    return std::system_category().message(error);
}

}  // namespace

JsonLinesOutbox::JsonLinesOutbox(std::filesystem::path file, uintmax_t maxBytes)
    : file_(std::move(file)), maxBytes_(maxBytes) {}

std::filesystem::path JsonLinesOutbox::rotatedFile() const {
    std::filesystem::path rotated = file_;
    rotated += ".1";
    return rotated;
}

int JsonLinesOutbox::Open(off_t& size) {
    // As the log and the store: a link planted under the name is not followed, and a FIFO or a
    // device is neither waited on nor written.
    const int fd =
        ::open(file_.c_str(),
               O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) {
        problem_ = "cannot open " + file_.string() + ": " + WriteFailure(errno);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem_ = file_.string() + " is not a regular file";
        ::close(fd);
        return -1;
    }
    size = info.st_size;
    return fd;
}

bool JsonLinesOutbox::Append(const std::vector<std::string>& lines) {
    if (lines.empty()) {
        return true;
    }
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    std::error_code ignored;
    if (!file_.parent_path().empty()) {
        std::filesystem::create_directories(file_.parent_path(), ignored);
    }
    off_t size = 0;
    int fd = Open(size);
    if (fd >= 0 && size > 0 && static_cast<uintmax_t>(size) + text.size() > maxBytes_) {
        ::close(fd);
        std::filesystem::rename(file_, rotatedFile(), ignored);
        fd = Open(size);
    }
    if (fd < 0) {
        return false;
    }
    // A kill or a full disk may have cut the last line short: it stays as it is, unreadable, but
    // the lines after it must not be glued to it.
    char last = '\n';
    if (size > 0 && ::pread(fd, &last, 1, size - 1) == 1 && last != '\n') {
        text.insert(text.begin(), '\n');
    }
    const bool written = WriteWhole(fd, size, text);
    ::close(fd);
    return written;
}

// Writes `text` at the end of `fd`, which holds `size` bytes, and flushes it to the disk. A write
// that fails part-way (a full disk) is cut off again, so the lines are in the file whole or not
// at all.
bool JsonLinesOutbox::WriteWhole(int fd, off_t size, const std::string& text) {
    const char* next = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, left);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            problem_ = "cannot write " + file_.string() + ": " +
                       WriteFailure(written < 0 ? errno : ENOSPC);
            (void)::ftruncate(fd, size);
            return false;
        }
        next += written;
        left -= static_cast<size_t>(written);
    }
    if (::fdatasync(fd) != 0) {
        problem_ = "cannot flush " + file_.string() + " to the disk: " + WriteFailure(errno);
        (void)::ftruncate(fd, size);
        return false;
    }
    return true;
}

std::vector<nlohmann::json> JsonLinesOutbox::ParseLines(std::string_view text, size_t* skipped) {
    std::vector<nlohmann::json> events;
    size_t bad = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty()) {
            continue;
        }
        nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_object()) {
            events.push_back(std::move(event));
        } else {
            ++bad;
        }
    }
    if (skipped) {
        *skipped = bad;
    }
    return events;
}

std::vector<nlohmann::json> JsonLinesOutbox::ReadLines(const std::filesystem::path& file,
                                                       size_t* skipped) {
    if (skipped) {
        *skipped = 0;
    }
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return {};
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<uintmax_t>(info.st_size) > kMaxReadBytes) {
        ::close(fd);
        return {};
    }
    std::string text;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0 || text.size() + static_cast<size_t>(got) > kMaxReadBytes) {
            break;
        }
        text.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return ParseLines(text, skipped);
}

}  // namespace engine
