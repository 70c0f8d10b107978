#include "engine/analytics/json_lines_outbox.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <thread>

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

// A last line cut short (by a kill or a full disk) stays unreadable, but the next lines are not
// glued to it, and the reader skips it.
TEST(JsonLinesOutboxTest, ATornLastLineIsEndedBeforeTheNextLinesAndSkippedByReaders) {
    struct Case {
        const char* before;
        size_t events;   // readable objects after one append of {"n":2}
        size_t skipped;  // lines that do not parse
    };
    const Case cases[] = {
        {"", 1, 0},
        {"{\"n\":1}\n", 2, 0},
        {"{\"n\":1}\n{\"n\":", 2, 1},  // cut in the middle of the second line
        {"{\"n\":1}", 2, 0},           // whole, but its newline was never written
        {"{\"n\":1}\nnot json\n", 2, 1},
        {"[1,2]\n", 1, 1},  // JSON, but not an event
    };
    const auto folder =
        std::filesystem::temp_directory_path() / ("sudsville-torn-" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "out.jsonl", std::ios::binary) << c.before;
        JsonLinesOutbox outbox(folder / "out.jsonl");
        ASSERT_TRUE(outbox.Append({R"({"n":2})"}));
        size_t skipped = 99;
        const auto events = JsonLinesOutbox::ReadLines(outbox.file(), &skipped);
        EXPECT_EQ(events.size(), c.events);
        EXPECT_EQ(skipped, c.skipped);
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back()["n"], 2);
    }
    std::filesystem::remove_all(folder);
}

// A writer killed at random moments while it appends 20 kB lines: every line whose Append had
// returned is in the file, whole, and each writer got at least one line through.
// SUDSVILLE_OUTBOX_KILLS sets the number of kills (30 here).
TEST(JsonLinesOutboxTest, KillsWhileAppendingLoseNoAcknowledgedLine) {
    const char* wanted = std::getenv("SUDSVILLE_OUTBOX_KILLS");
    const int kills = wanted ? std::atoi(wanted) : 30;
    const auto folder =
        std::filesystem::temp_directory_path() / ("sudsville-kills-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto file = folder / "out.jsonl";
    auto* acknowledged = static_cast<std::atomic<int>*>(mmap(nullptr, sizeof(std::atomic<int>),
                                                             PROT_READ | PROT_WRITE,
                                                             MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(acknowledged, MAP_FAILED);
    new (acknowledged) std::atomic<int>(0);
    std::mt19937 random(27);
    const std::string pad(20000, 'p');
    for (int k = 0; k < kills; ++k) {
        const int before = acknowledged->load();
        const pid_t child = fork();
        if (child == 0) {
            alarm(30);
            JsonLinesOutbox outbox(file, uintmax_t{1} << 32);
            for (int n = acknowledged->load() + 1;; ++n) {
                if (outbox.Append({R"({"n":)" + std::to_string(n) + R"(,"pad":")" + pad + "\"}"})) {
                    acknowledged->store(n);
                }
            }
        }
        // The writer first gets one line through, however busy the machine, then dies at a
        // random moment of the lines after it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (acknowledged->load() == before && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 8000)(random)));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    size_t skipped = 0;
    std::set<int> found;
    for (const auto& event : JsonLinesOutbox::ReadLines(file, &skipped)) {
        found.insert(event["n"].get<int>());
    }
    EXPECT_LE(skipped, static_cast<size_t>(kills));  // at most the line each kill cut
    int lost = 0;
    for (int n = 1; n <= acknowledged->load(); ++n) {
        lost += found.count(n) == 0 ? 1 : 0;
    }
    EXPECT_EQ(lost, 0) << "of " << acknowledged->load() << " acknowledged lines";
    EXPECT_GE(acknowledged->load(), kills);
    std::cout << kills << " kills, " << acknowledged->load() << " lines acknowledged, " << lost
              << " lost, " << skipped << " torn lines skipped\n";
    munmap(acknowledged, sizeof(std::atomic<int>));
    std::filesystem::remove_all(folder);
}

// Something planted under the outbox's name (a link to another file, a FIFO, a folder) is never
// written through nor waited on: the append fails and the other file stays as it was.
TEST(JsonLinesOutboxTest, NothingButARegularFileUnderItsNameIsWrittenOrRead) {
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::temp_directory_path() / ("sudsville-planted-" + std::to_string(::getpid()));
    const fs::path victim = folder / "victim";
    const fs::path name = folder / "analytics-engine.jsonl";
    struct Case {
        const char* what;
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"a link to a file", [&] { fs::create_symlink(victim, name); }},
        {"a link to nowhere", [&] { fs::create_symlink(folder / "missing", name); }},
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(name.c_str(), 0600), 0); }},
        {"a folder", [&] { fs::create_directory(name); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(victim) << "{\"victim\":1}\n";
        c.plant();
        JsonLinesOutbox outbox(name);
        EXPECT_FALSE(outbox.Append({R"({"n":1})"}));
        EXPECT_FALSE(outbox.problem().empty());
        EXPECT_EQ(fs::file_size(victim), 13u);
        EXPECT_FALSE(fs::exists(folder / "missing"));
        EXPECT_TRUE(JsonLinesOutbox::ReadLines(name).empty());
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace engine
