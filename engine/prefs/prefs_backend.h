#pragma once

#include <map>
#include <string>

namespace engine {

// Every preferences entry: key to text.
using PrefsEntries = std::map<std::string, std::string>;

// Where the preferences live between runs: a file in the data folder, or memory for tests and
// runs without a data folder.
class PrefsBackend {
public:
    virtual ~PrefsBackend() = default;

    // What storage holds now. Empty when nothing was stored yet, or when nothing stored could be
    // read (the back end logs why and keeps what it could not read).
    virtual PrefsEntries Read() = 0;

    // Replaces everything stored by `entries` and returns once that would survive a crash. On
    // false the back end has logged an error and storage holds what it held before.
    virtual bool Write(const PrefsEntries& entries) = 0;
};

}  // namespace engine
