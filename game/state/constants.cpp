/*
 * Turns three build settings into the program's link and key strings, and stops the build when one
 * is missing or has the wrong form. The preprocessor tests that each is defined; the two constexpr
 * checks then run inside static_assert, so nothing is checked at run time.
 */
#include "game/state/constants.h"

#include <string_view>

#ifndef SUDSVILLE_RATE_URL
#error "SUDSVILLE_RATE_URL is a build setting (game/CMakeLists.txt)"
#endif
#ifndef SUDSVILLE_TERMS_OF_USE_URL
#error "SUDSVILLE_TERMS_OF_USE_URL is a build setting (game/CMakeLists.txt)"
#endif
#ifndef SUDSVILLE_ANALYTICS_KEY
#error "SUDSVILLE_ANALYTICS_KEY is a build setting (game/CMakeLists.txt)"
#endif

namespace game {

namespace {

constexpr bool IsSecureLink(std::string_view url) {
    return url.starts_with("https://") && url.size() > 8;
}

constexpr bool IsKeyForm(std::string_view key) {
    if (key.size() != 36) {
        return false;
    }
    for (size_t i = 0; i < key.size(); ++i) {
        // Groups of 8, 4, 4, 4 and 12 digits put the hyphens at 8, 13, 18 and 23: 32 digits and 4
        // hyphens make 36.
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = key[i];
        if (hyphen ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

// A mistyped setting is a broken build, not a surprise for a player.
static_assert(IsSecureLink(SUDSVILLE_RATE_URL), "SUDSVILLE_RATE_URL must be an https link");
static_assert(IsSecureLink(SUDSVILLE_TERMS_OF_USE_URL),
              "SUDSVILLE_TERMS_OF_USE_URL must be an https link");
static_assert(IsKeyForm(SUDSVILLE_ANALYTICS_KEY),
              "SUDSVILLE_ANALYTICS_KEY must be 8-4-4-4-12 lowercase hexadecimal digits");

}  // namespace

const std::string Constants::rateUrl = SUDSVILLE_RATE_URL;
const std::string Constants::TermsOfUseUrl = SUDSVILLE_TERMS_OF_USE_URL;
const std::string Constants::analyticsKey = SUDSVILLE_ANALYTICS_KEY;

}  // namespace game
