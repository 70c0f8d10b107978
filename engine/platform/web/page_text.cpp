/*
 * Moves strings from JavaScript into C++: the text waits in Module.sudsvilleText and is cleared
 * once copied, so it can be taken only once.
 */
#include "engine/platform/web/page_text.h"

#include <emscripten/emscripten.h>

#include <algorithm>

// clang-format off
EM_JS(void, sudsville_copy_page_text, (char* out, int size), {
    stringToUTF8(Module.sudsvilleText || "", out, size);
    Module.sudsvilleText = null;
});
// clang-format on

namespace engine {

std::optional<std::string> TakePageText(int length) {
    if (length < 0) {
        return std::nullopt;
    }
    // stringToUTF8 also writes a closing zero, so the buffer has one extra byte, cut off after the
    // copy.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    sudsville_copy_page_text(text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

std::vector<std::string> PageLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        // After the last break find gives npos, and min turns that into the end of the text.
        const size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace engine
