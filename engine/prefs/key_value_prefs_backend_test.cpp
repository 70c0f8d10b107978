/*
 * Tests preferences kept as key-value items, using an in-memory storage that can run out of room,
 * refuse chosen keys or be switched off. The fixture shares one such storage among all the
 * backends a test opens, so opening another one plays a restart of the game. Tests write through a
 * backend, change or damage the items behind its back, then check what a new backend reads and
 * which items remain. Logged errors are collected, since several failures must be reported as well
 * as survived.
 */
#include "engine/prefs/key_value_prefs_backend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/prefs/file_prefs_backend.h"
#include "engine/prefs/preferences.h"

namespace engine {
namespace {

// localStorage's behaviour in memory: every Set whole or not at all, a quota on the characters
// of all items together, and storage that can be switched off (a browser's privacy settings).
class FakeStorage : public KeyValueStorage {
public:
    std::optional<std::string> Get(const std::string& key, std::string& problem) override {
        if (off) {
            problem = "storage is switched off";
            return std::nullopt;
        }
        auto it = items.find(key);
        // A missing key leaves problem alone, which is how a caller tells it from storage that is
        // switched off.
        return it == items.end() ? std::nullopt : std::optional(it->second);
    }
    bool Set(const std::string& key, const std::string& value, std::string& problem) override {
        // Keys and values both count, and an item about to be replaced is left out of the sum:
        // with one item of 52 characters stored, setting its key again is charged only for the new
        // key and value.
        size_t used = key.size() + value.size();
        for (const auto& [k, v] : items) {
            used += k == key ? 0 : k.size() + v.size();
        }
        // All refusals come before the assignment, so a refused key keeps its old value.
        if (off || used > quota || refused(key)) {
            problem = off ? "storage is switched off" : "the storage quota is used up";
            return false;
        }
        items[key] = value;
        return true;
    }
    void Remove(const std::string& key) override {
        if (!off) {
            items.erase(key);
        }
    }
    std::vector<std::string> KeysStartingWith(const std::string& prefix) override {
        std::vector<std::string> keys;
        for (const auto& [key, value] : items) {
            if (key.starts_with(prefix)) {
                keys.push_back(key);
            }
        }
        return keys;
    }

    // The items under keys starting with `prefix`, in key order.
    std::vector<std::string> ValuesStartingWith(const std::string& prefix) {
        std::vector<std::string> values;
        for (const std::string& key : KeysStartingWith(prefix)) {
            values.push_back(items[key]);
        }
        return values;
    }

    // Tests also edit this map directly, which bypasses the quota, the switch and refused.
    std::map<std::string, std::string> items;
    size_t quota = 5 << 20;
    bool off = false;
    // Lets a test refuse single keys while there is room; a true result makes Set fail with the
    // quota message.
    std::function<bool(const std::string&)> refused = [](const std::string&) { return false; };
};

constexpr const char* kStore = "sudsville/prefs.json";

class KeyValuePrefsTest : public ::testing::Test {
protected:
    KeyValuePrefsTest() : engine_(Quiet()) {
        engine_.log.Subscribe([this](const LogEntry& entry) {
            if (entry.type == LogType::Error) {
                errors.push_back(entry.message);
            }
        });
    }

    static EngineOptions Quiet() {
        EngineOptions options;
        options.logToStderr = false;
        return options;
    }

    // Each call makes a new backend object over the same storage, which is all that a restart
    // keeps.
    KeyValuePrefsBackend Open() { return KeyValuePrefsBackend(storage, kStore); }
    PrefsEntries Reopen() { return Open().Read(); }
    PrefsEntries Stored(const std::string& key) {
        PrefsEntries entries;
        // Decodes the item itself rather than going through a backend, whose Read may move or
        // remove items. A missing key makes at() throw, which fails the test.
        EXPECT_TRUE(FilePrefsBackend::Decode(storage->items.at(key), entries)) << key;
        return entries;
    }

