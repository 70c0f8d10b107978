#pragma once

#include <filesystem>
#include <string>

namespace engine {

class Engine;

// A device back end: the window (or none), its input, and putting a drawn frame on screen. The
// headless one has the same shape, so tests and scripts run the real frame loop.
class Platform {
public:
    virtual ~Platform() = default;
    virtual bool headless() const = 0;
    // Moves what the system reported since the last call into the engine: input events, focus,
    // screen size, a request to quit.
    virtual void PollEvents(Engine& engine) = 0;
    // Shows the frame the engine just stepped.
    virtual void Present(Engine& engine) = 0;
    // Seconds on a monotonic clock, for measuring real frame times.
    virtual double Now() const = 0;
};

// The folder the program was started from ("" when the system cannot say), where a packaged
// game keeps its assets.
std::filesystem::path ProgramFolder();

// The installed game's read-only data: share/sudsville beside the bin/ folder the program runs
// from, as `cmake --install` lays it out; empty when the program does not run from an
// installation (a build tree) or the system cannot say where it runs from.
std::filesystem::path InstalledDataFolder();

// Where a packaged game keeps its fonts: in its installed data, else assets/fonts beside the
// program.
inline std::filesystem::path PackagedFontFolder() {
    if (std::filesystem::path installed = InstalledDataFolder(); !installed.empty()) {
        return installed / "fonts";
    }
    const std::filesystem::path program = ProgramFolder();
    return program.empty() ? program : program / "assets" / "fonts";
}

// The data folder: `commandLine` when given, else $SUDSVILLE_DATA_DIR, else the per-user folder
// the system gives the game. Created when missing; empty (with the reason in `error`) when it
// cannot be.
std::filesystem::path ResolveDataFolder(const std::string& commandLine, std::string& error);

}  // namespace engine
