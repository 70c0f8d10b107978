#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// An append-only file of JSON lines that stays bounded: once the file would pass `maxBytes`, it
// moves aside to "<name>.1" (replacing the older one) and a fresh file starts, so the folder
// never holds more than about twice `maxBytes` of one outbox. Lines are written whole and flushed
// before Append returns; a file that cannot be written is reported by the return value only.
class JsonLinesOutbox {
public:
    static constexpr uintmax_t kDefaultMaxBytes = uintmax_t{1024} * 1024;

    JsonLinesOutbox(std::filesystem::path file, uintmax_t maxBytes = kDefaultMaxBytes);

    // Writes every line (each without its newline) in order; false when the file failed.
    bool Append(const std::vector<std::string>& lines);

    const std::filesystem::path& file() const { return file_; }
    std::filesystem::path rotatedFile() const;

private:
    void RotateIfNeeded(uintmax_t incoming);

    std::filesystem::path file_;
    uintmax_t maxBytes_;
};

}  // namespace engine
