#include "engine/platform/data_folder_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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

}  // namespace
}  // namespace engine
