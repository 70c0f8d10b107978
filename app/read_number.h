#pragma once

#include <string>

namespace app {

// A decimal number filling the whole word, as std::from_chars reads one (no sign '+', no
// leading space, no hexadecimal); false when the word is anything else or out of range.
bool ReadNumber(const std::string& word, double& value);

}  // namespace app
