#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/event.h"

namespace game {

// The game's texts by key and language, read once from the packaged XML text asset
// "Localization" (assets/Localization.xml):
//
//   <?xml version="1.0" encoding="utf-8"?>
//   <Localization>
//     <Keys>
//       <Key name="Start"><EN>START</EN><DE>LOS</DE></Key>
//     </Keys>
//   </Localization>
//
// An entry is the language code followed by the key, lowercased ("enstart"), so keys and
// languages match whatever their case. The table loads on the first lookup; a load that fails
// throws once to that caller and is never tried again, so later lookups answer with the
// missing-key text. Every label that shows a text from here listens to OnLanguageChange.
//
// The state belongs to the running engine (one per run): a fresh engine starts unloaded, in
// English, with nobody listening.
class Localization {
public:
    // Loads the table unless it is loaded and `forceInit` is false. A forced load reads the asset
    // again on top of what is there: every entry already present is logged as a duplicate.
    // Throws std::runtime_error when the asset is missing or malformed (after logging why).
    static void Init(bool forceInit);
    static bool IsInit();

    // The text for `_key` in `lang` (the current language when empty), or
    // "[" + Language + _key + "] No Text defined" when the table has none or an empty one.
    static std::string Value(const std::string& _key, const std::string& lang);
    // Value with its first placeholder replaced: the text up to the first brace, then
    // `_replaceText`, then the text between the second and the third brace. A text with fewer
    // than two braces comes back unchanged.
    static std::string ReplaceValue(const std::string& _key, const std::string& _replaceText,
                                    const std::string& _lang);
    // Value in the current language with every "{0}", "{1}", ... replaced by `values[0]`,
    // `values[1]`, ...; for the texts that code puts together. A table that fails to load gives
    // the missing-key text here instead of throwing.
    static std::string Format(const std::string& _key, const std::vector<std::string>& values);

    // Sets the language and tells every listener, in the order they subscribed.
    static void ChangeLanguage(const std::string& _language);
    static std::string Language();
    // Sets the language without telling anybody.
    static void SetLanguage(std::string language);
    static engine::Event<>& OnLanguageChange();

    // The language codes the loaded table holds texts in, in the order they first appear.
    static std::vector<std::string> Languages();

    // The asset names read by Init.
    static const std::vector<std::string>& AssetNames();
};

// Reads one asset's text into `content` (entry key -> text). A duplicate entry is logged through
// Debug::LogError and keeps the first text; the element order and the other rules are described
// in localization.cpp. Throws std::runtime_error on a shape it cannot read; what was read before
// stays in `content`. `languages` collects the codes seen.
void ReadLocalizationXml(const std::string& xml, const std::string& assetName,
                         std::map<std::string, std::string>& content,
                         std::vector<std::string>& languages);

}  // namespace game
