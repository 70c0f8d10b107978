// The stored progress record as the game reads it back: any text under "data", and any bytes as
// the BSON inside valid Base64. A record that reads must save and read back to the same text.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/state/base64.h"
#include "game/state/game_progress_saver.h"

namespace {

engine::Engine& QuietEngine() {
    static engine::Engine engine([] {
        engine::EngineOptions options;
        options.logToStderr = false;
        return options;
    }());
    return engine;
}

void CheckRoundTrip(const std::string& text) {
    const auto item = game::GameProgressSaver::Deserialize(text);
    if (!item) {
        return;
    }
    const auto saved = game::GameProgressSaver::Serialize(*item);
    if (!saved) {
        std::fprintf(stderr, "a record that reads cannot be saved\n");
        std::abort();
    }
    const auto again = game::GameProgressSaver::Deserialize(*saved);
    if (!again || game::GameProgressSaver::Serialize(*again) != saved) {
        std::fprintf(stderr, "a saved record does not read back the same\n");
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietEngine();
    if (size == 0) {
        return 0;
    }
    // The first byte picks the layer: the text as stored, or the bytes under valid Base64.
    const std::vector<uint8_t> rest(data + 1, data + size);
    if (data[0] & 1) {
        CheckRoundTrip(std::string(rest.begin(), rest.end()));
    } else {
        CheckRoundTrip(game::Base64::Encode(rest));
    }
    return 0;
}
