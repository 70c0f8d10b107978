#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/outside_calls.h"

namespace engine {

class World;

// True for an http or https address that can be handed to a browser as one argument: a host
// after the scheme, no spaces or control characters.
bool IsOpenableLink(std::string_view url);

// The application as the game sees it: version, focus, links, quitting.
class ApplicationState {
public:
    // Hands a checked link to the system. Back ends set it; returns false when it failed.
    using LinkOpener = std::function<bool(const std::string& url)>;

    ApplicationState();

    std::string version;  // the project version of the build, "1.0"
    bool focused = true;
    // The system asks for less motion on screen (the browser's prefers-reduced-motion), as the
    // platform found it at start.
    bool prefersReducedMotion = false;
    // Game time goes on by one fixed step per frame a script asks for, not with the wall clock:
    // such a run may step faster or slower than real time, and what it sees must not depend on
    // which.
    bool steppedByScript = false;
    bool quitRequested = false;
    // Raised on every change of focus, after the behaviours' OnApplicationFocus.
    Event<bool> focusChanged;
    // Every link the game asked to open and that passed the check, in order.
    std::vector<std::string> openedLinks;
    LinkOpener linkOpener;
    // Where each link that passed the check is also noted as {"link": url}; set by the engine.
    OutsideCalls* outsideCalls = nullptr;
    // Whose behaviours hear of focus changes; set by the engine.
    World* world = nullptr;

    // Opens an http or https link in the system browser; anything else is refused with an error
    // entry in the log. Returns whether the link went out.
    bool OpenURL(const std::string& url);
    // Tells every active behaviour and then the focusChanged subscribers; no-op without a change.
    void SetFocus(bool hasFocus);
};

struct Application {
    static std::string version();
    static bool OpenURL(const std::string& url);
    static void Quit();
};

// Starts the desktop's link handler (xdg-open) with the link as its one argument, without a shell.
bool OpenLinkWithSystemHandler(const std::string& url);

}  // namespace engine
