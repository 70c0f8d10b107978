/*
 * Turns a progress record into text for the preferences store and back: the record becomes an
 * ordered JSON document, then BSON bytes, then Base64. Reading goes the other way, with a walk
 * over the raw bytes before the BSON parser and a type check of the members after it; one failed
 * step means no record at all. When the stored text fails, loading freezes the backup first, then
 * tries the backup's record, sets the bad text aside under its own key, and only then overwrites
 * the main entry. No progress is cached here: the state lives in the engine's preferences, which
 * loading and saving both go through.
 */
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

// These three texts are part of the stored format. They are written into each document and
// compared on reading, so changing one makes existing records unreadable.
constexpr const char* kClassKey = "$type";
constexpr const char* kItemClass = "GameDataSaveItem";
constexpr const char* kSettingsClass = "GameSettings";

// The ordered document keeps members in the order they are inserted here, so moving a line changes
// the stored bytes. Reading looks members up by name and does not depend on the order.
Document SettingsDocument(const GameSettings& settings) {
    Document document;
    document[kClassKey] = kSettingsClass;
    document["vibrate"] = settings.vibrate;
    document["audio"] = settings.audio;
    document["adDisabled"] = settings.adDisabled;
    document["leftHanded"] = settings.leftHanded;
    document["colorSafeBar"] = settings.colorSafeBar;
    document["reducedMotion"] = settings.reducedMotion;
    document["largerText"] = settings.largerText;
    document["hapticsStrength"] = settings.hapticsStrength;
    return document;
}

Document ItemDocument(const GameDataSaveItem& item) {
    // Created as an object explicitly, because a fresh Document is null. With no sales it would
    // otherwise be stored as null, which the map reader refuses, and the whole record would be
    // lost on the next load.
    Document profits = Document::object();
    for (const auto& [name, profit] : item.profitSoldHouses) {
        profits[name] = profit;
    }
    Document document;
    document[kClassKey] = kItemClass;
    document["termsOfUseAccepted"] = item.termsOfUseAccepted;
    // An explicit array for the same reason: an empty list must still be written as an array to be
    // readable.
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
    // A record without settings stores a null member, which ReadSettings accepts as none.
    document["gameSettings"] = item.gameSettings ? SettingsDocument(*item.gameSettings) : nullptr;
    return document;
}

// Member readers: each is false when the member is missing or of another type than the one the
// game writes, which makes the whole record unreadable.

const Document* Member(const Document& document, const char* name) {
    // On a value that is not an object, find gives end(), so IsOfClass can call this before it
    // tests is_object. The pointer returned points into the document and lives no longer than it.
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
    // Unsigned values come first because is_number_integer is true for them too. Read as int64,
    // the largest uint64 would turn into -1 and pass the range test below.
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
    // Read at full width before narrowing: 3000000000 is refused here, where a direct cast to a
    // 32-bit int would give -1294967296.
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
    // Only a floating-point member counts. A whole value such as -300 still passes, because it is
    // written from a double and BSON keeps that type.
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
    // A wrong element further on leaves `out` partly filled. That does no harm to the caller's
    // result, since ItemFrom drops the whole item when a reader fails.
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
        // Profits obey the same int range as the other numbers, so a single value outside it makes
        // the whole record unreadable.
        if (!ReadInt(value, profit)) {
            return false;
        }
        out[key] = profit;
    }
    return true;
}

// A member added to the settings after their first release: missing, it keeps the default it
// has; present, it must be of the type the game writes.
template <class T>
bool ReadLater(const Document& document, const char* name, T& out) {
    return !Member(document, name) || Read(document, name, out);
}

// A record written before settings existed has no member, or a null one: both read as none.
bool ReadSettings(const Document& document, std::shared_ptr<GameSettings>& out) {
    const Document* member = Member(document, "gameSettings");
    if (!member || member->is_null()) {
        // Having no settings is a success, not a failure; OnDeserialized fills the gap once the
        // rest has been read.
        out = nullptr;
        return true;
    }
    if (!IsOfClass(*member, kSettingsClass)) {
        return false;
    }
    // Starting from the defaults matters because ReadLater leaves a missing member untouched. An
    // older record read on a system that asks for less motion therefore gets reducedMotion on.
    auto settings = std::make_shared<GameSettings>(GameSettings::Defaults());
    // These three have no fallback: a settings document lacking one of them fails the whole
    // record.
    if (!Read(*member, "vibrate", settings->vibrate) || !Read(*member, "audio", settings->audio) ||
        !Read(*member, "adDisabled", settings->adDisabled)) {
        return false;
    }
    if (!ReadLater(*member, "leftHanded", settings->leftHanded) ||
        !ReadLater(*member, "colorSafeBar", settings->colorSafeBar) ||
        !ReadLater(*member, "reducedMotion", settings->reducedMotion) ||
        !ReadLater(*member, "largerText", settings->largerText) ||
        !ReadLater(*member, "hapticsStrength", settings->hapticsStrength)) {
        return false;
    }
    // Only the game writes the store: another strength is a record from a newer game.
    if (settings->hapticsStrength != GameSettings::kHapticsLight &&
        settings->hapticsStrength != GameSettings::kHapticsNormal) {
        // A stored strength of 0 also ends up here, since off is expressed by `vibrate` and not by
        // the strength. Both 0 and 5 become 2.
        settings->hapticsStrength = GameSettings::kHapticsNormal;
    }
    // Handed over only after every check, so a failure leaves the caller's pointer as it was.
    out = std::move(settings);
    return true;
}

