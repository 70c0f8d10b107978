#include <cstdlib>
#include <system_error>

#include "engine/platform/platform.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The per-user folder of the freedesktop systems: $XDG_DATA_HOME/sudsville, else
// $HOME/.local/share/sudsville. A relative XDG_DATA_HOME is ignored, as the XDG rules ask: it would
// move the saved game with the working folder.
fs::path PerUserFolder(std::string& error) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return fs::path(xdg) / "sudsville";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return fs::path(home) / ".local" / "share" / "sudsville";
    }
    error = "the system gives no per-user folder: neither XDG_DATA_HOME nor HOME is set";
    return {};
}

// Creates the missing folders of `folder` readable by their owner only, since they hold the
// player's progress and logs.
void CreatePrivately(const fs::path& folder, std::error_code& failure) {
    fs::path partial;
    for (const fs::path& part : folder) {
        partial /= part;
        if (fs::create_directory(partial, failure)) {
            fs::permissions(partial, fs::perms::owner_all, failure);
        }
        if (failure) {
            return;
        }
    }
}

}  // namespace

// The folder of the running program, from the system's link to it; empty where there is none.
fs::path ProgramFolder() {
    std::error_code failure;
    const fs::path program = fs::read_symlink("/proc/self/exe", failure);
    return failure ? fs::path() : program.parent_path();
}

fs::path ResolveDataFolder(const std::string& commandLine, std::string& error) {
    fs::path folder;
    std::error_code failure;
    if (!commandLine.empty()) {
        folder = commandLine;
        fs::create_directories(folder, failure);
    } else if (const char* fromEnvironment = std::getenv("SUDSVILLE_DATA_DIR");
               fromEnvironment && *fromEnvironment) {
        folder = fromEnvironment;
        fs::create_directories(folder, failure);
    } else {
        folder = PerUserFolder(error);
        if (folder.empty()) {
            return {};
        }
        CreatePrivately(folder, failure);
    }
    if (failure || !fs::is_directory(folder)) {
        error = "cannot use " + folder.string() + " as the data folder: " +
                (failure ? failure.message() : std::string("not a folder"));
        return {};
    }
    return folder;
}

}  // namespace engine
