#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace game {

// Which language the game speaks: the player's own choice from the options panel when there is
// one (kept in its own preferences entry, beside the progress record), else the system's
// preferred language when the table has it, else English.
class LanguageChoice {
public:
    static constexpr const char* kPrefsKey = "language";
    static constexpr const char* kFallback = "EN";

    // The first of `locales` ("de_DE.UTF-8", "pt_BR", "fr", ...) that `available` holds ("DE",
    // "PT-BR", ...), matched whatever the case: the language with its region first, then the
    // language alone, then any of the table's languages of that language ("pt" finds "PT-BR").
    // "C" and "POSIX" say nothing. kFallback when none matches.
    static std::string PreferredLanguage(const std::vector<std::string>& locales,
                                         const std::vector<std::string>& available);
    // The system's preferred locales, most wanted first: LANGUAGE (a list split at ':'), then
    // LC_ALL, LC_MESSAGES and LANG.
    static std::vector<std::string> SystemLocales();
    // Sets the language for this run, before the first label is made: the stored choice if the
    // table has it, else the system's. Tells nobody.
    static void ApplyAtStart();
    // The same with the system's preferred locales given (a browser's navigator.languages).
    static void ApplyAtStart(const std::vector<std::string>& systemLocales);
    // Switches to `language` now (every label follows) and stores the choice.
    static void Choose(const std::string& language);
    // The table's language after `current` (wrapping round); kFallback with an empty table.
    static std::string Next(const std::string& current, const std::vector<std::string>& available);
};

// The options panel's language button: each tap switches to the table's next language.
class LanguageButton : public engine::Behaviour {
public:
    void OnClick();
};

}  // namespace game
