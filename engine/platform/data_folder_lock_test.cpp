#include "engine/platform/data_folder_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/read_only_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(DataFolderLockTest, OneGamePerFolderAndTheLockEndsWithItsHolder) {
    const fs::path folder =
        fs::temp_directory_path() / ("sudsville-lock-" + std::to_string(getpid()));
    const fs::path other = folder / "other";
    fs::create_directories(other);
    std::string error;
    auto first = DataFolderLock::Take(folder, error);
    ASSERT_TRUE(first) << error;

    // Another process on the same folder is refused, and told what to do.
    const pid_t child = fork();
    if (child == 0) {
        std::string childError;
        const bool refused = !DataFolderLock::Take(folder, childError) &&
                             childError.find(folder.string()) != std::string::npos &&
                             childError.find("--data-dir") != std::string::npos;
        const bool otherFolderFree = DataFolderLock::Take(other, childError) != nullptr;
        _exit(refused && otherFolderFree ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    first.reset();
    EXPECT_TRUE(DataFolderLock::Take(folder, error)) << error;
    fs::remove_all(folder);
}

// A folder the game may read but not write: no lock file can be made, yet the lock on the folder
// itself keeps a second game out, and a game on the writable folder keeps this one out too.
TEST(DataFolderLockTest, AReadOnlyFolderIsLockedThroughTheFolderItself) {
    const fs::path folder =
        fs::temp_directory_path() / ("sudsville-lock-ro-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    auto reader = [&](bool expectLock) {
        const pid_t child = fork();
        if (child == 0) {
            if (!testing_support::ReadOnlyFolder::BecomeReader()) {
                _exit(3);
            }
            std::string error;
            auto lock = DataFolderLock::Take(folder, error);
            if (!expectLock) {
                _exit(!lock && error.find("another game") != std::string::npos ? 0 : 1);
            }
            if (!lock || fs::exists(folder / DataFolderLock::kFileName)) {
                _exit(1);
            }
            // A second reader while this one holds it.
            const pid_t second = fork();
            if (second == 0) {
                std::string secondError;
                _exit(DataFolderLock::Take(folder, secondError) ? 1 : 0);
            }
            int status = 0;
            waitpid(second, &status, 0);
            _exit(WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 2);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    {
        testing_support::ReadOnlyFolder readOnly(folder);
        EXPECT_EQ(reader(true), 0);
    }
    std::string error;
    auto writer = DataFolderLock::Take(folder, error);
    ASSERT_TRUE(writer) << error;
    {
        testing_support::ReadOnlyFolder readOnly(folder);
        EXPECT_EQ(reader(false), 0);
    }
    writer.reset();
    fs::remove_all(folder);
}

}  // namespace
}  // namespace engine
