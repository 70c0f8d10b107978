/*
 * Keeps text labels in step with the current language. Awake subscribes to language changes and
 * does the first lookup through the virtual LanguageChanged, so each subclass fills its own kind
 * of text. Failures surface as exceptions and end in one log line, while OnEnable adds the suffix
 * from the translation last stored.
 */
#include "game/localization/loc_base.h"

#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/render/world_text.h"
#include "engine/ui/text.h"
#include "game/app/debug.h"
#include "game/localization/localization.h"

namespace game {

namespace {

engine::ui::Text& RequireLabel(LocBase& base) {
    engine::ui::Text* label = base.textComponent();
    if (!label) {
        throw std::runtime_error("no text label");
    }
    return *label;
}

}  // namespace

engine::ui::Text* LocBase::textComponent() {
    // Only a label that was found is cached. After a miss the object is searched again on the next
    // call, so a label added later is picked up.
    if (!_textComponent.get()) {
        _textComponent = gameObject()->GetComponent<engine::ui::Text>();
    }
    return _textComponent.get();
}

void LocBase::Awake() {
    languageSubscription_ =
        Localization::OnLanguageChange().Subscribe({this, &LocBase::OnLanguageChange});
    LanguageChanged();
}

void LocBase::LogWrapped() {
    Debug::Log("txtlocbase = null wrapped");
}

void LocBase::LanguageChanged() {
    try {
        // The translation is stored before the label is required, so it is kept even when there is
        // no label to show it.
        translation = Localization::Value(key, "");
        RequireLabel(*this).SetText(translation);
    } catch (const std::exception&) {
        LogWrapped();
    }
}

void LocLabel::OnEnable() {
    // Until a lookup has succeeded the label keeps the text it was made with.
    engine::ui::Text* label = textComponent();
    if (label && !translation.empty()) {
        label->SetText(translation + additionalText);
    }
}

void LocLabelValue::LanguageChanged() {
    try {
        // With "300" as the replacement, "{0} COINS" becomes "300 COINS".
        translation = Localization::ReplaceValue(key, replaceString, "");
        RequireLabel(*this).SetText(translation);
    } catch (const std::exception&) {
        LogWrapped();
    }
}

engine::WorldText* MeshTextLocalization::meshText() {
    if (!_meshText.get()) {
        _meshText = gameObject()->GetComponent<engine::WorldText>();
    }
    return _meshText.get();
}

void MeshTextLocalization::LanguageChanged() {
    try {
        translation = Localization::Value(key, "");
        engine::WorldText* text = meshText();
        // By now the translation is set, so a UI label on the same object can still show it in
        // OnEnable.
        if (!text) {
            throw std::runtime_error("no 3D text");
        }
        // The blank is there even with an empty suffix: "START" is shown as "START ".
        text->text = translation + " " + additionalText;
    } catch (const std::exception&) {
        LogWrapped();
    }
}

void MeshTextLocalization::OnEnable() {
    // Until a lookup has succeeded the label keeps the text it was made with.
    engine::ui::Text* label = textComponent();
    if (label && !translation.empty()) {
        label->SetText(translation + additionalText);
    }
}

}  // namespace game
