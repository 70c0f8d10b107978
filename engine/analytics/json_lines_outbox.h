#pragma once

#include <sys/types.h>
#include <cstdint>

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// An append-only file of JSON lines that stays bounded: once the file would pass `maxBytes`, it
// moves aside to "<name>.1" (replacing the older one) and a fresh file starts, so the folder
// never holds more than about twice `maxBytes` of one outbox. Append writes its lines whole and
// flushes them to the disk before it returns true; on false (a full disk, no permission) none of
// them is in the file and `problem()` says why. A last line left without its newline (the game
// killed while it wrote) is ended before the next lines, and readers skip it. Like the log and the
// store, the outbox is opened only as a regular file, never through a link planted under its name.
class JsonLinesOutbox {
public:
    static constexpr uintmax_t kDefaultMaxBytes = uintmax_t{1024} * 1024;
    static constexpr uintmax_t kMaxReadBytes = uintmax_t{64} * 1024 * 1024;

    JsonLinesOutbox(std::filesystem::path file, uintmax_t maxBytes = kDefaultMaxBytes);

    // Writes every line (each without its newline) in order; false when the file failed.
    bool Append(const std::vector<std::string>& lines);
    // The JSON objects of an outbox's text, oldest first. A line that is not one whole JSON
    // object (cut short by a kill or a full disk) is skipped, and counted in `skipped`.
    static std::vector<nlohmann::json> ParseLines(std::string_view text, size_t* skipped = nullptr);
    // The same for the file: a regular file of at most kMaxReadBytes, not followed through a
    // link; nothing when it is not one or cannot be read.
    static std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file,
                                                 size_t* skipped = nullptr);

    // Why the last Append failed.
    const std::string& problem() const { return problem_; }

    const std::filesystem::path& file() const { return file_; }
    std::filesystem::path rotatedFile() const;

private:
    // The outbox opened for appending, with its size; -1 with `problem_` set.
    int Open(off_t& size);
    bool WriteWhole(int fd, off_t size, const std::string& text);

    std::filesystem::path file_;
    uintmax_t maxBytes_;
    std::string problem_;
};

}  // namespace engine
