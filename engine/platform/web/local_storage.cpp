/*
 * Wraps the browser's localStorage in C++ calls. The JavaScript half catches the browser's
 * exceptions and turns them into return codes, while text travels separately: it is left in
 * Module.sudsvilleText and its UTF-8 length is returned. A method must therefore take the text
 * right after its call, before another call overwrites it.
 */
#include "engine/platform/web/local_storage.h"

#include <emscripten/emscripten.h>

#include "engine/platform/web/page_text.h"

// clang-format off
// The item's UTF-8 length, -1 when there is none, -2 when storage cannot be read.
EM_JS(int, sudsville_storage_get, (const char* key), {
    try {
        const value = window.localStorage.getItem(UTF8ToString(key));
        if (value === null) return -1;
        Module.sudsvilleText = value;
        return lengthBytesUTF8(value);
    } catch (error) {
        Module.sudsvilleText = String(error && error.name || error);
        return -2;
    }
});

// 0 when set, else the length of the browser's reason, left as page text.
EM_JS(int, sudsville_storage_set, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 0;
    } catch (error) {
        const reason = (error && error.name === "QuotaExceededError")
            ? "the browser has no more room for this page"
            : "the browser refuses to store: " + String(error && error.name || error);
        Module.sudsvilleText = reason;
        // One more than the length, so that a refusal cannot be mistaken for the 0 of success; Set
        // takes the 1 off again.
        return lengthBytesUTF8(reason) + 1;
    }
});

// A refusal is swallowed here, so the caller cannot tell it from a removal.
EM_JS(void, sudsville_storage_remove, (const char* key), {
    try { window.localStorage.removeItem(UTF8ToString(key)); } catch (error) {}
});

// Every key starting with the prefix, one a line, as page text; its length.
EM_JS(int, sudsville_storage_keys, (const char* prefix), {
    const start = UTF8ToString(prefix);
    const keys = [];
    try {
        for (let i = 0; i < window.localStorage.length; ++i) {
            const key = window.localStorage.key(i);
            // The keys are joined with line breaks, so a key that holds one would come back as two
            // and is left out.
            if (key !== null && key.startsWith(start) && key.indexOf("\n") < 0) keys.push(key);
        }
    } catch (error) {}
    Module.sudsvilleText = keys.join("\n");
    return lengthBytesUTF8(Module.sudsvilleText);
});
// clang-format on

namespace engine {

std::optional<std::string> LocalStorage::Get(const std::string& key, std::string& problem) {
    const int length = sudsville_storage_get(key.c_str());
    // -2 is a failure to report; -1, a missing item, goes on to TakePageText and becomes nullopt
    // with problem untouched.
    if (length == -2) {
        problem = "the browser's storage cannot be read";
        return std::nullopt;
    }
    return TakePageText(length);
}

bool LocalStorage::Set(const std::string& key, const std::string& value, std::string& problem) {
    const int refused = sudsville_storage_set(key.c_str(), value.c_str());
    if (refused == 0) {
        return true;
    }
    problem = TakePageText(refused - 1).value_or("the browser refuses to store");
    return false;
}

void LocalStorage::Remove(const std::string& key) {
    sudsville_storage_remove(key.c_str());
}

std::vector<std::string> LocalStorage::KeysStartingWith(const std::string& prefix) {
    return PageLines(TakePageText(sudsville_storage_keys(prefix.c_str())).value_or(""));
}

}  // namespace engine
