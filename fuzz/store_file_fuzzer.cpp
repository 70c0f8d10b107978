// The preferences store file's parser: any text either is refused or gives entries that encode
// to a file that parses back to the same entries.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/prefs/file_prefs_backend.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::PrefsEntries entries;
    if (!engine::FilePrefsBackend::Decode(text, entries)) {
        return 0;
    }
    engine::PrefsEntries again;
    if (!engine::FilePrefsBackend::Decode(engine::FilePrefsBackend::Encode(entries), again) ||
        again != entries) {
        std::fprintf(stderr, "a store file that parses does not encode back to itself\n");
        std::abort();
    }
    return 0;
}
