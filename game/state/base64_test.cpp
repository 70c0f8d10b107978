#include "game/state/base64.h"

#include <gtest/gtest.h>

namespace game {
namespace {

std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(Base64Test, StandardVectorsEncodeAndDecode) {
    struct Case {
        const char* bytes;
        const char* text;
    };
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xfb\xff\xbf", "+/+/"},  // the two characters beyond letters and digits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Base64::Encode(Bytes(c.bytes)), c.text);
        EXPECT_EQ(Base64::Decode(c.text), Bytes(c.bytes));
    }
}

TEST(Base64Test, EveryByteValueAtEveryPositionComesBack) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 256 * 3 + 2; ++i) {
        bytes.push_back(static_cast<uint8_t>(i * 7 + i / 256));
        const std::string text = Base64::Encode(bytes);
        ASSERT_EQ(text.size() % 4, 0u);
        ASSERT_EQ(text.find_first_of("\r\n"), std::string::npos);
        ASSERT_EQ(Base64::Decode(text), bytes) << bytes.size();
    }
}

TEST(Base64Test, AnythingButCanonicalTextIsRefused) {
    const char* cases[] = {
        "Zg=",     // length not a multiple of 4
        "Zg",      // padding missing
        "Zm9v\n",  // line break
        "Zm9v\r\nZm9v",
        "Zm 9v",     // space
        "Zg==Zg==",  // padding in the middle
        "=Zg=",      // padding in front
        "Z===",      // three padding characters
        "====",
        "Zh==",  // padding bits not zero
        "Zm9=",
        "Zm9v!A==",  // outside the alphabet
        "-_-_",      // the URL-safe alphabet is another one
        "Zm9v\xc3\xa9==",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Base64::Decode(text).has_value());
    }
}

}  // namespace
}  // namespace game
