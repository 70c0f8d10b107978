/*
 * Converts bytes to Base64 text and back, three bytes to four characters, through a 24-bit group.
 * Decoding is strict: a wrong length, a foreign character, misplaced padding or stray bits give
 * nullopt, never a partial result, while empty text gives an empty vector.
 */
#include "game/state/base64.h"

#include <array>

namespace game {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kNotInAlphabet = -1;

constexpr std::array<int8_t, 256> MakeValues() {
    std::array<int8_t, 256> values{};
    // Zero cannot mark a missing character, since it is the value of 'A'.
    values.fill(kNotInAlphabet);
    for (int i = 0; i < 64; ++i) {
        values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    }
    return values;
}
constexpr std::array<int8_t, 256> kValues = MakeValues();

int ValueOf(char c) {
    // The cast matters where char is signed: a byte above 127 would otherwise give a negative
    // index.
    return kValues[static_cast<unsigned char>(c)];
}

}  // namespace

std::string Base64::Encode(const std::vector<uint8_t>& bytes) {
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters. Filling with '='
    // puts the padding in place beforehand.
    std::string text((bytes.size() + 2) / 3 * 4, '=');
    char* out = text.data();
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t group =
            (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | uint32_t{bytes[i + 2]};
        *out++ = kAlphabet[(group >> 18) & 63];
        *out++ = kAlphabet[(group >> 12) & 63];
        *out++ = kAlphabet[(group >> 6) & 63];
        *out++ = kAlphabet[group & 63];
    }
    const size_t left = bytes.size() - i;
    if (left > 0) {
        // One or two bytes: two or three characters, and the "=" already in place.
        const uint32_t group =
            (uint32_t{bytes[i]} << 16) | (left == 2 ? uint32_t{bytes[i + 1]} << 8 : 0);
        *out++ = kAlphabet[(group >> 18) & 63];
        *out++ = kAlphabet[(group >> 12) & 63];
        if (left == 2) {
            *out++ = kAlphabet[(group >> 6) & 63];
        }
    }
    return text;
}

std::optional<std::vector<uint8_t>> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    size_t padding = 0;
    if (!text.empty() && text.back() == '=') {
        // Reading the second-last character is in range, as text that is not empty has at least 4
        // here.
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const size_t padded = last ? padding : 0;
        uint32_t group = 0;
        for (size_t j = 0; j < 4; ++j) {
            // With padded = 2 the positions 2 and 3 are skipped, each shifting in six zero bits so
            // the bytes below stay aligned.
            if (j >= 4 - padded) {
                group <<= 6;
                continue;
            }
            const int value = ValueOf(text[i + j]);
            if (value == kNotInAlphabet) {
                return std::nullopt;  // "=" included: it is only allowed as the final padding
            }
            group = (group << 6) | static_cast<uint32_t>(value);
        }
        const uint8_t b0 = static_cast<uint8_t>(group >> 16);
        const uint8_t b1 = static_cast<uint8_t>(group >> 8);
        const uint8_t b2 = static_cast<uint8_t>(group);
        bytes.push_back(b0);
        if (padded == 2) {
            // The unused bits must be zero, so each byte sequence has one accepted spelling:
            // "QQ==" gives 0x41, while "QR==" leaves b1 = 0x10 and is refused.
            if (b1 != 0 || b2 != 0) {
                return std::nullopt;
            }
            continue;
        }
        bytes.push_back(b1);
        if (padded == 1) {
            if (b2 != 0) {
                return std::nullopt;
            }
            continue;
        }
        bytes.push_back(b2);
    }
    return bytes;
}

}  // namespace game