    Engine engine_;
    std::shared_ptr<FakeStorage> storage = std::make_shared<FakeStorage>();
    std::vector<std::string> errors;
};

TEST_F(KeyValuePrefsTest, EachWriteIsThereForTheNextStartWithTheStoreBeforeItAsBackup) {
    EXPECT_TRUE(Reopen().empty());
    // Covers an empty value, characters that JSON must escape, a control byte and multi-byte
    // UTF-8. The last literal is split because the e after \x9f would otherwise be read as one
    // more hex digit.
    const PrefsEntries entries = {{"data", "AAECAwQ="},
                                  {"empty", ""},
                                  {"quotes \"and\" \\slashes\\", "line\nbreak\ttab\x01"},
                                  {"unicode",
                                   "Gr\xc3\xbc\xc3\x9f"
                                   "e \xe2\x82\xac"}};
    KeyValuePrefsBackend backend = Open();
    ASSERT_TRUE(backend.Write({{"data", "first"}}));
    // The first write finds no store to copy, so there is no backup yet.
    EXPECT_FALSE(storage->items.contains(backend.backupKey()));
    ASSERT_TRUE(backend.Write(entries));

    EXPECT_EQ(Reopen(), entries);
    EXPECT_EQ(Stored(backend.backupKey()), (PrefsEntries{{"data", "first"}}));
    // The store, its backup, and nothing half-made beside them.
    EXPECT_EQ(storage->KeysStartingWith(kStore).size(), 2u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(KeyValuePrefsTest, ADamagedStoreIsKeptAsideAndTheBackupRead) {
    const std::string good = FilePrefsBackend::Encode({{"data", "the newest progress"}});
    std::string flipped = good;
    // Changing one letter leaves the JSON well formed, so this case is caught only if the content
    // is checked as well as the syntax.
    flipped[flipped.find("newest")] = 'N';
    const std::string damaged[] = {"",
                                   "{",
                                   "not json at all",
                                   good.substr(0, good.size() / 2),
                                   flipped,
                                   std::string(FilePrefsBackend::kMaxFileBytes + 1, ' ')};
    storage->quota = 3 * FilePrefsBackend::kMaxFileBytes;  // room to keep the largest aside
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text.substr(0, 40));
        // Replacing the whole map also drops what the previous round kept aside, so exactly one
        // such item is expected below.
        storage->items = {
            {std::string(kStore) + ".bak", FilePrefsBackend::Encode({{"data", "older"}})},
            {kStore, text}};
        errors.clear();

        KeyValuePrefsBackend backend = Open();
        EXPECT_EQ(backend.Read(), (PrefsEntries{{"data", "older"}}));
        EXPECT_FALSE(errors.empty());
        const std::string aside = std::string(kStore) + ".unreadable-";
        EXPECT_EQ(storage->ValuesStartingWith(aside), std::vector<std::string>{text});

        // Saving afterwards never touches what was kept aside.
        ASSERT_TRUE(backend.Write({{"data", "after"}}));
        EXPECT_EQ(storage->ValuesStartingWith(aside), std::vector<std::string>{text});
        EXPECT_EQ(Reopen(), (PrefsEntries{{"data", "after"}}));
        // The damaged text never became the backup: the older entries are still there after the
        // save.
        EXPECT_EQ(Stored(backend.backupKey()), (PrefsEntries{{"data", "older"}}));
    }
}

TEST_F(KeyValuePrefsTest, ADamagedBackupBesideAGoodStoreIsKeptAsideBeforeItIsReplaced) {
    ASSERT_TRUE(Open().Write({{"k", "one"}}));
    storage->items[std::string(kStore) + ".bak"] = "damaged backup";

    KeyValuePrefsBackend backend = Open();
    EXPECT_EQ(backend.Read(), (PrefsEntries{{"k", "one"}}));
    ASSERT_TRUE(backend.Write({{"k", "two"}}));
    EXPECT_EQ(storage->ValuesStartingWith(std::string(kStore) + ".bak.unreadable-"),
              std::vector<std::string>{"damaged backup"});
    EXPECT_EQ(Stored(backend.backupKey()), (PrefsEntries{{"k", "one"}}));
}

// A full storage refuses whichever item comes first: the temporary one, or the store itself
// when the new record is the one that no longer fits.
TEST_F(KeyValuePrefsTest, ARefusedWriteLogsAndLeavesStoreAndBackupAsTheyWere) {
    const std::string temporary = std::string(kStore) + ".tmp";
    // The first refusal stops the write at Stage. The second lets the temporary item through and
    // stops the Rename onto the store, when the new text is already in storage.
    const std::function<bool(const std::string&)> refusals[] = {
        [&](const std::string& key) { return key == temporary; },
        [&](const std::string& key) { return key == kStore; },
    };
    for (const auto& refuse : refusals) {
        storage->items.clear();
        storage->refused = [](const std::string&) { return false; };
        KeyValuePrefsBackend backend = Open();
        ASSERT_TRUE(backend.Write({{"k", "one"}}));
        ASSERT_TRUE(backend.Write({{"k", "two"}}));

        storage->refused = refuse;
        errors.clear();
        EXPECT_FALSE(backend.Write({{"k", "three"}}));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("not saved"), std::string::npos) << errors[0];
        EXPECT_EQ(Reopen(), (PrefsEntries{{"k", "two"}}));
        EXPECT_FALSE(storage->items.contains(temporary));

        storage->refused = [](const std::string&) { return false; };
        EXPECT_TRUE(backend.Write({{"k", "three"}}));
        EXPECT_EQ(Reopen(), (PrefsEntries{{"k", "three"}}));
    }
}

TEST_F(KeyValuePrefsTest, AStoreThatCannotBeKeptAsideIsNeverOverwritten) {
    storage->items[kStore] = "damaged, and the storage is full";
    // The item is 32 characters and its key 20, so the quota of 52 is exactly full. Keeping the
    // item aside needs a second copy before the first goes, which cannot fit.
    storage->quota = storage->items[kStore].size() + std::string(kStore).size();
    KeyValuePrefsBackend backend = Open();
    EXPECT_TRUE(backend.Read().empty());
    // With room again, the write below can fail only because the backend remembers the store it
    // could not keep aside.
    storage->quota = 5 << 20;
    EXPECT_FALSE(backend.Write({{"k", "fresh"}}));
    EXPECT_EQ(storage->items[kStore], "damaged, and the storage is full");
}

TEST_F(KeyValuePrefsTest, StorageSwitchedOffReadsNothingAndOverwritesNothing) {
    ASSERT_TRUE(Open().Write({{"k", "kept"}}));
    storage->off = true;
    // The read has to fail on this very backend: the refused write below depends on it, while the
    // Reopen at the end starts afresh.
    KeyValuePrefsBackend backend = Open();
    EXPECT_TRUE(backend.Read().empty());
    EXPECT_FALSE(errors.empty());
    storage->off = false;
    // What could not be read when the game started is not written over by this run.
    EXPECT_FALSE(backend.Write({{"k", "new"}}));
    EXPECT_EQ(Reopen(), (PrefsEntries{{"k", "kept"}}));
}

TEST_F(KeyValuePrefsTest, AWriteCutShortLeavesTheOldStoreAndItsTemporaryGoesAtTheNextStart) {
    ASSERT_TRUE(Open().Write({{"k", "old"}}));
    // The leftover is complete and decodable, yet it must not be taken for the store: only the
    // rename makes a write count.
    storage->items[std::string(kStore) + ".tmp"] = FilePrefsBackend::Encode({{"k", "unfinished"}});
    EXPECT_EQ(Reopen(), (PrefsEntries{{"k", "old"}}));
    EXPECT_FALSE(storage->items.contains(std::string(kStore) + ".tmp"));
}

TEST_F(KeyValuePrefsTest, AHeldBackupStaysUntilAWriteSucceeds) {
    KeyValuePrefsBackend backend = Open();
    ASSERT_TRUE(backend.Write({{"k", "good"}}));
    ASSERT_TRUE(backend.Write({{"k", "unusable"}}));
    // The store now holds "unusable" and the backup "good". The hold keeps the next write from
    // copying "unusable" over "good"; that write ends the hold, so the one after it makes "mended"
    // the backup.
    backend.KeepBackupAsIs();
    EXPECT_EQ(backend.ReadBackup(), (PrefsEntries{{"k", "good"}}));
    ASSERT_TRUE(backend.Write({{"k", "mended"}}));
    EXPECT_EQ(Stored(backend.backupKey()), (PrefsEntries{{"k", "good"}}));
    ASSERT_TRUE(backend.Write({{"k", "later"}}));
    EXPECT_EQ(Stored(backend.backupKey()), (PrefsEntries{{"k", "mended"}}));
}

TEST_F(KeyValuePrefsTest, ThePreferencesStoreOnItSurvivesARestart) {
    {
        Preferences prefs(std::make_shared<KeyValuePrefsBackend>(storage, kStore));
        prefs.SetString("data", "progress");
        ASSERT_TRUE(prefs.Save());
    }
    Preferences restarted(std::make_shared<KeyValuePrefsBackend>(storage, kStore));
    EXPECT_EQ(restarted.GetString("data"), "progress");
}

}  // namespace
}  // namespace engine
