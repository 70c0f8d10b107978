#include <SDL.h>

#include <cstdlib>

#include "engine/platform/platform.h"

namespace engine {

std::filesystem::path ProgramFolder() {
    std::filesystem::path folder;
    if (char* base = SDL_GetBasePath()) {
        folder = base;
        SDL_free(base);
    }
    return folder;
}

std::filesystem::path ResolveDataFolder(const std::string& commandLine, std::string& error) {
    std::filesystem::path folder;
    if (!commandLine.empty()) {
        folder = commandLine;
    } else if (const char* fromEnvironment = std::getenv("SUDSVILLE_DATA_DIR");
               fromEnvironment && *fromEnvironment) {
        folder = fromEnvironment;
    } else if (char* perUser = SDL_GetPrefPath("", "sudsville")) {
        folder = perUser;
        SDL_free(perUser);
    } else {
        error = std::string("the system gives no per-user folder: ") + SDL_GetError();
        return {};
    }
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    if (failure || !std::filesystem::is_directory(folder)) {
        error = "cannot use " + folder.string() + " as the data folder: " +
                (failure ? failure.message() : std::string("not a folder"));
        return {};
    }
    return folder;
}

}  // namespace engine
