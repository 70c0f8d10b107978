#pragma once

#include <cstdint>
#include <optional>
#include <string>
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
