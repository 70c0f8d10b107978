#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/background_work.h"

namespace engine {

// Most of opening a window under Mesa is loading its driver: one file holds every driver of
// Mesa's, hard-linked under each driver's name (swrast_dri.so, iris_dri.so, …), and it links
// LLVM, whose relocation alone takes about 30 ms of a core. SDL loads it inside SDL_CreateWindow,
// after the display has opened. The window back end loads that same file on a worker while the
// display opens, so that Mesa's own load of it finds it in memory (the loader knows a file by its
// device and inode, whatever name it is opened under). A guess that Mesa does not use costs that
// worker's time and the file's mapping, nothing else.

// What the guess goes on, found by GlDriverWarmup::Start.
struct GlDriverFacts {
    std::string driversPath;              // Mesa's LIBGL_DRIVERS_PATH (folders, ':' between)
    bool indirect = false;                // LIBGL_ALWAYS_INDIRECT: the X server draws
    std::filesystem::path libraryFolder;  // the folder of the GL library the back end links
    bool renderNode = false;              // a GPU's render node can be opened
    bool otherVendor = false;             // NVIDIA's own driver is installed: GL may not be Mesa's
};

// The file to load ahead, or nothing when the guess is not safe: the software driver in the first
// folder Mesa would search that has it, when it is the one file of all Mesa's drivers (more than
// one name links to it), or when no GPU is there so that Mesa can only draw in software.
// `linksOf` gives a file's hard-link count, nothing when there is no such file.
std::optional<std::filesystem::path> GlDriverToWarm(
    const GlDriverFacts& facts,
    const std::function<std::optional<unsigned>(const std::filesystem::path&)>& linksOf);

class GlDriverWarmup {
public:
    // Starts loading the driver on a worker when there is one to guess. Call it where nothing
    // else loads a library for a while: the system's loader takes one library at a time.
    void Start();
    // Waits for the worker, if it has begun (else loads the driver here); the driver stays
    // loaded.
    void Finish();
    ~GlDriverWarmup() { Finish(); }

private:
    BackgroundJob<void> loading_;
};

}  // namespace engine
