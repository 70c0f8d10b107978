/*
 * Checks the attribution settings at compile time and hands them to the SDK when the component
 * starts.
 */
#include "game/services/attribution_wrapper.h"

#include <string_view>

#include "packages/attribution/attribution_sdk.h"

#ifndef SUDSVILLE_ATTRIBUTION_DEV_KEY
#error "SUDSVILLE_ATTRIBUTION_DEV_KEY is a build setting (game/CMakeLists.txt)"
#endif
#ifndef SUDSVILLE_ATTRIBUTION_CALLBACKS
#error "SUDSVILLE_ATTRIBUTION_CALLBACKS is a build setting (game/CMakeLists.txt)"
#endif

namespace game {

namespace {

// Letters and digits only, with no hyphen or underscore, and exactly 22 of them. The static_assert
// needs it to be constexpr.
constexpr bool IsDevKeyForm(std::string_view key) {
    if (key.size() != 22) {
        return false;
    }
    for (char c : key) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
            return false;
        }
    }
    return true;
}

static_assert(IsDevKeyForm(SUDSVILLE_ATTRIBUTION_DEV_KEY),
              "SUDSVILLE_ATTRIBUTION_DEV_KEY must be 22 letters and digits");
// Only emptiness is tested, so a misspelt object name still compiles.
static_assert(std::string_view(SUDSVILLE_ATTRIBUTION_CALLBACKS).size() > 0,
              "SUDSVILLE_ATTRIBUTION_CALLBACKS names an object");

}  // namespace

const std::string AttributionWrapper::defaultDevKey = SUDSVILLE_ATTRIBUTION_DEV_KEY;
const std::string AttributionWrapper::defaultCallbacksObject = SUDSVILLE_ATTRIBUTION_CALLBACKS;

// Reads the instance's fields, not the static defaults, so a value assigned to them before Start
// is the one used. The key is set before InitSdk, which receives it again with the object's name.
void AttributionWrapper::Start() {
    attribution::AttributionSdk& sdk = attribution::AttributionSdk::Instance();
    sdk.SetDevKey(attributionDevKey);
    sdk.InitSdk(attributionDevKey, attributionCallbacksObject);
}

}  // namespace game
