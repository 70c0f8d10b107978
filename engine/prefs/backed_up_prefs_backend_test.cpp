#include "engine/prefs/backed_up_prefs_backend.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <string>

#include "engine/engine.h"

namespace engine {
namespace {

// Blobs in memory that stop changing after a given number of changes, the way a power cut stops
// a write between two of its steps.
class CutShortStorage : public PrefsStorage {
public:
    void RemoveLeftovers(const std::string& name) override { blobs.erase(name + ".tmp"); }
    Found Read(const std::string& name, size_t, std::string& text, std::string&) override {
        const auto it = blobs.find(name);
        if (it == blobs.end()) {
            return Found::Missing;
        }
        text = it->second;
        return Found::Good;
    }
    bool Exists(const std::string& name) override { return blobs.contains(name); }
    bool Stage(const std::string& name, const std::string& text, std::string& made,
               std::string& problem) override {
        made = name + ".tmp";
        return Change(problem) && (blobs[made] = text, true);
    }
    bool Rename(const std::string& from, const std::string& to, std::string& problem) override {
        if (!Change(problem)) {
            return false;
        }
        blobs[to] = blobs.at(from);
        blobs.erase(from);
        return true;
    }
    bool Copy(const std::string& from, const std::string& to, size_t,
              std::string& problem) override {
        return Change(problem) && (blobs[to] = blobs.at(from), true);
    }
    void Remove(const std::string& name) override {
        if (std::string ignored; Change(ignored)) {
            blobs.erase(name);
        }
    }

    std::map<std::string, std::string> blobs;
    int changesLeft = INT_MAX;

private:
    bool Change(std::string& problem) {
        if (changesLeft == 0) {
            problem = "the power is cut";
            return false;
        }
        --changesLeft;
        return true;
    }
};

EngineOptions QuietBackedUpEngine() {
    EngineOptions options;
    options.logToStderr = false;
    return options;
}

// Whichever step of a write the cut falls before, the next start reads the old store or the new
// one, and the backup is the store or the one before it.
TEST(BackedUpPrefsTest, AWriteCutShortAtAnyStepLeavesTheOldStoreOrTheNewOne) {
    Engine engine(QuietBackedUpEngine());
    struct Case {
        int changes;  // the steps that land before the cut
        bool saved;
        const char* store;
        const char* backup;
    };
    const Case cases[] = {
        {0, false, "one", "zero"},  // the new text is not staged
        {1, false, "one", "zero"},  // staged; the backup copy is cut
        {2, false, "one", "one"},   // backed up; the rename over the store is cut
        {3, true, "two", "one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.changes);
        auto storage = std::make_shared<CutShortStorage>();
        BackedUpPrefsBackend backend(storage, "prefs");
        ASSERT_TRUE(backend.Write({{"k", "zero"}}));
        ASSERT_TRUE(backend.Write({{"k", "one"}}));

        storage->changesLeft = c.changes;
        EXPECT_EQ(backend.Write({{"k", "two"}}), c.saved);
        storage->changesLeft = INT_MAX;

        BackedUpPrefsBackend restarted(storage, "prefs");
        EXPECT_EQ(restarted.Read(), (PrefsEntries{{"k", c.store}}));
        EXPECT_EQ(restarted.ReadBackup(), (PrefsEntries{{"k", c.backup}}));
        EXPECT_FALSE(storage->blobs.contains("prefs.tmp"));
    }
}

}  // namespace
}  // namespace engine
