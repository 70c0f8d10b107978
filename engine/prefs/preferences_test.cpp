/*
 * Checks Preferences on a memory back end whose stored map and failWrites switch the tests reach
 * directly, then the engine service with and without a real folder. A second Preferences on the
 * same back end plays a restart. Each test runs an engine, whose log is where refused entries and
 * failed saves are counted.
 */
#include "engine/prefs/preferences.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/engine.h"
#include "engine/prefs/file_prefs_backend.h"
#include "engine/prefs/memory_prefs_backend.h"

namespace engine {
namespace {

// Without an argument the data folder is empty, which makes the Preferences service keep
// everything in memory.
EngineOptions Quiet(std::filesystem::path dataDir = {}) {
    EngineOptions options;
    options.logToStderr = false;
    options.dataDir = std::move(dataDir);
    return options;
}

TEST(PreferencesTest, EntriesReachStorageOnlyOnSave) {
    Engine engine(Quiet());
    auto backend = std::make_shared<MemoryPrefsBackend>();
    Preferences prefs(backend);
    EXPECT_FALSE(prefs.HasKey("data"));
    EXPECT_EQ(prefs.GetString("data", "none"), "none");

    // An empty value is still an entry: the fallback is for absent keys only.
    prefs.SetString("data", "");
    EXPECT_TRUE(prefs.HasKey("data"));
    EXPECT_TRUE(backend->stored.empty());
    ASSERT_TRUE(prefs.Save());

    // A restart reads what the last save stored, an empty value included.
    Preferences restarted(backend);
    EXPECT_TRUE(restarted.HasKey("data"));
    EXPECT_EQ(restarted.GetString("data", "none"), "");
}

TEST(PreferencesTest, AFailedSaveKeepsTheEntriesForTheNextSave) {
    Engine engine(Quiet());
    int errors = 0;
    engine.log.Subscribe([&](const LogEntry& e) { errors += e.type == LogType::Error; });
    auto backend = std::make_shared<MemoryPrefsBackend>();
    Preferences prefs(backend);
    prefs.SetString("k", "v");
    backend->failWrites = true;
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(prefs.GetString("k"), "v");

    backend->failWrites = false;
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(backend->stored, (PrefsEntries{{"k", "v"}}));
}

TEST(PreferencesTest, TextThatIsNotUtf8IsRefusedAndTheOldValueKept) {
    Engine engine(Quiet());
    int errors = 0;
    engine.log.Subscribe([&](const LogEntry& e) { errors += e.type == LogType::Error; });
    Preferences prefs(std::make_shared<MemoryPrefsBackend>());
    prefs.SetString("k", "good");
    // Bytes ff and fe never occur in UTF-8, and c3 in the key below starts a two-byte character
    // that never ends. One error each makes two.
    prefs.SetString("k", "bad \xff\xfe");
    prefs.SetString("bad \xc3", "v");
    EXPECT_EQ(errors, 2);
    EXPECT_EQ(prefs.entries(), (PrefsEntries{{"k", "good"}}));
    EXPECT_TRUE(prefs.Save());
}

TEST(PreferencesTest, TheServiceUsesTheDataFolderOrMemoryWithoutOne) {
    {
        Engine engine(Quiet());
        PlayerPrefs::SetString("k", "v");
        EXPECT_TRUE(PlayerPrefs::Save());
        EXPECT_NE(dynamic_cast<MemoryPrefsBackend*>(&engine.Service<Preferences>().backend()),
                  nullptr);
    }
    // The process id keeps simultaneous test runs out of each other's folder; remove_all clears
    // what an earlier run with the same id left.
    const auto folder = std::filesystem::temp_directory_path() /
                        ("sudsville-prefs-service-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        Engine engine(Quiet(folder));
        PlayerPrefs::SetString("k", "v");
        EXPECT_TRUE(PlayerPrefs::Save());
    }
    {
        // The engine that wrote the value is gone by now, so it can only come from the file.
        Engine engine(Quiet(folder));
        EXPECT_EQ(PlayerPrefs::GetString("k"), "v");
        PrefsEntries onDisk = FilePrefsBackend(folder / Preferences::kFileName).Read();
        EXPECT_EQ(onDisk, (PrefsEntries{{"k", "v"}}));
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace engine
