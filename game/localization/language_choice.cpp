/*
 * Picks the game's language by matching names against the localisation table. At start the stored
 * choice is tried first, then the system's locales in order, then the fallback. The options button
 * instead steps to the table's next language, switches to it and stores it. Names are compared in
 * upper case, but what is returned from the table keeps the table's own spelling.
 */
#include "game/localization/language_choice.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>

#include "engine/prefs/preferences.h"
#include "game/app/debug.h"
#include "game/audio/uisfx_manager.h"
#include "game/localization/localization.h"

namespace game {

namespace {

std::string Upper(std::string text) {
    // The lambda takes an unsigned char because toupper is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// "de_DE.UTF-8@euro" -> {"DE", "DE"}; "fr" -> {"FR", ""}.
std::pair<std::string, std::string> Split(const std::string& locale) {
    std::string name = locale.substr(0, locale.find_first_of(".@"));
    // Both separators are accepted, so the same split serves locales such as "pt_BR" and table
    // names such as "PT-BR".
    const size_t cut = name.find_first_of("_-");
    if (cut == std::string::npos) {
        return {Upper(name), ""};
    }
    return {Upper(name.substr(0, cut)), Upper(name.substr(cut + 1))};
}

// The code must already be in upper case. The result points into `available` and is valid only as
// long as that vector is left unchanged.
const std::string* Find(const std::vector<std::string>& available, const std::string& code) {
    for (const std::string& language : available) {
        if (Upper(language) == code) {
            return &language;
        }
    }
    return nullptr;
}

std::vector<std::string> TableLanguages() {
    try {
        // The table has to be loaded before its languages can be listed.
        Localization::Init(false);
    } catch (const std::runtime_error&) {
        // Logged by the load; the game stays in English.
    }
    return Localization::Languages();
}

}  // namespace

std::string LanguageChoice::PreferredLanguage(const std::vector<std::string>& locales,
                                              const std::vector<std::string>& available) {
    // Each locale goes through all three kinds of match before the next is looked at, so a loose
    // match for an earlier locale beats an exact one for a later.
    for (const std::string& locale : locales) {
        const auto [language, region] = Split(locale);
        // "C.UTF-8" is skipped too, since the split has already cut it down to "C".
        if (language.empty() || language == "C" || language == "POSIX") {
            continue;
        }
        if (!region.empty()) {
            const std::string both = language + "-";
            if (const std::string* found = Find(available, both + region)) {
                return *found;
            }
        }
        if (const std::string* found = Find(available, language)) {
            return *found;
        }
        // "pt_PT" gets here after "PT-PT" and "PT" both failed, and finds "PT-BR". With several
        // regions of one language, the table's order decides.
        for (const std::string& candidate : available) {
            if (Split(candidate).first == language) {
                return candidate;
            }
        }
    }
    return kFallback;
}

std::vector<std::string> LanguageChoice::SystemLocales() {
    std::vector<std::string> locales;
    if (const char* list = std::getenv("LANGUAGE")) {
        std::string rest = list;
        // "fr:de" yields "fr" and leaves "de"; then no colon is found, the whole rest is taken and
        // the loop ends.
        for (size_t colon = rest.find(':'); !rest.empty(); colon = rest.find(':')) {
            locales.push_back(rest.substr(0, colon));
            rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
        }
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // A variable that is set but empty counts as not set.
        if (const char* value = std::getenv(name); value && *value) {
            locales.emplace_back(value);
        }
    }
    return locales;
}

void LanguageChoice::ApplyAtStart() {
    ApplyAtStart(SystemLocales());
}

void LanguageChoice::ApplyAtStart(const std::vector<std::string>& systemLocales) {
    const std::vector<std::string> available = TableLanguages();
    const std::string stored = engine::PlayerPrefs::GetString(kPrefsKey);
    if (!stored.empty()) {
        if (const std::string* found = Find(available, Upper(stored))) {
            Localization::SetLanguage(*found);
            return;
        }
        Debug::Log("The stored language " + stored + " is not in the table");
    }
    // Reached with nothing stored or with a stored name the table lacks; the stored entry itself
    // is left as it is.
    Localization::SetLanguage(PreferredLanguage(systemLocales, available));
}

void LanguageChoice::Choose(const std::string& language) {
    Localization::ChangeLanguage(language);
    engine::PlayerPrefs::SetString(kPrefsKey, language);
    engine::PlayerPrefs::Save();
}

std::string LanguageChoice::Next(const std::string& current,
                                 const std::vector<std::string>& available) {
    if (available.empty()) {
        return kFallback;
    }
    for (size_t i = 0; i < available.size(); ++i) {
        if (Upper(available[i]) == Upper(current)) {
            // The remainder wraps the last language to the first: with six languages, index 5
            // gives (5 + 1) % 6 = 0.
            return available[(i + 1) % available.size()];
        }
    }
    return available.front();
}

void LanguageButton::OnClick() {
    UISFXManager::ClickSound();
    LanguageChoice::Choose(LanguageChoice::Next(Localization::Language(), TableLanguages()));
}

}  // namespace game
