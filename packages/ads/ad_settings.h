#pragma once

#include <optional>
#include <string>

namespace ads {

// How the network behaves, for playing every path the game takes through it on purpose.
//   watch               fills; a rewarded advert grants its reward when its countdown ends, and
//                       reports hidden when the player closes it
//   watch-hidden-first  the same, but the closed advert reports hidden before the reward
//   skip                fills; the viewer closes every advert as early as it can (no reward)
//   nofill              every load fails (no fill)
//   faildisplay         fills, but every show fails to display
enum class Mode { Watch, WatchHiddenFirst, Skip, NoFill, FailDisplay };

const char* ModeName(Mode mode);
std::optional<Mode> ModeNamed(const std::string& name);

struct Settings {
    Mode mode = Mode::Watch;
    // Real seconds a load takes before it reports.
    double loadLatency = 1.0;
    // Adverts end at once instead of after their real-time countdowns (for scripts).
    bool instant = false;

    // The settings from SUDSVILLE_ADS (a mode), SUDSVILLE_ADS_LATENCY (seconds) and
    // SUDSVILLE_ADS_INSTANT (1 or 0) over the defaults; a bad value is named in `error` and
    // leaves its setting as it was.
    static Settings FromEnvironment(std::string& error);
    // One setting by name ("mode", "latency", "instant"); an error text when the value is bad.
    std::optional<std::string> Set(const std::string& name, const std::string& value);
};

}  // namespace ads
