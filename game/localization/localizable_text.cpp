#include "game/localization/localizable_text.h"

#include <stdexcept>

#include "game/app/util.h"
#include "game/localization/localization.h"

namespace game {

void LocalizableText::SetText(std::string value) {
    if (!started_) {
        // Typed in while the label is made: shown until the first frame looks it up.
        text_ = std::move(value);
        return;
    }
    text_ = Localization::Value(value, "");
    keyText = std::move(value);
}

void LocalizableText::SetNonLocalizableText(std::string value) {
    text_ = std::move(value);
    keyText = kNonLocalizable;
}

void LocalizableText::Localize() {
    if (!keyText.empty() && keyText != kNonLocalizable) {
        SetText(keyText);
    }
}

void LocalizableText::Start() {
    engine::ui::Text::Start();
    started_ = true;
    if (keyText.empty()) {
        keyText = text_;
    }
    GetLocal();
}

void LocalizableText::GetLocal() {
    try {
        Localization::Init(false);
    } catch (const std::runtime_error&) {
        // Logged by the load: the label keeps the text it was made with.
        return;
    }
    Util::WaitUntil(
        this, [this] { Localize(); }, [] { return Localization::IsInit(); });
}

void LocalizableText::OnEnable() {
    engine::ui::Text::OnEnable();
    languageSubscription_ =
        Localization::OnLanguageChange().Subscribe({this, &LocalizableText::Localize});
}

void LocalizableText::OnDisable() {
    engine::ui::Text::OnDisable();
    languageSubscription_.Reset();
}

}  // namespace game
