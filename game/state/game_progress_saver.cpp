#include "game/state/game_progress_saver.h"

#include <chrono>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/prefs/preferences.h"
#include "game/app/debug.h"
#include "game/app/util.h"
#include "game/state/base64.h"

namespace game {

namespace {

using Document = nlohmann::ordered_json;

constexpr const char* kClassKey = "$type";
constexpr const char* kItemClass = "GameDataSaveItem";
constexpr const char* kSettingsClass = "GameSettings";

Document SettingsDocument(const GameSettings& settings) {
    Document document;
    document[kClassKey] = kSettingsClass;
    document["vibrate"] = settings.vibrate;
    document["audio"] = settings.audio;
    document["adDisabled"] = settings.adDisabled;
    return document;
}

Document ItemDocument(const GameDataSaveItem& item) {
    Document profits = Document::object();
    for (const auto& [name, profit] : item.profitSoldHouses) {
        profits[name] = profit;
    }
    Document document;
    document[kClassKey] = kItemClass;
    document["termsOfUseAccepted"] = item.termsOfUseAccepted;
    document["cleanHouses"] = Document::array();
    for (const std::string& name : item.cleanHouses) {
        document["cleanHouses"].push_back(name);
    }
    document["openedDistricts"] = Document::array();
    for (const std::string& district : item.openedDistricts) {
        document["openedDistricts"].push_back(district);
    }
    document["profitSoldHouses"] = std::move(profits);
    document["currentDistrictNum"] = item.currentDistrictNum;
    document["currentBuildingName"] = item.currentBuildingName;
    document["money"] = item.money;
    document["lastShowedOffer"] = item.lastShowedOffer;
    document["isGameRated"] = item.isGameRated;
    document["gameSettings"] = item.gameSettings ? SettingsDocument(*item.gameSettings) : nullptr;
    return document;
}

// Member readers: each is false when the member is missing or of another type than the one the
// game writes, which makes the whole record unreadable.

const Document* Member(const Document& document, const char* name) {
    const auto it = document.find(name);
    return it == document.end() ? nullptr : &*it;
}

bool IsOfClass(const Document& document, const char* className) {
    const Document* type = Member(document, kClassKey);
    return document.is_object() && type && type->is_string() && *type == className;
}

bool Read(const Document& document, const char* name, bool& out) {
    const Document* member = Member(document, name);
    if (!member || !member->is_boolean()) {
        return false;
    }
    out = member->get<bool>();
    return true;
}

bool ReadInt(const Document& value, int& out) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<uint64_t>();
        if (number > static_cast<uint64_t>(std::numeric_limits<int>::max())) {
            return false;
        }
        out = static_cast<int>(number);
        return true;
    }
    if (!value.is_number_integer()) {
        return false;
    }
    const auto number = value.get<int64_t>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
        return false;
    }
    out = static_cast<int>(number);
    return true;
}

bool Read(const Document& document, const char* name, int& out) {
    const Document* member = Member(document, name);
    return member && ReadInt(*member, out);
}

bool Read(const Document& document, const char* name, double& out) {
    const Document* member = Member(document, name);
    if (!member || !member->is_number_float()) {
        return false;
    }
    out = member->get<double>();
    return true;
}

bool Read(const Document& document, const char* name, std::string& out) {
    const Document* member = Member(document, name);
    if (!member || !member->is_string()) {
        return false;
    }
    out = member->get<std::string>();
    return true;
}

bool Read(const Document& document, const char* name, std::vector<std::string>& out) {
    const Document* member = Member(document, name);
    if (!member || !member->is_array()) {
        return false;
    }
    out.clear();
    for (const Document& element : *member) {
        if (!element.is_string()) {
            return false;
        }
        out.push_back(element.get<std::string>());
    }
    return true;
}

bool Read(const Document& document, const char* name, std::map<std::string, int>& out) {
    const Document* member = Member(document, name);
    if (!member || !member->is_object()) {
        return false;
    }
    out.clear();
    for (const auto& [key, value] : member->items()) {
        int profit = 0;
        if (!ReadInt(value, profit)) {
            return false;
        }
        out[key] = profit;
    }
    return true;
}

// A record written before settings existed has no member, or a null one: both read as none.
bool ReadSettings(const Document& document, std::shared_ptr<GameSettings>& out) {
    const Document* member = Member(document, "gameSettings");
    if (!member || member->is_null()) {
        out = nullptr;
        return true;
    }
    if (!IsOfClass(*member, kSettingsClass)) {
        return false;
    }
    auto settings = std::make_shared<GameSettings>();
    if (!Read(*member, "vibrate", settings->vibrate) || !Read(*member, "audio", settings->audio) ||
        !Read(*member, "adDisabled", settings->adDisabled)) {
        return false;
    }
    out = std::move(settings);
    return true;
}

