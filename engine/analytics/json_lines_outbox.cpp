#include "engine/analytics/json_lines_outbox.h"

#include <fstream>
#include <system_error>

namespace engine {

JsonLinesOutbox::JsonLinesOutbox(std::filesystem::path file, uintmax_t maxBytes)
    : file_(std::move(file)), maxBytes_(maxBytes) {}

std::filesystem::path JsonLinesOutbox::rotatedFile() const {
    std::filesystem::path rotated = file_;
    rotated += ".1";
    return rotated;
}

void JsonLinesOutbox::RotateIfNeeded(uintmax_t incoming) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(file_, error);
    if (error || size == 0 || size + incoming <= maxBytes_) {
        return;
    }
    std::filesystem::rename(file_, rotatedFile(), error);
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
    std::error_code error;
    if (!file_.parent_path().empty()) {
        std::filesystem::create_directories(file_.parent_path(), error);
    }
    RotateIfNeeded(text.size());
    std::ofstream out(file_, std::ios::binary | std::ios::app);
    out << text;
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace engine
