/*
 * Reads the packaged XML texts into one map from language plus key to text and answers lookups
 * from it. A lookup that finds the table unloaded runs Init, which hands each named asset to
 * ReadLocalizationXml; the reader fills the map and the list of languages it meets. Lookups join
 * language and key, lowercase them and search the map, and the placeholder methods work on what
 * the lookup returns. Language, load flag and listeners share one table held by the engine, so
 * changing the language needs no second load.
 */
#include "game/localization/localization.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string_view>

#include <rapidxml/rapidxml.hpp>

#include "engine/core/asset_registry.h"
#include "engine/engine.h"
#include "game/app/debug.h"

namespace game {

namespace {

// The table's state for one run, kept by the engine.
struct LocalizationTable {
    // The first text stored for an entry stays: the reader checks for the entry before it adds
    // one.
    std::map<std::string, std::string> _content;
    std::vector<std::string> languages;
    std::string language = "EN";
    // True once a load has been started, even if it then failed.
    bool isInit = false;
    engine::Event<> onLanguageChange;
};

LocalizationTable& Table() {
    return engine::Engine::Get().Service<LocalizationTable>();
}

std::string Lowercased(std::string text) {
    // std::tolower is undefined for negative values, which the bytes of a non-ASCII letter can be
    // where char is signed; hence the unsigned char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The node's name without its namespace prefix, as the document model names it: elements by
// their tag, text by "#text", CDATA by "#cdata-section", comments by "#comment".
std::string LocalName(const rapidxml::xml_node<>& node) {
    switch (node.type()) {
        case rapidxml::node_element: {
            const std::string name(node.name(), node.name_size());
            const size_t colon = name.find(':');
            return colon == std::string::npos ? name : name.substr(colon + 1);
        }
        // No well-formed element name begins with '#', so these entries cannot take the place of a
        // language's text.
        case rapidxml::node_data:
            return "#text";
        case rapidxml::node_cdata:
            return "#cdata-section";
        case rapidxml::node_comment:
            return "#comment";
        case rapidxml::node_declaration:
            return "xml";
        case rapidxml::node_doctype:
            return "#doctype";
        case rapidxml::node_pi:
            return std::string(node.name(), node.name_size());
        default:
            return "#document";
    }
}

// All the text inside `node`, entities decoded; a text, CDATA or comment node's own value.
std::string InnerText(const rapidxml::xml_node<>& node) {
    if (node.type() != rapidxml::node_element) {
        return node.type() == rapidxml::node_declaration
                   ? std::string()
                   : std::string(node.value(), node.value_size());
    }
    std::string text;
    // Walks the children instead of taking the element's own value, which in rapidxml holds just
    // its first piece of text. Text before, inside and after a nested element is joined in
    // document order; comments are left out.
    for (const rapidxml::xml_node<>* child = node.first_node(); child;
         child = child->next_sibling()) {
        if (child->type() == rapidxml::node_data || child->type() == rapidxml::node_cdata) {
            text.append(child->value(), child->value_size());
        } else if (child->type() == rapidxml::node_element) {
            text += InnerText(*child);
        }
    }
    return text;
}

const rapidxml::xml_node<>* ChildAt(const rapidxml::xml_node<>& parent, int index) {
    const rapidxml::xml_node<>* child = parent.first_node();
    for (int i = 0; child && i < index; ++i) {
        child = child->next_sibling();
    }
    return child;
}

std::string ReplacePlaceholders(std::string text, const std::vector<std::string>& values) {
    for (size_t i = 0; i < values.size(); ++i) {
        std::string mark = "{";
        mark += std::to_string(i);
        mark += '}';
        // The search goes on behind the inserted value, so a value holding its own mark cannot
        // loop for ever. With the values 50 and 7, "SELL: {0} BUY {1}" becomes "SELL: 50 BUY {1}",
        // then "SELL: 50 BUY 7".
        for (size_t at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + values[i].size())) {
            text.replace(at, mark.size(), values[i]);
        }
    }
    return text;
}

// What a person writing the table can get wrong about spaces: a text that would show a stray
// space at an end, and a French ? ! : or ; after an ordinary space, where a line may break and
// leave the mark alone (French wants a no-break space there). Empty when the text is right.
std::string SpacingFault(const std::string& language, const std::string& text) {
    if (!text.empty() && (text.front() == ' ' || text.back() == ' ')) {
        return "begins or ends with a space";
    }
    if (Lowercased(language) == "fr") {
        // Testing i + 1 keeps an empty text out of the loop, where size() - 1 would wrap. In
        // "VENTE : {0}" the space at 5 before the colon at 6 is reported; a no-break space passes,
        // being two other bytes in UTF-8.
        for (size_t i = 0; i + 1 < text.size(); ++i) {
            if (text[i] == ' ' && std::string_view("?!:;").find(text[i + 1]) != std::string::npos) {
                return std::string("has a breaking space before \"") + text[i + 1] +
                       "\" (write &#160;)";
            }
        }
    }
    return {};
}

}  // namespace

void ReadLocalizationXml(const std::string& xml, const std::string& assetName,
                         std::map<std::string, std::string>& content,
                         std::vector<std::string>& languages) {
    // The reader writes into its buffer and points into it; the buffer outlives the document.
    std::vector<char> buffer(xml.begin(), xml.end());
    buffer.push_back('\0');
    rapidxml::xml_document<> document;
    try {
        // The declaration is kept as a node because the root is found by its position after it;
        // comments are kept and become entries. Without the closing-tag check rapidxml would
        // accept an EN element closed as DE.
        document.parse<rapidxml::parse_declaration_node | rapidxml::parse_comment_nodes |
                       rapidxml::parse_validate_closing_tags>(buffer.data());
    } catch (const rapidxml::parse_error& error) {
        // parse_error is not a std::runtime_error, so the handlers in Init and Format would not
        // catch it as it is.
        throw std::runtime_error(assetName + ": malformed XML: " + error.what());
    }
    // Node 0 is the XML declaration and node 1 the root, so the text must open with the
    // declaration and have the root as its next node. Only the root's first child is read as the
    // group.
    const rapidxml::xml_node<>* root = ChildAt(document, 1);
    const rapidxml::xml_node<>* group = root ? root->first_node() : nullptr;
    if (!group) {
        throw std::runtime_error(assetName + ": no group of keys below the root element");
    }
    for (const rapidxml::xml_node<>* key = group->first_node(); key; key = key->next_sibling()) {
        if (key->type() != rapidxml::node_element || LocalName(*key) != "Key") {
            continue;
        }
        const rapidxml::xml_attribute<>* name = key->first_attribute("name");
        if (!name) {
            throw std::runtime_error(assetName + ": a Key without the attribute name");
        }
        const std::string keyName(name->value(), name->value_size());
        for (const rapidxml::xml_node<>* entry = key->first_node(); entry;
             entry = entry->next_sibling()) {
            const std::string language = LocalName(*entry);
            // Joins "EN" and "Start" to "enstart", so keys that differ only in case count as
            // duplicates below.
            const std::string entryKey = Lowercased(language + keyName);
            if (content.count(entryKey)) {
                std::string message = "KEY:[" + entryKey;
                message += "]in localization present ";
                message += assetName;
                Debug::LogError(message);
                continue;
            }
            const std::string text = InnerText(*entry);
            // A comment's text may well begin with a space, so only elements are checked. A fault
            // is just reported; the text is stored all the same.
            if (entry->type() == rapidxml::node_element) {
                if (const std::string fault = SpacingFault(language, text); !fault.empty()) {
                    std::string message = assetName;
                    message += ": the " + language;
                    message += " text of " + keyName;
                    message += " " + fault;
                    engine::Log::Warning(message);
                }
            }
            content.emplace(entryKey, text);
            // Keeps names such as "#comment" out of the list. Codes are compared as written, so
            // "EN" and "en" would both be listed.
            if (entry->type() == rapidxml::node_element &&
                std::find(languages.begin(), languages.end(), language) == languages.end()) {
                languages.push_back(language);
            }
        }
    }
}

void Localization::Init(bool forceInit) {
    LocalizationTable& table = Table();
    if (table.isInit && !forceInit) {
        return;
    }
    // Set first: a load that fails below is not tried again by later lookups.
    table.isInit = true;
    for (const std::string& assetName : AssetNames()) {
        try {
            const std::shared_ptr<engine::TextAsset> asset =
                engine::Engine::Get().assets.Find<engine::TextAsset>(assetName);
            // Thrown inside the try so that a missing asset is logged like a malformed one.
            if (!asset) {
                throw std::runtime_error("the text asset " + assetName + " is missing");
            }
            ReadLocalizationXml(asset->text, assetName, table._content, table.languages);
        } catch (const std::runtime_error& error) {
            Debug::LogErrorWOPause(std::string("Localization: ") + error.what());
            throw;
        }
    }
}

bool Localization::IsInit() {
    return Table().isInit;
}

std::string Localization::Value(const std::string& _key, const std::string& lang) {
    if (!IsInit()) {
        Init(false);
    }
    LocalizationTable& table = Table();
    const std::string language = lang.empty() ? table.language : lang;
    const auto it = table._content.find(Lowercased(language + _key));
    if (it != table._content.end() && !it->second.empty()) {
        return it->second;
    }
    // Names the current language even when `lang` asked for another, and the key as the caller
    // spelled it.
    return "[" + table.language + _key + "] No Text defined";
}

std::string Localization::ReplaceValue(const std::string& _key, const std::string& _replaceText,
                                       const std::string& _lang) {
    std::string text = Value(_key, _lang);
    // Each brace is a piece of its own between the pieces around it, empty pieces included.
    static const std::regex kBraces("([{])|([}])");
    // "A{0}B{1}C" splits into A, {, 0, }, B, {, 1, }, C; pieces 0 and 4 around the replacement 500
    // give "A500B".
    std::vector<std::string> pieces;
    size_t from = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), kBraces), end; it != end; ++it) {
        const size_t at = static_cast<size_t>(it->position());
        pieces.push_back(text.substr(from, at - from));
        pieces.push_back(it->str());
        from = at + 1;
    }
    pieces.push_back(text.substr(from));
    // One brace makes three pieces and two make five, so this asks for at least two braces.
    if (pieces.size() > 4) {
        return pieces[0] + _replaceText + pieces[4];
    }
    return text;
}

