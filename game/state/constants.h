#pragma once

#include <string>

namespace game {

// The timed cash and the outside links. The links and the analytics key are build settings
// (SUDSVILLE_RATE_URL, SUDSVILLE_TERMS_OF_USE_URL, SUDSVILLE_ANALYTICS_KEY in CMake); the
// defaults are harmless placeholders, the shipped build supplies its own.
class Constants {
public:
    // Money granted by the timed cash.
    static constexpr int needCashAmmount = 300;
    // Seconds after taking the timed cash before it can be taken again.
    static constexpr float needCashTimePeriod = 300.0f;

    // The game's page in the application store, opened by the rating dialog.
    static const std::string rateUrl;
    // The terms-of-use document, opened from the entry screen.
    static const std::string TermsOfUseUrl;
    // The analytics SDK's key: 8-4-4-4-12 lowercase hexadecimal digits.
    static const std::string analyticsKey;
};

}  // namespace game
