#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Base64 with the standard alphabet (A-Z a-z 0-9 + /), "=" padding and no line breaks. None of
// the libraries the game builds on offers it.
struct Base64 {
    static std::string Encode(const std::vector<uint8_t>& bytes);
    // The bytes of `text`, or nothing when it is not canonical Base64 of that form: a length that
    // is not a multiple of 4, a character outside the alphabet (white space included), padding
    // anywhere but at the end, or padding bits that are not zero.
    static std::optional<std::vector<uint8_t>> Decode(std::string_view text);
};

}  // namespace game
