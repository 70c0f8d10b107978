// The game in a phone's browser: the engine on the web back end, the preferences (the progress
// among them) in the page's localStorage, the log and the analytics outboxes in the browser's
// persistent storage (IndexedDB, mounted at /data by the page's script), frames on
// requestAnimationFrame.
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "app/driver_hooks.h"
#include "app/read_number.h"
#include "app/script_driver.h"
#include "content/content.h"
#include "engine/engine.h"
#include "engine/platform/web/local_storage.h"
#include "engine/platform/web/web_platform.h"
#include "engine/prefs/key_value_prefs_backend.h"
#include "engine/prefs/preferences.h"
#include "engine/render/renderer.h"
#include "game/localization/language_choice.h"

namespace {

constexpr double kDriverFrame = 1.0 / 60;
// The preferences' item in localStorage.
constexpr const char* kPrefsKey = "sudsville/prefs.json";

}  // namespace

int main() {
    // Everything lives on the heap: the browser's frame loop outlives main().
    engine::EngineOptions options;
    options.dataDir = "/data";
    options.seed = std::random_device{}();
    auto* engine = new engine::Engine(options);
    // Each save is in the browser's storage before the game goes on: localStorage is written
    // synchronously, where the IndexedDB under /data is only copied to later.
    engine->SetService(
        std::make_shared<engine::Preferences>(std::make_shared<engine::KeyValuePrefsBackend>(
            std::make_shared<engine::LocalStorage>(), kPrefsKey)));

    std::string error;
    std::unique_ptr<engine::WebPlatform> created = engine::WebPlatform::Create(*engine, error);
    if (!created) {
        engine::Log::Error("sudsville: " + error);
        engine::WebPlatform::ShowStartError(error);
        return 1;
    }
    engine::WebPlatform* platform = created.release();

    // The 3D scene's share of the screen follows what the device can draw, unless the page's
    // address fixes it (index.html?render-scale=0.75, as --render-scale does on the desktop).
    double scale = 0;
    if (const std::optional<std::string> setting = engine::WebPlatform::PageSetting("render-scale");
        setting && !app::ReadNumber(*setting, scale)) {
        engine::Log::Warning("render-scale=" + *setting + " is not a number: the scale adapts");
        scale = 0;
    }
    engine::Renderer::Of(*engine).SetResolutionScale(static_cast<float>(scale));
    content::RegisterContent(*engine);
    // A fresh player, or one whose record predates the option, starts with reduced motion when
    // the browser asks for it.
    engine->application.prefersReducedMotion = engine::WebPlatform::PrefersReducedMotion();
    // The language: the player's own choice, else the browser's, as the desktop follows the
    // system's.
    game::LanguageChoice::ApplyAtStart(engine::WebPlatform::PreferredLocales());
    engine->scenes.LoadNow(0);

    // The browser tests drive the page with the desktop's script driver, one line at a time.
    auto* out = new std::ostringstream;
    auto stepFrame = [engine, platform] {
        platform->PollEvents(*engine);
        engine->Step(kDriverFrame);
        platform->Present(*engine);
    };
    auto* driver = new app::ScriptDriver(*engine, *out, kDriverFrame, stepFrame,
                                         app::MakeDriverHooks(*engine, *platform));
    engine::WebPlatform::ServeDriver(
        [driver, out, lineNumber = 0](const std::string& line) mutable {
            out->str("");
            driver->RunLine(line, ++lineNumber);
            return out->str();
        });

    platform->RunFrames([engine, platform](double delta) {
        platform->PollEvents(*engine);
        engine->Step(delta);
        platform->Present(*engine);
    });
}
