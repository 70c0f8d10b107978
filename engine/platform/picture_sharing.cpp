/*
 * Saves an image as a PNG in the user's pictures folder, as the fallback for engines that have no
 * sharing service installed. Share finds the folder from the environment or the user-dirs.dirs
 * file, encodes the image, cleans the suggested name and hands the bytes to WriteUniquePng, which
 * picks a name not yet taken. Failures travel back as text in the outcome.
 */
#include "engine/platform/picture_sharing.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/platform/whole_file.h"
#include "engine/render/renderer.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr int kMostNames = 1000;  // stem.png, stem-2.png, ... stem-1000.png

// An absolute path from the environment, or nothing.
std::optional<fs::path> AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // An empty value is refused here too, as its first character is the terminating zero.
    if (!value || *value != '/') {
        return std::nullopt;
    }
    return fs::path(value);
}

// The quoted value after "NAME=" with its backslash escapes undone; nothing when unquoted.
std::optional<std::string> QuotedValue(std::string_view rest) {
    if (rest.empty() || rest.front() != '"') {
        return std::nullopt;
    }
    std::string value;
    for (size_t i = 1; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == '"') {
            return value;
        }
        // The character after a backslash is taken literally, so an escaped quote does not end the
        // value.
        if (c == '\\' && i + 1 < rest.size()) {
            value += rest[++i];
            continue;
        }
        value += c;
    }
    return std::nullopt;  // no closing quote
}

}  // namespace

PictureSharing& PictureSharing::Of(Engine& engine) {
    if (PictureSharing* installed = engine.FindService<PictureSharing>()) {
        return *installed;
    }
    // Built on first use and shared by every engine without a service of its own; it lives until
    // the program ends, so the returned reference stays valid.
    static PicturesFolderSharing desktop;
    return desktop;
}

// Reads the text line by line without running it as a shell would. A later usable line replaces an
// earlier one, while a line with an unquoted or relative value changes nothing. With home /home/a,
// the value "$HOME/Pics" gives /home/a/Pics.
std::optional<fs::path> PicturesDirFromUserDirs(std::string_view text, const fs::path& home) {
    std::optional<fs::path> found;
    std::istringstream lines{std::string(text)};
    std::string line;
    constexpr std::string_view kName = "XDG_PICTURES_DIR=";
    while (std::getline(lines, line)) {
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, kName.size(), kName) != 0) {
            continue;
        }
        const std::optional<std::string> value =
            QuotedValue(std::string_view(line).substr(start + kName.size()));
        if (!value) {
            continue;
        }
        constexpr std::string_view kHome = "$HOME";
        if (value->rfind(kHome, 0) == 0) {
            const std::string below = value->substr(kHome.size());
            // "$HOME" alone switches the folder off; "$HOMER/..." is no $HOME at all.
            if (below.size() > 1 && below.front() == '/' && !home.empty()) {
                // The leading slash is dropped because joining an absolute path would discard home
                // altogether.
                found = home / below.substr(1);
            }
        } else if (!value->empty() && value->front() == '/') {
            found = fs::path(*value);
        }
    }
    return found;
}

fs::path PicturesFolder() {
    if (std::optional<fs::path> fromEnvironment = AbsoluteFromEnvironment("XDG_PICTURES_DIR")) {
        return *fromEnvironment;
    }
    const std::optional<fs::path> home = AbsoluteFromEnvironment("HOME");
    if (!home) {
        return {};
    }
    // The parentheses of value_or matter little here, but its argument does: a relative
    // XDG_CONFIG_HOME is treated as unset and gives way to .config under home.
    const fs::path config = AbsoluteFromEnvironment("XDG_CONFIG_HOME").value_or(*home / ".config");
    std::ifstream in(config / "user-dirs.dirs");
    if (in) {
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        if (std::optional<fs::path> named = PicturesDirFromUserDirs(text, *home)) {
            return *named;
        }
    }
    return *home / "Pictures";
}

// Works byte by byte, so a letter outside ASCII becomes one dash for each of its bytes: "a/é" in
// UTF-8 turns into "a---". Slashes and dots are replaced as well, so the result is a single name
// without an extension.
std::string SafeFileStem(std::string_view stem) {
    std::string safe;
    for (const char c : stem) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '_';
        safe += kept ? c : '-';
    }
    return safe.empty() ? std::string("picture") : safe;
}

std::optional<fs::path> WriteUniquePng(const fs::path& folder, const std::string& stem,
                                       const std::vector<unsigned char>& bytes,
                                       std::string& error) {
    std::error_code failure;
    fs::create_directories(folder, failure);
    if (failure) {
        error = "cannot make the folder " + folder.string() + ": " + failure.message();
        return std::nullopt;
    }
    // Written whole under a hidden name first, then given its own name in one step, so the
    // folder never shows half a picture and no earlier picture is replaced.
    static std::atomic<int> written{0};
    // The hidden file lies in the target folder itself because links and renames do not cross file
    // systems. The process number and the counter keep simultaneous writers from sharing it.
    const fs::path partial = folder / ("." + stem + ".partial-" + std::to_string(::getpid()) + "-" +
                                       std::to_string(++written));
    if (std::optional<std::string> problem = WriteWholeFile(partial.string(), bytes)) {
        error = *problem;
        return std::nullopt;
    }
    for (int n = 1; n <= kMostNames; ++n) {
        const fs::path name =
            folder / (stem + (n == 1 ? std::string() : "-" + std::to_string(n)) + ".png");
        // link fails when the name exists, so one call both tests the name and claims it. With
        // cat.png and cat-2.png present, the third round yields cat-3.png. Removing the hidden
        // name afterwards leaves the picture under its new one.
        if (::link(partial.c_str(), name.c_str()) == 0) {
            ::unlink(partial.c_str());
            return name;
        }
        // Kept at once, since the file calls below may change errno before the message is built.
        const int linkError = errno;
        if (linkError == EEXIST) {
            continue;
        }
        // A file system without hard links: the name is checked, then taken.
        if (!fs::exists(name, failure) && !failure) {
            fs::rename(partial, name, failure);
            if (!failure) {
                return name;
            }
        }
        // The reason from the check or the rename comes first; without one, the link's own error
        // is reported.
        error = "cannot name the picture " + name.string() + ": " +
                (failure ? failure.message() : std::system_category().message(linkError));
        ::unlink(partial.c_str());
        return std::nullopt;
    }
    ::unlink(partial.c_str());
    error = "every name for " + stem + ".png in " + folder.string() + " is taken";
    return std::nullopt;
}

PictureSharing::Outcome PicturesFolderSharing::Share(const Image& image, std::string_view stem) {
    Outcome outcome;
    const fs::path pictures = PicturesFolder();
    if (pictures.empty()) {
        outcome.error = "there is no pictures folder: neither XDG_PICTURES_DIR nor HOME is set";
        return outcome;
    }
    std::string error;
    // Encoding comes before any work on disk, so an image that cannot be encoded leaves no new
    // folder behind.
    const std::optional<std::vector<unsigned char>> png = EncodePng(image, error);
    if (!png) {
        outcome.error = error;
        return outcome;
    }
    const std::optional<fs::path> written =
        WriteUniquePng(pictures / "Sudsville", SafeFileStem(stem), *png, error);
    if (!written) {
        outcome.error = error;
        return outcome;
    }
    outcome.file = written->string();
    outcome.savedHere = true;
    return outcome;
}

}  // namespace engine
