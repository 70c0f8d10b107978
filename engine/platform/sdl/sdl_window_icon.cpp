/*
 * Picks a PNG file, decodes it and hands the pixels to SDL as the window's icon. The installed
 * data folder wins over the build's path, and a failure to read or wrap the picture is logged and
 * leaves the window as it was.
 */
#include "engine/platform/sdl/sdl_window_icon.h"

#include <SDL.h>

#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/render/renderer.h"

// The icon the build renders from the game's drawing, for a program run from the build tree.
#ifndef SUDSVILLE_WINDOW_ICON
#define SUDSVILLE_WINDOW_ICON ""
#endif

namespace engine {

void SetWindowIcon(SDL_Window* window) {
    const std::filesystem::path installed = InstalledDataFolder();
    const std::string file = installed.empty()
                                 ? std::string(SUDSVILLE_WINDOW_ICON)
                                 : (installed / "icons" / "sudsville-128.png").string();
    std::string error;
    std::optional<Image> image = ReadPng(file, error);
    if (!image) {
        Log::Warning("the window has no icon: " + error);
        return;
    }
    // The surface borrows the image's pixels instead of copying them, so image must outlive it. A
    // row is four bytes a pixel: 512 bytes for a picture 128 wide.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(image->rgba.data(), image->width, image->height, 32,
                                           image->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Warning(std::string("the window has no icon: ") + SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

}  // namespace engine
