#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// Text from the page's JavaScript: a call that left a string in Module.sudsvilleText returned its
// UTF-8 length (or -1 for none); this copies it out.
std::optional<std::string> TakePageText(int length);

// Splits text at its line breaks; no empty last line.
std::vector<std::string> PageLines(const std::string& text);

}  // namespace engine
