#include <system_error>

#include "engine/platform/platform.h"

// The installed data's place relative to the installed program (from the install folders CMake
// was configured with); the build tree has no installed data.
#ifndef SUDSVILLE_INSTALLED_DATA
#define SUDSVILLE_INSTALLED_DATA ""
#endif

namespace engine {

std::filesystem::path InstalledDataFolder() {
    const std::filesystem::path relative(SUDSVILLE_INSTALLED_DATA);
    const std::filesystem::path program = ProgramFolder();
    if (relative.empty() || program.empty()) {
        return {};
    }
    const std::filesystem::path folder = (program / relative).lexically_normal();
    std::error_code failure;
    return std::filesystem::is_directory(folder, failure) ? folder : std::filesystem::path();
}

}  // namespace engine
