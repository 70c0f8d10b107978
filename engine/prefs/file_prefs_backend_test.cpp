/*
 * Drives FilePrefsBackend against real files in a temporary folder and checks both what it returns
 * and what it leaves on disk. A typical test writes through one backend or plants damaged files by
 * hand, opens another backend on the same path, and compares entries, backup and set-aside files.
 * The backend reports through the engine's log, so the fixture keeps an Engine alive and gathers
 * its error entries. Loops over several kinds of damage rebuild the folder and clear those errors
 * in each round, so no case sees what the one before it left.
 */
#include "engine/prefs/file_prefs_backend.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "tests/support/file_size_limit.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty text, so a comparison with non-empty content also
// proves that the file is there.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the caller goes on.
void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Files whose names start with `prefix` in `folder`.
std::vector<fs::path> FilesStartingWith(const fs::path& folder, const std::string& prefix) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(prefix)) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// Gives each test an empty folder of its own, named after the process and the test so that
// parallel runs do not share files.
class FilePrefsTest : public ::testing::Test {
protected:
    FilePrefsTest() : engine_(Quiet()) {
        folder = fs::temp_directory_path() /
                 ("sudsville-prefs-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        store = folder / "prefs.json";
        engine_.log.Subscribe([this](const LogEntry& entry) {
            // Other log types are dropped: an empty `errors` does not mean that nothing was
            // logged.
            if (entry.type == LogType::Error) {
                errors.push_back(entry.message);
            }
        });
    }

public:
    // Restores the owner's rights before deleting, and takes error codes so that a failure cannot
    // throw out of the destructor.
    ~FilePrefsTest() override {
        std::error_code ignored;
        fs::permissions(folder, fs::perms::owner_all, ignored);
        fs::remove_all(folder, ignored);
    }

protected:
    static EngineOptions Quiet() {
        EngineOptions options;
        options.logToStderr = false;
        return options;
    }

    // Builds a new backend on each call, so the entries come from the disk and not from the object
    // that wrote them.
    PrefsEntries Reopen() { return FilePrefsBackend(store).Read(); }

    Engine engine_;
    fs::path folder;
    fs::path store;
    std::vector<std::string> errors;
};

TEST_F(FilePrefsTest, EntriesComeBackExactlyAfterARestart) {
    // Covers what an encoder could lose: an empty value, quotes and backslashes in a key, control
    // characters and multi-byte UTF-8.
    const PrefsEntries entries = {
        {"data", "AAECAwQ="},
        {"empty", ""},
        {"quotes \"and\" \\slashes\\", "line\nbreak\ttab\x01"},
        {"unicode",
         "Gr\xc3\xbc\xc3\x9f"
         "e \xe2\x82\xac"},
    };
    ASSERT_TRUE(FilePrefsBackend(store).Write(entries));
    EXPECT_EQ(Reopen(), entries);
    EXPECT_FALSE(fs::exists(folder / "prefs.json.tmp"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(FilePrefsTest, FirstRunReadsNothingAndLogsNothing) {
    EXPECT_TRUE(Reopen().empty());
    EXPECT_TRUE(errors.empty());
    // Reading a missing store must not create one, nor a backup or temporary file.
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(FilePrefsTest, TheBackupHoldsTheStoreBeforeTheLastWrite) {
    FilePrefsBackend backend(store);
    ASSERT_TRUE(backend.Write({{"k", "one"}}));
    // The first write finds no store to keep, so no backup appears until the second.
    EXPECT_FALSE(fs::exists(backend.backupPath()));
    ASSERT_TRUE(backend.Write({{"k", "two"}}));
    ASSERT_TRUE(backend.Write({{"k", "three"}}));

    PrefsEntries backup;
    ASSERT_TRUE(FilePrefsBackend::Decode(ReadText(backend.backupPath()), backup));
    // After one, two and three the store holds three and the backup two: each write moves the
    // backup on by one step.
    EXPECT_EQ(backup, (PrefsEntries{{"k", "two"}}));
    EXPECT_EQ(Reopen(), (PrefsEntries{{"k", "three"}}));
    // Nothing half-made is left behind.
    EXPECT_EQ(FilesStartingWith(folder, "prefs.json").size(), 2u);
}

TEST_F(FilePrefsTest, AMissingStoreFallsBackToTheBackup) {
    FilePrefsBackend backend(store);
    ASSERT_TRUE(backend.Write({{"k", "old"}}));
    ASSERT_TRUE(backend.Write({{"k", "new"}}));
    fs::remove(store);

    FilePrefsBackend reopened(store);
    EXPECT_EQ(reopened.Read(), (PrefsEntries{{"k", "old"}}));
    // The next write puts a store back and keeps the backup it came from.
    ASSERT_TRUE(reopened.Write({{"k", "newer"}}));
    EXPECT_EQ(Reopen(), (PrefsEntries{{"k", "newer"}}));
    PrefsEntries backup;
    ASSERT_TRUE(FilePrefsBackend::Decode(ReadText(reopened.backupPath()), backup));
    // There was no store to copy when "newer" was written, so "old" is still the backup.
    EXPECT_EQ(backup, (PrefsEntries{{"k", "old"}}));
}

// Every way a store file can be damaged: cut anywhere, a flipped character inside a value (still
// valid JSON), something else entirely.
TEST_F(FilePrefsTest, ADamagedStoreIsMovedAsideAndTheBackupRead) {
    const std::string good = FilePrefsBackend::Encode({{"data", "the newest progress"}});
    std::vector<std::string> damaged = {"", "{", "not json at all", "{\"format\":1}"};
    // The cuts leave a single character, a third, a half, and all but the last three characters.
    for (size_t cut : {size_t{1}, good.size() / 3, good.size() / 2, good.size() - 3}) {
        damaged.push_back(good.substr(0, cut));
    }
    std::string flipped = good;
    // Turns "newest" into "Newest". The JSON still parses, so the checksum is what has to give the
    // damage away.
    flipped[flipped.find("newest")] = 'N';
    damaged.push_back(flipped);
    std::string edited = good;
    // Spoils the name of the format field and leaves the entries, and so their checksum, as they
    // were.
    edited.replace(edited.find("\"format\""), 8, "\"formot\"");
    damaged.push_back(edited);

    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        fs::remove_all(folder);
        fs::create_directories(folder);
        errors.clear();
        WriteText(folder / "prefs.json.bak", FilePrefsBackend::Encode({{"data", "older"}}));
        WriteText(store, text);

        FilePrefsBackend backend(store);
        EXPECT_EQ(backend.Read(), (PrefsEntries{{"data", "older"}}));
        EXPECT_FALSE(errors.empty());
        const auto aside = FilesStartingWith(folder, "prefs.json.unreadable-");
        // Exactly one file is expected because the folder was emptied at the start of the round;
        // its content must be the damaged text, byte for byte.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadText(aside[0]), text);

        // Saving afterwards never touches the file that was set aside.
        ASSERT_TRUE(backend.Write({{"data", "after"}}));
        EXPECT_EQ(ReadText(aside[0]), text);
        EXPECT_EQ(Reopen(), (PrefsEntries{{"data", "after"}}));
    }
}

TEST_F(FilePrefsTest, UnreadableStoreAndBackupAreBothKeptAndNeitherOverwritten) {
    WriteText(store, "torn{");
    WriteText(folder / "prefs.json.bak", "also torn");

    FilePrefsBackend backend(store);
    EXPECT_TRUE(backend.Read().empty());
    ASSERT_TRUE(backend.Write({{"k", "fresh"}}));
    // A second write is needed here: it is the first to find a store that it can copy to the
    // backup's name, where the torn backup used to stand.
    ASSERT_TRUE(backend.Write({{"k", "fresher"}}));

    EXPECT_EQ(ReadText(FilesStartingWith(folder, "prefs.json.unreadable-").at(0)), "torn{");
    EXPECT_EQ(ReadText(FilesStartingWith(folder, "prefs.json.bak.unreadable-").at(0)), "also torn");
    EXPECT_EQ(Reopen(), (PrefsEntries{{"k", "fresher"}}));
}

TEST_F(FilePrefsTest, ADamagedBackupBesideAGoodStoreIsSetAsideBeforeItIsReplaced) {
    FilePrefsBackend first(store);
    ASSERT_TRUE(first.Write({{"k", "one"}}));
    ASSERT_TRUE(first.Write({{"k", "two"}}));
    WriteText(first.backupPath(), "damaged backup");

    FilePrefsBackend backend(store);
    // The good store is enough to answer the read, yet the backup is checked as well. Finding the
    // damage now matters because the next write replaces the backup with "two".
    EXPECT_EQ(backend.Read(), (PrefsEntries{{"k", "two"}}));
    EXPECT_FALSE(errors.empty());
    ASSERT_TRUE(backend.Write({{"k", "three"}}));
    EXPECT_EQ(ReadText(FilesStartingWith(folder, "prefs.json.bak.unreadable-").at(0)),
              "damaged backup");
    PrefsEntries backup;
    ASSERT_TRUE(FilePrefsBackend::Decode(ReadText(backend.backupPath()), backup));
    EXPECT_EQ(backup, (PrefsEntries{{"k", "two"}}));
}

TEST_F(FilePrefsTest, TwoFindingsInARowKeepTwoFiles) {
    WriteText(store, "first damage");
    // The two reads can fall within the same second, so the time in the set-aside name cannot be
    // all that keeps the second file from replacing the first.
    FilePrefsBackend(store).Read();
    WriteText(store, "second damage");
    FilePrefsBackend(store).Read();

    std::vector<std::string> kept;
    for (const auto& file : FilesStartingWith(folder, "prefs.json.unreadable-")) {
        kept.push_back(ReadText(file));
    }
    // A folder is listed in no particular order, so the contents are sorted before they are
    // compared.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first damage", "second damage"}));
}

// Failures that are real for every user, root included: permission bits are not.
TEST_F(FilePrefsTest, AFailedWriteLogsAndLeavesTheFilesAsTheyWere) {
    // A sibling of the test folder, not a child, so that the whole folder can be renamed to it and
    // back.
    const fs::path away = fs::path(folder.string() + ".away");
    struct Case {
        const char* name;
        std::function<void()> breakIt;
        std::function<void()> mendIt;
    };
    // The limit lasts as long as this object, so breaking means creating it and mending means
    // resetting it. It is declared before the cases because their lambdas capture it by reference.
    std::unique_ptr<testing::FileSizeLimit> full;
    const Case cases[] = {
        {"the disk is full", [&] { full = std::make_unique<testing::FileSizeLimit>(16); },
         [&] { full.reset(); }},
        {"the data folder is gone", [&] { fs::rename(folder, away); },
         [&] { fs::rename(away, folder); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        FilePrefsBackend backend(store);
        ASSERT_TRUE(backend.Write({{"k", "one"}}));
        ASSERT_TRUE(backend.Write({{"k", "two"}}));
        const std::string storeBefore = ReadText(store);
        const std::string backupBefore = ReadText(backend.backupPath());

        c.breakIt();
        errors.clear();
        EXPECT_FALSE(backend.Write({{"k", "three"}}));
        // Mends before the first assertion: the files can be read again only once the folder is
        // back, and a failing ASSERT would leave the test with the folder still away.
        c.mendIt();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("not saved"), std::string::npos) << errors[0];
        EXPECT_EQ(ReadText(store), storeBefore);
        EXPECT_EQ(ReadText(backend.backupPath()), backupBefore);
        // A write that fails halfway must also delete the temporary file it had begun, for the
        // store and for the backup.
        EXPECT_EQ(FilesStartingWith(folder, "prefs.json.tmp").size(), 0u);
        EXPECT_EQ(FilesStartingWith(folder, "prefs.json.bak.tmp").size(), 0u);

        // The same backend object is used again, so a failed write must leave nothing in it that
        // blocks the next one.
        EXPECT_TRUE(backend.Write({{"k", "three"}}));
        EXPECT_EQ(Reopen(), (PrefsEntries{{"k", "three"}}));
    }
}

TEST_F(FilePrefsTest, AFolderReplacedByAFileFailsTheWriteAndKeepsTheOldFile) {
    const fs::path inner = folder / "data";
    fs::create_directories(inner);
    FilePrefsBackend backend(inner / "prefs.json");
    ASSERT_TRUE(backend.Write({{"k", "kept"}}));
    fs::rename(inner, folder / "moved");
    WriteText(inner, "a file where the folder was");

    // The store's path now leads through a regular file, so no temporary file can be created
    // beside it. The entries written earlier are still in the folder under its new name.
    EXPECT_FALSE(backend.Write({{"k", "lost"}}));
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(FilePrefsBackend(folder / "moved" / "prefs.json").Read(),
              (PrefsEntries{{"k", "kept"}}));
    EXPECT_EQ(ReadText(inner), "a file where the folder was");
}

// The checksum is the standard CRC-32 of the entries' compact JSON: stores written by earlier
// builds keep loading, and one wrong digit is a damaged store.
TEST(FilePrefsFormatTest, TheChecksumIsTheStandardCrc32OfTheEntries) {
    // The spaces after the colons and commas do not disturb the checksum, as it covers the compact
    // form of the entries and not the stored text.
    const std::string stored =
        R"({"crc32": "779ce3d6", "entries": {"data": "progress"}, "format": "sudsville-prefs",)"
        R"( "version": 1})";
    PrefsEntries entries;
    ASSERT_TRUE(FilePrefsBackend::Decode(stored, entries));
    EXPECT_EQ(entries, (PrefsEntries{{"data", "progress"}}));
    EXPECT_NE(FilePrefsBackend::Encode(entries).find("\"779ce3d6\""), std::string::npos);

    std::string damaged = stored;
    // Changes the last digit from 6 to 7 and leaves the entries intact, so the checksum alone is
    // wrong.
    damaged.replace(damaged.find("779ce3d6"), 8, "779ce3d7");
    EXPECT_FALSE(FilePrefsBackend::Decode(damaged, entries));
}

// Whatever stands under the store's name, reading ends at once, with the backup, and without
// reading a device or more than a store's worth of bytes.
TEST_F(FilePrefsTest, AnythingButARegularFileAsTheStoreIsUnreadableAndNeverBlocks) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> plant;
    };
    // Each case stops at a different point of the read. The folder, the FIFO and /dev/zero can be
    // opened without blocking but are refused by the file type check. /proc/self/mem claims to be
    // a regular file of size 0, so it passes both checks and fails at the first read. The dangling
    // link counts as present, because the existence check does not follow links, and then cannot
    // be opened; taken for missing, it would not be set aside.
    const Case cases[] = {
        {"a folder", [](const fs::path& f) { fs::create_directories(f / "inside"); }},
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
        {"a link to /proc/self/mem",
         [](const fs::path& f) { fs::create_symlink("/proc/self/mem", f); }},
        {"a dangling link", [](const fs::path& f) { fs::create_symlink("nowhere", f); }},
        {"a file too large",
         [](const fs::path& f) {
             // One byte over the limit, which the size check catches before any content is read.
             WriteText(f, std::string(FilePrefsBackend::kMaxFileBytes + 1, ' '));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        WriteText(folder / "prefs.json.bak", FilePrefsBackend::Encode({{"data", "backup"}}));
        c.plant(store);
        errors.clear();

        FilePrefsBackend backend(store);
        EXPECT_EQ(backend.Read(), (PrefsEntries{{"data", "backup"}}));
        EXPECT_FALSE(errors.empty());
        // The search goes by name alone, so a folder, FIFO or link that was moved aside counts
        // like a file.
        EXPECT_EQ(FilesStartingWith(folder, "prefs.json.unreadable-").size(), 1u);
        ASSERT_TRUE(backend.Write({{"data", "after"}}));
        EXPECT_EQ(Reopen(), (PrefsEntries{{"data", "after"}}));
    }
}

TEST_F(FilePrefsTest, AFolderNamedLikeTheBackupBesideAGoodStoreIsSetAside) {
    ASSERT_TRUE(FilePrefsBackend(store).Write({{"k", "good"}}));
    // A file cannot be renamed over a folder, so the next write could not put its backup in place
    // unless this folder were moved away first.
    fs::create_directories(folder / "prefs.json.bak" / "inside");

    FilePrefsBackend backend(store);
    EXPECT_EQ(backend.Read(), (PrefsEntries{{"k", "good"}}));
    EXPECT_EQ(FilesStartingWith(folder, "prefs.json.bak.unreadable-").size(), 1u);
    ASSERT_TRUE(backend.Write({{"k", "next"}}));
    EXPECT_EQ(*backend.ReadBackup(), (PrefsEntries{{"k", "good"}}));
}

// Links planted under the temporary names, old and new, lead to a file that is not ours.
TEST_F(FilePrefsTest, LinksPlantedUnderTemporaryNamesAreNeverFollowed) {
    const fs::path victim = folder / "victim";
    WriteText(victim, "not yours");
    // Includes both the bare temporary names and ones with a suffix, since the clean-up matches
    // either form. It unlinks the link itself and never touches the file behind it.
    for (const char* name : {"prefs.json.tmp", "prefs.json.bak.tmp", "prefs.json.tmp-AAAAAA",
                             "prefs.json.bak.tmp-1-1-1"}) {
        fs::create_symlink(victim, folder / name);
    }
    FilePrefsBackend backend(store);
    backend.Read();  // clears what an earlier write left behind
    ASSERT_TRUE(backend.Write({{"k", "one"}}));
    // No read follows, so these links are still there during the writes, which must choose names
    // of their own.
    for (const char* name : {"prefs.json.tmp", "prefs.json.tmp-BBBBBB"}) {
        fs::create_symlink(victim, folder / name);  // planted while the game runs
    }
    ASSERT_TRUE(backend.Write({{"k", "two"}}));
    ASSERT_TRUE(backend.Write({{"k", "three"}}));
    EXPECT_EQ(ReadText(victim), "not yours");
    EXPECT_EQ(Reopen(), (PrefsEntries{{"k", "three"}}));
    EXPECT_EQ(*backend.ReadBackup(), (PrefsEntries{{"k", "two"}}));
}

TEST_F(FilePrefsTest, AHeldBackupStaysUntilAWriteSucceeds) {
    FilePrefsBackend backend(store);
    ASSERT_TRUE(backend.Write({{"k", "one"}}));
    ASSERT_TRUE(backend.Write({{"k", "two"}}));
    // The store holds two and the backup one. The hold outlasts the failed write and ends with the
    // first that succeeds, so writing three keeps one as the backup; writing four then copies
    // three over it.
    backend.KeepBackupAsIs();
    {
        // The braces end the limit before the next write, which has to succeed.
        testing::FileSizeLimit full(16);
        EXPECT_FALSE(backend.Write({{"k", "three"}}));
    }
    EXPECT_EQ(*backend.ReadBackup(), (PrefsEntries{{"k", "one"}}));
    ASSERT_TRUE(backend.Write({{"k", "three"}}));
    EXPECT_EQ(*backend.ReadBackup(), (PrefsEntries{{"k", "one"}}));
    ASSERT_TRUE(backend.Write({{"k", "four"}}));
    EXPECT_EQ(*backend.ReadBackup(), (PrefsEntries{{"k", "three"}}));
}

}  // namespace
}  // namespace engine