std::optional<GameDataSaveItem> ItemFrom(const Document& document) {
    if (!IsOfClass(document, kItemClass)) {
        return std::nullopt;
    }
    GameDataSaveItem item;
    const bool whole = Read(document, "termsOfUseAccepted", item.termsOfUseAccepted) &&
                       Read(document, "cleanHouses", item.cleanHouses) &&
                       Read(document, "openedDistricts", item.openedDistricts) &&
                       Read(document, "profitSoldHouses", item.profitSoldHouses) &&
                       Read(document, "currentDistrictNum", item.currentDistrictNum) &&
                       Read(document, "currentBuildingName", item.currentBuildingName) &&
                       Read(document, "money", item.money) &&
                       Read(document, "lastShowedOffer", item.lastShowedOffer) &&
                       Read(document, "isGameRated", item.isGameRated) &&
                       ReadSettings(document, item.gameSettings);
    if (!whole) {
        return std::nullopt;
    }
    item.OnDeserialized();
    return item;
}

// 2026-12-23T02:15:07Z, on the game's clock.
std::string TimeOfFinding() {
    const std::time_t now = std::chrono::system_clock::to_time_t(Util::GetCurrentDateTime());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// The BSON reader goes by the elements and their terminator and never checks the document's
// own length; a length that disagrees with the bytes means they are damaged.
bool HoldsOneWholeDocument(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 5) {
        return false;
    }
    const uint32_t length = uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 |
                            uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
    return length == bytes.size();
}

engine::Preferences& Prefs() {
    return engine::Engine::Get().Service<engine::Preferences>();
}

}  // namespace

void GameDataSaveItem::OnDeserialized() {
    if (!gameSettings) {
        gameSettings = std::make_shared<GameSettings>();
    }
}

void GameProgressSaver::Save(const GameDataSaveItem& _item) {
    const std::optional<std::string> text = Serialize(_item);
    if (!text) {
        return;
    }
    engine::PlayerPrefs::SetString(kKey, *text);
    engine::PlayerPrefs::Save();
}

std::optional<GameDataSaveItem> GameProgressSaver::Load() {
    if (!engine::PlayerPrefs::HasKey(kKey)) {
        return std::nullopt;
    }
    Debug::Log("Game Data Loaded", false);
    const std::string text = engine::PlayerPrefs::GetString(kKey);
    std::optional<GameDataSaveItem> item = Deserialize(text);
    if (!item) {
        KeepUnreadable(text);
    }
    return item;
}

std::optional<std::string> GameProgressSaver::Serialize(const GameDataSaveItem& _item) {
    try {
        return StreamToString(Document::to_bson(ItemDocument(_item)));
    } catch (const nlohmann::json::exception& error) {
        // A building name with a NUL character cannot be a BSON key; the game makes none.
        Debug::LogError(std::string("Game Data not saved: ") + error.what());
        return std::nullopt;
    }
}

std::string GameProgressSaver::StreamToString(const std::vector<uint8_t>& _stream) {
    return Base64::Encode(_stream);
}

std::optional<std::vector<uint8_t>> GameProgressSaver::StringToStream(const std::string& _string) {
    return Base64::Decode(_string);
}

std::optional<GameDataSaveItem> GameProgressSaver::Deserialize(const std::string& _str) {
    const std::optional<std::vector<uint8_t>> bytes = StringToStream(_str);
    if (!bytes || !HoldsOneWholeDocument(*bytes)) {
        return std::nullopt;
    }
    try {
        const Document document = Document::from_bson(*bytes, true, false);
        if (document.is_discarded()) {
            return std::nullopt;
        }
        return ItemFrom(document);
    } catch (const std::exception&) {
        return std::nullopt;  // bytes the BSON reader cannot make sense of
    }
}

void GameProgressSaver::KeepUnreadable(const std::string& text) {
    engine::Preferences& prefs = Prefs();
    for (const auto& [key, value] : prefs.entries()) {
        if (key.starts_with(kUnreadablePrefix) && value == text) {
            Debug::LogError("Game Data unreadable; starting a fresh record. The text is kept as " +
                            key);
            return;
        }
    }
    const std::string name = kUnreadablePrefix + TimeOfFinding();
    std::string key = name;
    for (int n = 2; prefs.HasKey(key); ++n) {
        key = name + "-" + std::to_string(n);
    }
    prefs.SetString(key, text);
    prefs.Save();
    Debug::LogError("Game Data unreadable; starting a fresh record. The text is kept as " + key);
}

}  // namespace game
