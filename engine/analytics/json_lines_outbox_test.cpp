#include "engine/analytics/json_lines_outbox.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(JsonLinesOutboxTest, AFullOutboxMovesAsideSoTheFolderStaysBounded) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("sudsville-jsonl-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    JsonLinesOutbox outbox(folder / "out.jsonl", 100);
    const std::string line(39, 'x');  // 40 bytes with its newline
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(outbox.Append({line}));
        EXPECT_LE(std::filesystem::file_size(outbox.file()), 100u);
    }
    EXPECT_LE(std::filesystem::file_size(outbox.rotatedFile()), 100u);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++files;
    }
    EXPECT_EQ(files, 2);  // the outbox and one older copy, never more
    // Lines are never split between the two.
    std::ifstream in(outbox.rotatedFile());
    for (std::string read; std::getline(in, read);) {
        EXPECT_EQ(read, line);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace engine
