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

// Lowers the calling thread's priority, for work a worker does that nothing waits for soon (the
// music being made, the next building's parts): at the lowest nice value it takes only a small
// share of a core the game's own threads want. Not Linux's idle class: the game does wait on
// such work at times (the bold font at the first text, an effect's first play, the quit), and
// while other programs keep every core busy the idle class's smaller share (a weight of 3 against
// nice 19's 15) drew such a wait out to tens of seconds. A thread without privileges cannot raise
// its priority again, so a waiter cannot hurry it either way. Where the system cannot, nothing
// changes.
inline constexpr int kBackgroundNice = 19;
void RunThisThreadInTheBackground();
// From now on the background takes the nice value below instead: for a process that waits on its
// workers by the wall clock while other processes keep every core busy (a test beside a whole
// parallel test run), where the lowest share can leave a worker short of its limit.
inline constexpr int kWaitedBackgroundNice = 10;
void KeepBackgroundWorkNiced(bool niced = true);

// The data folder: `commandLine` when given, else $SUDSVILLE_DATA_DIR, else the per-user folder
// the system gives the game. Created when missing; empty (with the reason in `error`) when it
// cannot be.
std::filesystem::path ResolveDataFolder(const std::string& commandLine, std::string& error);

}  // namespace engine
