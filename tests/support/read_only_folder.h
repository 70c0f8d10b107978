#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace testing_support {

// A data folder this process (and its children) may read but not write. Permission bits do not
// stop root, so a test run as root hands the folder to `nobody` and has the reader become that
// user (BecomeReader, in a child process); anyone else is stopped by the bits themselves.
class ReadOnlyFolder {
public:
    static constexpr uid_t kNobody = 65534;

    explicit ReadOnlyFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
        namespace fs = std::filesystem;
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(folder_, ignored)) {
            if (geteuid() == 0) {
                (void)lchown(entry.path().c_str(), kNobody, kNobody);
            }
            if (!entry.is_symlink()) {
                fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write,
                                fs::perm_options::add, ignored);
            }
        }
        if (geteuid() == 0) {
            (void)chown(folder_.c_str(), kNobody, kNobody);
        }
        fs::permissions(folder_,
                        fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec,
                        ignored);
    }
    ~ReadOnlyFolder() {
        std::error_code ignored;
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // In a child process: from now on the folder cannot be written. False when that fails.
    static bool BecomeReader() {
        if (geteuid() != 0) {
            return true;
        }
        return setgid(kNobody) == 0 && setuid(kNobody) == 0;
    }

private:
    std::filesystem::path folder_;
};

}  // namespace testing_support
