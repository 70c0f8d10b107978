#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// Creates or replaces `path` with `bytes`, checking every write, the flush to the disk and the
// close. Nothing on success; else what went wrong, and the half-written file is removed, so a
// full disk never leaves a truncated file that looks like a finished one.
std::optional<std::string> WriteWholeFile(const std::string& path,
                                          const std::vector<unsigned char>& bytes);

}  // namespace engine
