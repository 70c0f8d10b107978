#pragma once

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace testing_support {

// A data folder this process (and its children) may read but not write. Permission bits do not
// stop root, so a reader run as root (BecomeReader, in a child process) gives up the
// capabilities that pass them by; anyone else is stopped by the bits themselves. The reader stays
// who it was, so it still reaches the game and its assets wherever the checkout lies.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
        namespace fs = std::filesystem;
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(folder_, ignored)) {
            if (!entry.is_symlink()) {
                fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write,
                                fs::perm_options::add, ignored);
            }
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

    // In a child process: from now on the folder cannot be written, by this process nor by a
    // program it runs. False when that fails.
    static bool BecomeReader() {
        if (geteuid() != 0) {
            return true;
        }
        // Overriding the bits, reading past them, and acting as any file's owner.
        const int passing[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        if (syscall(SYS_capget, &header, data) != 0) {
            return false;
        }
        for (int capability : passing) {
            // Out of the bounding set, which a program run as root gets its capabilities from...
            if (prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0) {
                return false;
            }
            // ...and out of this process's own.
            const auto bit = static_cast<__u32>(1u << (capability % 32));
            data[capability / 32].effective &= ~bit;
            data[capability / 32].permitted &= ~bit;
            data[capability / 32].inheritable &= ~bit;
        }
        return syscall(SYS_capset, &header, data) == 0;
    }

private:
    std::filesystem::path folder_;
};

}  // namespace testing_support
