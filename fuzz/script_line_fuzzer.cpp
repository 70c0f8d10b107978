// The script driver's lines: any input, line by line, against a running engine without a game.
// Each line answers or prints an error line; none may crash. A frame budget stands in for time.

#include <cstdint>
#include <sstream>
#include <string>

#include "app/script_driver.h"
#include "engine/engine.h"

namespace {

engine::Engine& QuietEngine() {
    static engine::Engine engine([] {
        engine::EngineOptions options;
        options.logToStderr = false;
        return options;
    }());
    return engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Engine& engine = QuietEngine();
    long long frames = 0;
    std::ostringstream out;
    app::ScriptDriver driver(engine, out, 1.0 / 60,
                             [&] {
                                 ++frames;
                                 engine.Step(1.0 / 60);
                             },
                             {});
    driver.StopWhen([&] { return frames > 600; });
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    driver.Run(in);
    engine.application.quitRequested = false;
    return 0;
}