std::optional<GameDataSaveItem> ItemFrom(const Document& document) {
    if (!IsOfClass(document, kItemClass)) {
        return std::nullopt;
    }
    GameDataSaveItem item;
    // The chain stops at the first member that fails. The half-filled item is then discarded, so
    // callers get a complete record or none.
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
    // Runs before the item leaves, so whoever receives a record from Deserialize or Load finds its
    // settings pointer set.
    item.OnDeserialized();
    return item;
}

// 2026-12-23T02:15:07Z, on the game's clock.
std::string TimeOfFinding() {
    const std::time_t now = std::chrono::system_clock::to_time_t(Util::GetCurrentDateTime());
    std::tm utc{};
    gmtime_r(&now, &utc);
    // The text takes 20 characters and a terminator, which fits for four-digit years.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// The caller must make sure that four bytes exist from `at` on. Each byte is widened before the
// shift, because a promoted int could overflow when a byte of 0x80 or more moves up by 24. The
// bytes 1A 01 00 00 give 26 + 256 = 282.
uint32_t LittleEndian32(const std::vector<uint8_t>& bytes, size_t at) {
    return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
           uint32_t{bytes[at + 3]} << 24;
}

// Whether `bytes` are exactly one BSON document whose every inner length fits inside the
// document that holds it, nested at most kMaxDepth deep and made only of the kinds of value the
// reader knows. The library's reader is recursive and trusts those lengths, so a damaged or
// hostile record is stopped here, walking it without recursion, before the reader sees it.
bool IsSoundDocument(const std::vector<uint8_t>& bytes) {
    constexpr size_t kMaxDepth = 32;  // the game writes three levels
    // Five bytes is the smallest document, four of length and one terminator. The size test has to
    // come first, since LittleEndian32 reads four bytes without checking.
    if (bytes.size() < 5 || LittleEndian32(bytes, 0) != bytes.size() || bytes.back() != 0) {
        return false;
    }
    // This stack takes the place of recursion: entering a nested document pushes its end, and its
    // terminator pops it.
    std::vector<size_t> ends{bytes.size()};  // one past the terminator of each open document
    size_t at = 4;
    while (!ends.empty()) {
        const size_t end = ends.back();
        // Everything read below must leave room for the terminator of the open document.
        auto fits = [&](size_t count) { return count < end - at; };
        // `fits` subtracts `at` from `end` as unsigned values, so `at` must not get past `end`, or
        // the difference would wrap to a huge number.
        if (at >= end) {
            return false;
        }
        const uint8_t type = bytes[at++];
        if (type == 0) {
            // `at` has already stepped over the zero byte, so it equals `end` only when that byte
            // is the document's last one. An earlier zero would end the document short of its
            // stated length.
            if (at != end) {
                return false;
            }
            ends.pop_back();
            continue;
        }
        // Stops one byte before the end so that the document's own terminator is not mistaken for
        // the end of a name.
        while (at < end - 1 && bytes[at] != 0) {
            ++at;  // the element's name
        }
        if (at >= end - 1) {
            return false;
        }
        ++at;
        size_t size = 0;
        switch (type) {
            case 0x01:  // double
            case 0x11:  // uint64
            case 0x12:  // int64
                size = 8;
                break;
            case 0x10:  // int32
                size = 4;
                break;
            case 0x08:  // bool
                size = 1;
                break;
            case 0x0A:  // null
                break;
            case 0x02:    // string: length, bytes, NUL
            case 0x05: {  // binary: length, subtype, bytes
                if (!fits(4)) {
                    return false;
                }
                const size_t length = LittleEndian32(bytes, at);
                // The length of a string counts its NUL, and that of a binary leaves out the
                // subtype byte. The string 1_1 has length 4 and takes 8 bytes; three binary bytes
                // have length 3 and take 8 as well.
                size = 4 + length + (type == 0x05 ? 1 : 0);
                // The last byte is looked at only once `size` fits, because the index comes from
                // the data itself.
                if (type == 0x02 && (length < 1 || (fits(size) && bytes[at + size - 1] != 0))) {
                    return false;
                }
                break;
            }
            case 0x03:    // document
            case 0x04: {  // array
                if (!fits(4) || ends.size() >= kMaxDepth) {
                    return false;
                }
                const size_t length = LittleEndian32(bytes, at);
                // A nested length counts its own four bytes and the terminator, hence the minimum
                // of 5. `fits` is strict, which leaves room for the terminator of the outer
                // document.
                if (length < 5 || !fits(length) || bytes[at + length - 1] != 0) {
                    return false;
                }
                // Only the length is stepped over here; the same loop then walks the contents. A
                // nested document at 20 with length 5 ends at 25, and `at` becomes 24, where its
                // terminator must be.
                ends.push_back(at + length);
                at += 4;
                continue;
            }
            // A type not listed has no known size, so the walk could not find the next element.
            default:
                return false;
        }
        if (!fits(size)) {
            return false;
        }
        at += size;
    }
    return at == bytes.size();
}

engine::Preferences& Prefs() {
    return engine::Engine::Get().Service<engine::Preferences>();
}

}  // namespace

