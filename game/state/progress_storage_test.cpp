// The player's progress on a real file: while the process that writes it is killed at random
// moments, as a crash, a flat battery or the system's task killer would; and when the disk
// refuses a write.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>

#include "engine/engine.h"
#include "engine/platform/data_folder_lock.h"
#include "engine/prefs/file_prefs_backend.h"
#include "engine/prefs/preferences.h"
#include "game/state/game_data.h"
#include "tests/support/file_size_limit.h"

namespace game {
namespace {

namespace fs = std::filesystem;

engine::EngineOptions Options(const fs::path& folder) {
    engine::EngineOptions options;
    options.logToStderr = false;
    options.dataDir = folder;
    return options;
}

// Each record says which step wrote it; its size changes from step to step, so a torn file
// cannot pass for a whole one.
std::string BuildingNameOfStep(int money) {
    return std::string(static_cast<size_t>(money % 37), 'x');
}

struct Progress {
    std::atomic<int> completed;  // money of the last record whose save returned
    std::atomic<int> childTrouble;
};

[[noreturn]] void SaveForever(const fs::path& folder, Progress& progress) {
    alarm(30);  // never outlive a broken parent
    engine::Engine engine(Options(folder));
    const auto data = GameData::LoadGameData();
    if (data->money() != progress.completed.load()) {
        progress.childTrouble.store(data->money());
        _exit(1);
    }
    for (;;) {
        data->currentBuildingName = BuildingNameOfStep(data->money() + 1);
        data->ChangeMoney(1);
        progress.completed.store(data->money());
    }
}

struct Opened {
    bool whole = false;
    int money = 0;
};

// Opens the store as the next start would and checks the record it finds.
Opened OpenAsTheNextStart(const fs::path& folder) {
    engine::Engine engine(Options(folder));
    int errors = 0;
    engine.log.Subscribe(
        [&](const engine::LogEntry& e) { errors += e.type == engine::LogType::Error; });
    Opened opened;
    if (!engine::PlayerPrefs::HasKey(GameProgressSaver::kKey)) {
        opened.whole = errors == 0;  // nothing stored yet: the fresh record of 200
        opened.money = 200;
        return opened;
    }
    const std::optional<GameDataSaveItem> item = GameProgressSaver::Load();
    opened.whole =
        item && errors == 0 && item->currentBuildingName == BuildingNameOfStep(item->money);
    opened.money = item ? item->money : -1;
    return opened;
}

int BackupMoney(const fs::path& folder) {
    engine::Engine engine(Options({}));
    engine.SetService(
        std::make_shared<engine::Preferences>(std::make_shared<engine::FilePrefsBackend>(
            folder / (std::string(engine::Preferences::kFileName) + ".bak"))));
    const auto item = GameProgressSaver::Load();
    return item ? item->money : -1;
}

TEST(ProgressStorageTest, AKilledSaveLeavesTheRecordBeforeOrTheOneBeingWritten) {
    const fs::path folder =
        fs::temp_directory_path() / ("sudsville-crash-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    auto* progress = static_cast<Progress*>(
        mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(progress, MAP_FAILED);
    new (progress) Progress{{200}, {0}};

    constexpr int kKills = 150;
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> pause(0, 15000);  // microseconds
    int caughtWriting = 0;
    int caughtMidWrite = 0;
    int stored = 200;
    const auto began = std::chrono::steady_clock::now();
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE(kill);
        progress->completed.store(stored);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SaveForever(folder, *progress);
        }
        usleep(static_cast<useconds_t>(pause(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "the child stopped by itself: " << progress->childTrouble.load();

        const int completed = progress->completed.load();
        for (const auto& entry : fs::directory_iterator(folder)) {
            caughtMidWrite += entry.path().filename().string().starts_with("prefs.json.tmp-");
        }
        const Opened opened = OpenAsTheNextStart(folder);
        ASSERT_TRUE(opened.whole);
        ASSERT_TRUE(opened.money == completed || opened.money == completed + 1)
            << "found " << opened.money << " after " << completed;
        caughtWriting += opened.money == completed + 1 ? 1 : 0;
        if (fs::exists(folder / "prefs.json.bak")) {
            const int backup = BackupMoney(folder);
            ASSERT_TRUE(backup == opened.money || backup == opened.money - 1)
                << "backup " << backup << " beside " << opened.money;
        }
        stored = opened.money;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::cout << kKills << " kills in " << seconds << " s, " << stored - 200 << " saves, "
              << caughtMidWrite << " killed with a temporary file left, " << caughtWriting
              << " after the rename and before the report\n";

    for (const auto& entry : fs::directory_iterator(folder)) {
        EXPECT_EQ(entry.path().filename().string().find("unreadable"), std::string::npos)
            << entry.path();
    }
    munmap(progress, sizeof(Progress));
    fs::remove_all(folder);
}

// Permission bits do not stop root, so the refusal is made real another way: no file may grow
// (a full disk), or the data folder is gone.
TEST(ProgressStorageTest, ARefusedWriteKeepsTheStoredRecordAndTheGameGoesOn) {
    const fs::path folder =
        fs::temp_directory_path() / ("sudsville-refused-" + std::to_string(::getpid()));
    const fs::path away = fs::path(folder.string() + ".away");
    std::unique_ptr<engine::testing::FileSizeLimit> full;
    struct Case {
        const char* name;
        std::function<void()> refuse;
        std::function<void()> mend;
    };
    const Case cases[] = {
        {"disk full", [&] { full = std::make_unique<engine::testing::FileSizeLimit>(64); },
         [&] { full.reset(); }},
        {"folder gone", [&] { fs::rename(folder, away); }, [&] { fs::rename(away, folder); }},
    };
    for (const Case& c : cases) {
        for (const bool changeAgain : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (changeAgain ? ", then a change" : ", then exit"));
            fs::remove_all(folder);
            fs::create_directories(folder);
            {
                engine::Engine engine(Options(folder));
                GameData::LoadGameData()->SetMoney(1000);
            }
            {
                engine::Engine engine(Options(folder));
                int errors = 0;
                engine.log.Subscribe(
                    [&](const engine::LogEntry& e) { errors += e.type == engine::LogType::Error; });
                const auto data = GameData::LoadGameData();
                c.refuse();
                data->ChangeMoney(-300);
                c.mend();
                EXPECT_EQ(data->money(), 700);  // the game goes on with the change
                EXPECT_EQ(errors, 1);
                EXPECT_FALSE(GameProgressSaver::ProgressOnDisk());
                if (changeAgain) {
                    data->ChangeMoney(1);
                    EXPECT_TRUE(GameProgressSaver::ProgressOnDisk());
                }
            }
            // The change kept in memory reaches the disk with the next change, or at exit.
            EXPECT_EQ(OpenAsTheNextStart(folder).money, changeAgain ? 701 : 700);
        }
    }
    fs::remove_all(folder);
}

// Two games started on one folder: the second is refused while the first runs, and every save
// of the first lands.
TEST(ProgressStorageTest, TwoGamesOnOneFolderCannotTearTheStore) {
    const fs::path folder =
        fs::temp_directory_path() / ("sudsville-two-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    int ready[2];
    int release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t first = fork();
    if (first == 0) {
        alarm(30);
        std::string error;
        const auto lock = engine::DataFolderLock::Take(folder, error);
        if (!lock) {
            _exit(1);
        }
        char byte = 1;
        (void)!write(ready[1], &byte, 1);
        engine::Engine engine(Options(folder));
        const auto data = GameData::LoadGameData();
        for (int i = 0; i < 300; ++i) {
            data->ChangeMoney(1);
            if (i == 150) {
                (void)!read(release[0], &byte, 1);  // the second game tries meanwhile
            }
        }
        _exit(data->money() == 500 ? 0 : 1);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    std::string error;
    EXPECT_EQ(engine::DataFolderLock::Take(folder, error), nullptr);
    EXPECT_NE(error.find("--data-dir"), std::string::npos) << error;
    ASSERT_EQ(write(release[1], &byte, 1), 1);
    int status = 0;
    waitpid(first, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int fd : {ready[0], ready[1], release[0], release[1]}) {
        close(fd);
    }
    const Opened opened = OpenAsTheNextStart(folder);
    EXPECT_EQ(opened.money, 500);
    fs::remove_all(folder);
}

// The store file is whole but the record in it cannot be read, while the backup's can: the game
// goes on from the backup's record, and the store never takes the backup's place.
TEST(ProgressStorageTest, AnUnreadableRecordInAWholeStoreNeverDestroysAGoodBackup) {
    const fs::path folder =
        fs::temp_directory_path() / ("sudsville-backup-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path store = folder / engine::Preferences::kFileName;
    {
        engine::Engine engine(Options(folder));
        const auto data = GameData::LoadGameData();
        data->SetMoney(500);
        data->SetMoney(600);  // the backup now holds 500
    }
    engine::PrefsEntries entries;
    {
        std::ifstream in(store, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        ASSERT_TRUE(engine::FilePrefsBackend::Decode(text, entries));
    }
    entries[GameProgressSaver::kKey] = "AAAA" + entries[GameProgressSaver::kKey].substr(4);
    std::ofstream(store, std::ios::binary | std::ios::trunc)
        << engine::FilePrefsBackend::Encode(entries);

    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "the start that finds it" : "the start after");
        engine::Engine engine(Options(folder));
        std::vector<std::string> errors;
        engine.log.Subscribe([&](const engine::LogEntry& e) {
            if (e.type == engine::LogType::Error) {
                errors.push_back(e.message);
            }
        });
        const auto data = GameData::LoadGameData();
        EXPECT_EQ(data->money(), 500);
        if (start == 0) {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find("using the record of the backup"), std::string::npos);
        } else {
            EXPECT_TRUE(errors.empty());
        }
    }
    EXPECT_EQ(BackupMoney(folder), 500);
    {
        engine::Engine engine(Options(folder));
        GameData::LoadGameData()->ChangeMoney(1);
    }
    EXPECT_EQ(OpenAsTheNextStart(folder).money, 501);
    EXPECT_EQ(BackupMoney(folder), 500);
    fs::remove_all(folder);
}

}  // namespace
}  // namespace game
