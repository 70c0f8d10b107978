/*
 * Holds Crc32 to zlib's own result over empty, short, binary and long input, and over one text fed
 * in two pieces.
 */
#include "engine/prefs/crc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace engine {
namespace {

uint32_t Zlib(const std::string& text, uint32_t start = 0) {
    return static_cast<uint32_t>(
        crc32_z(start, reinterpret_cast<const Bytef*>(text.data()), text.size()));
}

// Saved preferences written with zlib's CRC-32 must still check out, and the other way round.
TEST(Crc32Test, MatchesZlib) {
    std::string everyByte;
    for (int i = 0; i < 256; ++i) {
        everyByte.push_back(static_cast<char>(i));
    }
    const std::string cases[] = {"",
                                 "a",
                                 "123456789",
                                 everyByte,
                                 R"({"entries":{"data":"progress"}})",
                                 std::string(10000, '\xff')};
    for (const std::string& text : cases) {
        EXPECT_EQ(Crc32(text), Zlib(text)) << text.size() << " bytes";
    }
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);  // the published check value
}

TEST(Crc32Test, ContinuesAcrossPieces) {
    const std::string whole = "the quick brown fox jumps over the lazy dog";
    // The text has 43 bytes, so the cuts fall at 0, 7 and so on up to 42. At 0 the first piece is
    // empty and hands on 0, the same value a fresh start uses; at 42 the second piece is the last
    // letter alone.
    for (size_t cut = 0; cut <= whole.size(); cut += 7) {
        EXPECT_EQ(Crc32(whole.substr(cut), Crc32(whole.substr(0, cut))), Zlib(whole)) << cut;
    }
}

}  // namespace
}  // namespace engine
