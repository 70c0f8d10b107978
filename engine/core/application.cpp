/*
 * Checks links before they leave the program, and carries focus changes and quit requests. A link
 * goes through the check, then onto the record, then to the opener, so one the opener fails on
 * stays recorded. The static Application calls work on the state held by the current engine.
 */
#include "engine/core/application.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/version.h"

namespace engine {

namespace {
constexpr size_t kMaximumLinkLength = 2048;

// The prefix must be given in lower case, since only the text is lowered before the comparison.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}
}  // namespace

bool IsOpenableLink(std::string_view url) {
    if (url.size() > kMaximumLinkLength) {
        return false;
    }
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://")) {
        rest = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        rest = 7;
    } else {
        return false;
    }
    if (rest >= url.size() || url[rest] == '/') {
        return false;
    }
    for (char c : url) {
        // Without the cast, bytes from 0x80 up could be negative where char is signed, and would
        // be refused as control characters.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) {
            return false;
        }
    }
    return true;
}

ApplicationState::ApplicationState() : version(SUDSVILLE_VERSION) {}

bool ApplicationState::OpenURL(const std::string& url) {
    if (!IsOpenableLink(url)) {
        Log::Error("refused to open a link that is not an http or https address: \"" + url + "\"");
        return false;
    }
    openedLinks.push_back(url);
    if (outsideCalls) {
        outsideCalls->Record({{"link", url}});
    }
    // With no opener set the link still counts as sent.
    if (linkOpener && !linkOpener(url)) {
        Log::Error("could not open the link " + url);
        return false;
    }
    return true;
}

void ApplicationState::SetFocus(bool hasFocus) {
    if (focused == hasFocus) {
        return;
    }
    // Set before anyone is told, so a listener that reads the field sees the new value and a
    // repeated call from inside one ends at the check above.
    focused = hasFocus;
    if (world) {
        world->SendApplicationFocus(hasFocus);
    }
    focusChanged.Invoke(hasFocus);
}

bool OpenLinkWithSystemHandler(const std::string& url) {
    // Reap handlers started earlier; xdg-open hands the link on and exits quickly.
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    std::string program = "xdg-open";
    // posix_spawnp takes pointers to mutable chars, hence the local copies.
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // True means the handler was started; its exit status is not looked at.
    return posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) == 0;
}

std::string Application::version() {
    return Engine::Get().application.version;
}
bool Application::OpenURL(const std::string& url) {
    return Engine::Get().application.OpenURL(url);
}
void Application::Quit() {
    Engine::Get().application.quitRequested = true;
}

}  // namespace engine
