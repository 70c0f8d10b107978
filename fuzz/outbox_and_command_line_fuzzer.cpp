// Two readers of outside text: an analytics outbox's lines (any bytes, torn lines among them)
// and the command line (the input's lines as the arguments). Neither may crash; every event the
// reader gives is a JSON object, and a command line is either options or an error.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "engine/analytics/json_lines_outbox.h"

namespace {

constexpr size_t kMaxArguments = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    size_t skipped = 0;
    for (const nlohmann::json& event : engine::JsonLinesOutbox::ParseLines(text, &skipped)) {
        if (!event.is_object()) {
            std::abort();
        }
    }

    std::vector<std::string> arguments;
    for (size_t start = 0; start <= text.size() && arguments.size() < kMaxArguments;) {
        const size_t end = std::min(text.find('\n', start), text.size());
        arguments.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    const app::ParsedCommandLine parsed = app::ParseCommandLine(arguments);
    (void)parsed;
    return 0;
}