std::string Localization::Format(const std::string& _key, const std::vector<std::string>& values) {
    try {
        // Value throws only when it runs the load itself. That load has set isInit by then, so the
        // second call below returns the missing-key text without throwing.
        return ReplacePlaceholders(Value(_key, ""), values);
    } catch (const std::runtime_error&) {
        // Logged by the load; the table stays as it is.
        return Value(_key, "");
    }
}

void Localization::ChangeLanguage(const std::string& _language) {
    LocalizationTable& table = Table();
    // Stored before the listeners run, because they look their texts up in it. The code is not
    // checked against the languages loaded.
    table.language = _language;
    table.onLanguageChange.Invoke();
}

std::string Localization::Language() {
    return Table().language;
}

void Localization::SetLanguage(std::string language) {
    Table().language = std::move(language);
}

engine::Event<>& Localization::OnLanguageChange() {
    return Table().onLanguageChange;
}

// Does not load the table: the list is empty until a first lookup or Init has run.
std::vector<std::string> Localization::Languages() {
    return Table().languages;
}

const std::vector<std::string>& Localization::AssetNames() {
    // Init reads them in this order, so an entry in an earlier asset would win over the same one
    // in a later asset.
    static const std::vector<std::string> names = {"Localization"};
    return names;
}

}  // namespace game