GameSettings GameSettings::Defaults() {
    GameSettings settings;
    // The check for an engine lets defaults be made without one; reduced motion is then off.
    settings.reducedMotion =
        engine::Engine::Exists() && engine::Engine::Get().application.prefersReducedMotion;
    return settings;
}

void GameDataSaveItem::OnDeserialized() {
    if (!gameSettings) {
        gameSettings = std::make_shared<GameSettings>(GameSettings::Defaults());
    }
}

void GameProgressSaver::Save(const GameDataSaveItem& _item) {
    // Encoding comes before the store is touched, so a record that cannot be encoded leaves the
    // previous text in place.
    const std::optional<std::string> text = Serialize(_item);
    if (!text) {
        return;
    }
    // Asked before saving, because the save itself can change the answer. The warning below then
    // appears when storage stops working, and not again for each further change while it stays
    // that way.
    const bool wasOnDisk = ProgressOnDisk();
    engine::PlayerPrefs::SetString(kKey, *text);
    // The store has logged why; the record stays in memory, and the next change (or the exit)
    // writes it again.
    if (!engine::PlayerPrefs::Save() && wasOnDisk) {
        Debug::LogWarning(
            "Game Data kept in memory only; the next change and the exit try to store it again");
    }
}

bool GameProgressSaver::ProgressOnDisk() {
    if (!engine::Engine::Exists()) {
        // Without an engine, or below without a preferences service, there is no failed save to
        // report, so the answer is true.
        return true;
    }
    const auto* prefs = engine::Engine::Get().FindService<engine::Preferences>();
    return !prefs || (prefs->onDisk() && prefs->writable());
}

std::optional<GameDataSaveItem> GameProgressSaver::Load() {
    if (!engine::PlayerPrefs::HasKey(kKey)) {
        return std::nullopt;
    }
    Debug::Log("Game Data Loaded", false);
    const std::string text = engine::PlayerPrefs::GetString(kKey);
    std::optional<GameDataSaveItem> item = Deserialize(text);
    if (item) {
        return item;
    }
    // A store whose record cannot be read must never become the backup: the backup may hold
    // the last good record, and then the game goes on from that.
    engine::Preferences& prefs = Prefs();
    prefs.KeepBackupAsIs();
    std::optional<std::string> backupText;
    if (const auto backup = prefs.ReadBackup()) {
        // A backup with the very same text would fail in the same way, so it is not decoded again.
        if (const auto it = backup->find(kKey); it != backup->end() && it->second != text) {
            item = Deserialize(it->second);
            if (item) {
                backupText = it->second;
            }
        }
    }
    // The copy has to be made before the main entry is overwritten below, or the unreadable text
    // would be gone.
    const std::string kept = KeepUnreadable(text);
    if (backupText) {
        // The backup's text goes back as it stands, without a new encoding. With no usable backup,
        // the unreadable text stays under the main key until the next save replaces it.
        prefs.SetString(kKey, *backupText);
    }
    // One save writes the kept copy and the restored record together.
    prefs.Save();
    Debug::LogError(std::string("Game Data unreadable; ") +
                    (item ? "using the record of the backup" : "starting a fresh record") +
                    ". The text is kept as " + kept);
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
    // The walk comes before the parser and runs only on text that decoded; the parser must not see
    // bytes it has not passed.
    if (!bytes || !IsSoundDocument(*bytes)) {
        return std::nullopt;
    }
    try {
        // The arguments ask for the whole input to be used and for failures to come back as a
        // discarded value instead of an exception, which is why is_discarded is tested next.
        const Document document = Document::from_bson(*bytes, true, false);
        if (document.is_discarded()) {
            return std::nullopt;
        }
        return ItemFrom(document);
    } catch (const std::exception&) {
        return std::nullopt;  // bytes the BSON reader cannot make sense of
    }
}

std::string GameProgressSaver::KeepUnreadable(const std::string& text) {
    engine::Preferences& prefs = Prefs();
    // Looks for the same text first, so meeting one bad record on several starts keeps one copy
    // and not a new one each time.
    for (const auto& [key, value] : prefs.entries()) {
        if (key.starts_with(kUnreadablePrefix) && value == text) {
            return key;
        }
    }
    const std::string name = kUnreadablePrefix + TimeOfFinding();
    std::string key = name;
    // A different text found within the same second needs another key: the first keeps the plain
    // name, the next gets -2, then -3.
    for (int n = 2; prefs.HasKey(key); ++n) {
        key = name + "-" + std::to_string(n);
    }
    // Sets the entry in the preferences only; Load's save afterwards brings it to storage.
    prefs.SetString(key, text);
    return key;
}

}  // namespace game
