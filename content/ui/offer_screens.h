#pragma once

#include <memory>

namespace engine {
struct ObjectTemplate;
}

namespace content {

// The offer sequence "OfferRootDialogue" with its four offer windows (qualities 1 to 3 and the
// special offer) and the confetti. Buttons, by name: "OfferAcceptButton", "OfferNextButton",
// "OfferSpecialButton", "OfferDoubleButton", "OfferNoThanksButton".
std::shared_ptr<engine::ObjectTemplate> OfferSequenceTemplate();

// Offer window of `quality` (1 to 4), "OfferWindow" on a full-screen shade.
std::shared_ptr<engine::ObjectTemplate> OfferWindowTemplate(int quality);

// A burst of bright paper pieces above the platform with a pop, made at the top level.
std::shared_ptr<engine::ObjectTemplate> ConfettiTemplate();

}  // namespace content
