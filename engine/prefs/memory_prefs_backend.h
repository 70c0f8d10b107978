#pragma once

#include "engine/prefs/prefs_backend.h"

namespace engine {

// Preferences kept in memory. Share one instance between two stores to play a restart; set
// `failWrites` to play a storage that refuses every write.
class MemoryPrefsBackend : public PrefsBackend {
public:
    PrefsEntries Read() override { return stored; }
    bool Write(const PrefsEntries& entries) override;

    PrefsEntries stored;
    bool failWrites = false;
    int writes = 0;  // successful writes
};

}  // namespace engine
