// The real game behind the script driver: the content registered, the game scene with its
// screens, and the game's own commands (`build`, `ads`, `analytics`, `language`, `settings`,
// `tapui` on the real screens, ...) on the driver's real hooks. Each input runs on the game scene
// as the input before left it (loaded anew when it went to another scene), one line at a time:
// at most kLines lines of at most kFramesPerLine frames each, so a line that asks for hours of
// frames is cut short and every input stays fast. No line may crash.

#include <cstdint>
#include <sstream>
#include <string>

#include "app/driver_hooks.h"
#include "app/script_driver.h"
#include "content/content.h"
#include "engine/engine.h"
#include "engine/platform/headless/headless_platform.h"

namespace {

constexpr int kLines = 16;
constexpr long long kFramesPerLine = 8;

struct Game {
    Game()
        : engine([] {
              engine::EngineOptions options;
              options.logToStderr = false;
              options.seed = 27;
              return options;
          }()),
          platform(engine) {
        content::RegisterContent(engine);
    }
    engine::Engine engine;
    engine::HeadlessPlatform platform;
};

// Never destroyed: at exit the game's own statics (the haptics back end, ...) may go first, and
// the game is not made to outlive them.
Game& TheGame() {
    static Game* game = new Game;
    return *game;
}

}  // namespace

// What the game makes on first use (the portraits, the building pictures, the scene's sounds) is
// made here, once, so that no input pays for it.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    engine::Engine& engine = TheGame().engine;
    engine.scenes.LoadNow(1);
    for (const std::string& path : engine.assets.List("UI")) {
        engine.assets.FindAny(path);
    }
    for (int frame = 0; frame < 30; ++frame) {
        engine.Step(1.0 / 60);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Game& game = TheGame();
    engine::Engine& engine = game.engine;
    if (engine.scenes.activeScene != 1) {
        engine.scenes.LoadNow(1);
    }
    long long frames = 0;
    std::ostringstream out;
    app::ScriptDriver driver(
        engine, out, 1.0 / 60,
        [&] {
            ++frames;
            engine.Step(1.0 / 60);
        },
        app::MakeDriverHooks(engine, game.platform));
    driver.StopWhen([&] { return frames > kFramesPerLine; });
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    for (int number = 1; number <= kLines && std::getline(in, line); ++number) {
        frames = 0;
        if (!driver.RunLine(line, number) && frames <= kFramesPerLine) {
            break;  // quit
        }
    }
    engine.application.quitRequested = false;
    return 0;
}
