#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct CommandLine {
    bool headless = false;
    std::optional<std::string> script;  // a file, or "-" for standard input
    std::string dataDir;
    std::optional<uint32_t> seed;
    int fps = 60;
    bool autoplay = false;
    int windowWidth = 540;
    int windowHeight = 960;
    bool fullscreen = false;
    // The nozzle chases the pointer instead of following the drag (--controls chase), and
    // holding left or right of the centre turns the platform (--rotate).
    bool chaseControls = false;
    bool rotate = false;
    // The 3D scene's share of the window's size, 0.5 to 1; 0: it adapts to the frame time.
    float renderScale = 0;
    // Advert network settings over SUDSVILLE_ADS, SUDSVILLE_ADS_LATENCY, SUDSVILLE_ADS_INSTANT
    // ("mode", "latency", "instant" with their values), checked when they are applied.
    std::vector<std::pair<std::string, std::string>> adSettings;
    // The terminal shows every log line, not only warnings, errors and the bot's steps.
    bool verbose = false;
    // With --autoplay: one line for each building sold on standard output, in place of the
    // terminal's log (./play on a machine without a display).
    bool progress = false;
    bool help = false;
    bool version = false;
};

struct ParsedCommandLine {
    CommandLine options;
    std::string error;  // empty when the arguments were understood
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments);
const char* Usage();

}  // namespace app
