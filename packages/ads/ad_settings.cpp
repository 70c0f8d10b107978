/*
 * Turns text into advert settings, one name and value at a time through Settings::Set or all
 * together from environment variables. Problems come back as readable messages, and an empty
 * optional means success.
 */
#include "packages/ads/ad_settings.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace ads {

namespace {

struct ModeEntry {
    Mode mode;
    const char* name;
};
// Serves both directions, name to mode and back. A mode missing from this table could not be
// chosen by name, and ModeName would report it as "watch".
constexpr ModeEntry kModes[] = {
    {Mode::Watch, "watch"},
    {Mode::WatchHiddenFirst, "watch-hidden-first"},
    {Mode::Skip, "skip"},
    {Mode::NoFill, "nofill"},
    {Mode::FailDisplay, "faildisplay"},
};

// The whole text must be a number from 0 to 600, both included: "0.25" passes, while "5s", "soon"
// and "-1" give nothing. The finite check is needed for NaN, which passes both range comparisons.
std::optional<double> ParseSeconds(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value) || value < 0 ||
        value > 600) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

const char* ModeName(Mode mode) {
    for (const ModeEntry& entry : kModes) {
        if (entry.mode == mode) {
            return entry.name;
        }
    }
    return "watch";
}

std::optional<Mode> ModeNamed(const std::string& name) {
    for (const ModeEntry& entry : kModes) {
        if (name == entry.name) {
            return entry.mode;
        }
    }
    return std::nullopt;
}

// Each value is checked before it is stored, so a refused one leaves the setting as it was.
std::optional<std::string> Settings::Set(const std::string& name, const std::string& value) {
    if (name == "mode") {
        const std::optional<Mode> named = ModeNamed(value);
        if (!named) {
            return "unknown advert mode " + value +
                   " (watch, watch-hidden-first, skip, nofill, faildisplay)";
        }
        mode = *named;
    } else if (name == "latency") {
        const std::optional<double> seconds = ParseSeconds(value);
        if (!seconds) {
            return "advert load latency must be seconds from 0 to 600, not " + value;
        }
        loadLatency = *seconds;
    } else if (name == "instant") {
        if (value != "on" && value != "off" && value != "1" && value != "0") {
            return "instant adverts are on or off, not " + value;
        }
        instant = value == "on" || value == "1";
    } else {
        return "unknown advert setting " + name;
    }
    return std::nullopt;
}

// An unset variable keeps its default, and a bad one does not stop the rest from being applied.
// The error is written only on a problem, and a later problem replaces an earlier one.
Settings Settings::FromEnvironment(std::string& error) {
    Settings settings;
    const std::pair<const char*, const char*> variables[] = {
        {"SUDSVILLE_ADS", "mode"},
        {"SUDSVILLE_ADS_LATENCY", "latency"},
        {"SUDSVILLE_ADS_INSTANT", "instant"},
    };
    for (const auto& [variable, name] : variables) {
        if (const char* value = std::getenv(variable)) {
            if (std::optional<std::string> problem = settings.Set(name, value)) {
                error = std::string(variable) + ": " + *problem;
            }
        }
    }
    return settings;
}

}  // namespace ads
