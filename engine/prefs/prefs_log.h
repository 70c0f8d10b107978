#pragma once

#include <string>

namespace engine {

// The preferences store may be used before an engine runs (benchmarks, tools): these write to the
// engine's log when there is one and to stderr otherwise.
void PrefsLogError(const std::string& message);
void PrefsLogWarning(const std::string& message);

}  // namespace engine
