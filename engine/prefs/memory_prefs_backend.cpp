/*
 * A write replaces the whole stored map or, with failWrites set, logs an error and changes
 * nothing.
 */
#include "engine/prefs/memory_prefs_backend.h"

#include "engine/prefs/prefs_log.h"

namespace engine {

bool MemoryPrefsBackend::Write(const PrefsEntries& entries) {
    if (failWrites) {
        PrefsLogError("cannot store the preferences: the memory store refuses writes");
        return false;
    }
    stored = entries;
    ++writes;
    return true;
}

}  // namespace engine
