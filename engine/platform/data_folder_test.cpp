/*
 * Runs ResolveDataFolder against real folders on disk, with the environment of the test process as
 * its input. The fixture clears the variables that steer the lookup before a case and puts them
 * back afterwards, so a case sees only what it sets itself. The environment belongs to the whole
 * process, so the cases must not run side by side on threads of one process.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "engine/platform/platform.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Each case sets the variables it names and unsets the others, in a scratch folder of its own.
class DataFolderTest : public ::testing::Test {
protected:
    DataFolderTest()
        : scratch(fs::temp_directory_path() / ("data_folder_test_" + std::to_string(::getpid()))) {
        // The process number in the name keeps test programs running at the same time apart, but
        // cases in one process share the path, and an aborted run may have left files there.
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            // The value is copied because the pointer from getenv may not outlive the unsetenv
            // below; nullopt keeps "was not set" apart from "was set to nothing", and the
            // destructor restores either.
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
    }

public:
    ~DataFolderTest() override {
        for (const auto& [name, value] : saved) {
            if (value) {
                ::setenv(name, value->c_str(), 1);
            } else {
                ::unsetenv(name);
            }
        }
        fs::remove_all(scratch);
    }

protected:
    static void Set(const char* name, const std::string& value) {
        ::setenv(name, value.c_str(), 1);
    }

    static constexpr const char* kNames[] = {"SUDSVILLE_DATA_DIR", "XDG_DATA_HOME", "HOME"};
    fs::path scratch;
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
};

TEST_F(DataFolderTest, TheCommandLineComesFirstThenTheVariableThenThePerUserFolder) {
    Set("HOME", (scratch / "home").string());
    Set("SUDSVILLE_DATA_DIR", (scratch / "env").string());
    std::string error;
    EXPECT_EQ(ResolveDataFolder((scratch / "cli").string(), error), scratch / "cli");
    EXPECT_EQ(ResolveDataFolder("", error), scratch / "env");
    // A variable that is set but empty counts as unset, so the lookup moves on to HOME.
    Set("SUDSVILLE_DATA_DIR", "");
    EXPECT_EQ(ResolveDataFolder("", error), scratch / "home/.local/share/sudsville");
    EXPECT_TRUE(fs::is_directory(scratch / "cli"));
    EXPECT_TRUE(fs::is_directory(scratch / "env"));
    EXPECT_EQ(error, "");
}

TEST_F(DataFolderTest, ThePerUserFolderFollowsAnAbsoluteXdgDataHome) {
    struct Case {
        const char* xdg;  // relative to the scratch folder when it starts with '+'
        const char* expected;
    };
    const Case cases[] = {
        {"+xdg", "xdg/sudsville"},
        {"", "home/.local/share/sudsville"},                // empty: unset
        {"relative/share", "home/.local/share/sudsville"},  // relative: ignored
    };
    Set("HOME", (scratch / "home").string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg);
        // "+xdg" becomes the folder xdg inside the scratch folder; the other values, the empty one
        // included, are passed on as they stand.
        const std::string xdg = c.xdg[0] == '+' ? (scratch / (c.xdg + 1)).string() : c.xdg;
        Set("XDG_DATA_HOME", xdg);
        std::string error;
        const fs::path folder = ResolveDataFolder("", error);
        EXPECT_EQ(folder, scratch / c.expected) << error;
        EXPECT_TRUE(fs::is_directory(folder));
    }
    // The ignored relative value must not have left a folder in the working folder either.
    EXPECT_FALSE(fs::exists("relative"));
}

TEST_F(DataFolderTest, NewPerUserFoldersAreTheOwnersAlone) {
    Set("HOME", (scratch / "home").string());
    std::string error;
    const fs::path folder = ResolveDataFolder("", error);
    ASSERT_FALSE(folder.empty()) << error;
    // The scratch folder existed before the call, so home is the topmost folder the call had to
    // create. The mask leaves out bits beyond the usual nine, such as a set-group bit inherited
    // from a parent.
    for (const fs::path& created : {folder, folder.parent_path(), scratch / "home"}) {
        EXPECT_EQ(fs::status(created).permissions() & fs::perms::all, fs::perms::owner_all)
            << created;
    }
}

TEST_F(DataFolderTest, AFolderThatCannotBeUsedIsAnErrorWithTheReason) {
    std::string error;
    EXPECT_EQ(ResolveDataFolder("", error), fs::path());
    EXPECT_NE(error.find("no per-user folder"), std::string::npos) << error;

    std::ofstream(scratch / "file") << "not a folder";
    error.clear();
    EXPECT_EQ(ResolveDataFolder((scratch / "file").string(), error), fs::path());
    EXPECT_NE(error.find("cannot use"), std::string::npos) << error;
    // With a plain file as HOME, the folders below it cannot be created.
    Set("HOME", (scratch / "file").string());
    error.clear();
    EXPECT_EQ(ResolveDataFolder("", error), fs::path());
    EXPECT_NE(error.find("cannot use"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
