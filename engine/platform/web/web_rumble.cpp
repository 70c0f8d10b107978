/*
 * Flattens rumble steps into the plain list of milliseconds the browser takes and hands it over in
 * one call; the JavaScript side copies the list out of the heap.
 */
#include "engine/platform/web/web_rumble.h"

#include <emscripten/emscripten.h>

// clang-format off
EM_JS(void, sudsville_vibrate, (const int* steps, int count), {
    if (typeof navigator === 'undefined' || typeof navigator.vibrate !== 'function') {
        return;
    }
    const list = Array.from(HEAP32.subarray(steps >> 2, (steps >> 2) + count));
    navigator.vibrate(list.length > 0 ? list : 0);
});
// clang-format on

namespace engine {

std::vector<int> WebRumble::VibrateList(const std::vector<RumbleStep>& pattern) {
    std::vector<int> list;
    bool vibrating = false;  // what the last entry of `list` is
    for (const RumbleStep& step : pattern) {
        // A step without length is dropped first, so it neither splits a run nor decides how the
        // list opens.
        if (step.milliseconds <= 0) {
            continue;
        }
        const bool on = step.amplitude > 0;
        if (list.empty()) {
            // Off 50, on 30, on 20, off 10 becomes 0, 50, 50, 10.
            if (!on) {
                list.push_back(0);
            }
            list.push_back(step.milliseconds);
        } else if (on == vibrating) {
            list.back() += step.milliseconds;
        } else {
            list.push_back(step.milliseconds);
        }
        vibrating = on;
    }
    return list;
}

void WebRumble::Play(const std::vector<RumbleStep>& pattern) {
    const std::vector<int> list = VibrateList(pattern);
    // An empty list reaches the browser as 0, which stops a running vibration.
    sudsville_vibrate(list.data(), static_cast<int>(list.size()));
}

}  // namespace engine
