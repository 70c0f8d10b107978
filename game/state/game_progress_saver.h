#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

// The player's settings, stored inside the progress record (its "gameSettings" document).
class GameSettings {
public:
    bool vibrate = true;
    bool audio = true;
    bool adDisabled = false;  // the game never sets it
    // The options panel's second page. Records written before these existed read the defaults.
    bool leftHanded = false;     // the corner buttons swap sides, for a left thumb
    bool colorSafeBar = false;   // the bar's halves and the map's looks differ in brightness too
    bool reducedMotion = false;  // no camera nudge, fewer particles, dialogs fade
    bool largerText = false;     // labels a quarter larger
    // How strongly the haptics play while `vibrate` is on: kHapticsLight or kHapticsNormal.
    int hapticsStrength = kHapticsNormal;

    static constexpr int kHapticsOff = 0;
    static constexpr int kHapticsLight = 1;
    static constexpr int kHapticsNormal = 2;

    // The options' haptics choice: off (vibration off), light or normal. Choosing off keeps the
    // strength, so the vibration switch brings back the one chosen before.
    int hapticsLevel() const { return vibrate ? hapticsStrength : kHapticsOff; }
    void SetHapticsLevel(int level) {
        vibrate = level != kHapticsOff;
        if (vibrate) {
            hapticsStrength = level == kHapticsLight ? kHapticsLight : kHapticsNormal;
        }
    }

    // A fresh player's settings: these defaults, with reduced motion when the system asks for
    // less motion (the running engine's application.prefersReducedMotion, the browser's
    // prefers-reduced-motion). Also what a stored record lacking a setting reads for it.
    static GameSettings Defaults();

    friend bool operator==(const GameSettings&, const GameSettings&) = default;
};

// Keeps the player's progress between runs: one GameDataSaveItem, serialised to a BSON document
// that names its class and members, Base64-encoded, under the preferences key "data".
//
// The document, in member order (BSON types in brackets):
//   "$type": "GameDataSaveItem" (string), "termsOfUseAccepted" (bool),
//   "cleanHouses" (array of strings), "openedDistricts" (array of strings),
//   "profitSoldHouses" (document: building name -> int32), "currentDistrictNum" (int32),
//   "currentBuildingName" (string), "money" (int32), "lastShowedOffer" (double),
//   "isGameRated" (int32),
//   "gameSettings": { "$type": "GameSettings", "vibrate", "audio", "adDisabled", "leftHanded",
//                     "colorSafeBar", "reducedMotion", "largerText" (bools),
//                     "hapticsStrength" (int32) } or null; the members after "adDisabled" may be
//                   missing (a record from before them) and then read as their defaults.
class GameProgressSaver {
public:
    class GameDataSaveItem {
    public:
        using GameSettings = game::GameSettings;

        bool termsOfUseAccepted = false;
        std::vector<std::string> cleanHouses;
        std::vector<std::string> openedDistricts;
        std::map<std::string, int> profitSoldHouses;
        int currentDistrictNum = 1;
        std::string currentBuildingName;
        int money = 0;
        double lastShowedOffer = 0;
        int isGameRated = 0;
        // Shared with the run-time record, so the settings have one home. Null in a record
        // written before settings existed, until OnDeserialized.
        std::shared_ptr<GameSettings> gameSettings;

        // Runs once a whole record has been read: a record without settings gets the defaults.
        void OnDeserialized();
    };

    // The preferences key of the stored record.
    static constexpr const char* kKey = "data";
    // Unreadable text found under "data" is kept under this prefix and the UTC time of finding.
    static constexpr const char* kUnreadablePrefix = "data.unreadable.";

    // Stores `_item` under "data" and writes the preferences to storage at once. Failures are
    // logged, not reported: storage then keeps what it had.
    static void Save(const GameDataSaveItem& _item);
    // The stored record, or nothing when there is none (first start, silently) or it cannot be
    // read. Text that cannot be read is first copied to a second entry, so that the fresh record
    // the game then starts does not overwrite the player's only copy. When the backup beside the
    // store holds a readable record, that record is the answer (and goes back under "data"), and
    // the store is kept from replacing the backup.
    static std::optional<GameDataSaveItem> Load();
    // False while the last change of the progress is in memory only (the last save failed), and
    // from the start on a data folder that cannot be written.
    static bool ProgressOnDisk();

    // The stored text of a record (Base64 of its BSON document) and back; nothing when the
    // record cannot be encoded or the text does not hold a readable record.
    static std::optional<std::string> Serialize(const GameDataSaveItem& _item);
    static std::optional<GameDataSaveItem> Deserialize(const std::string& _str);

private:
    static std::string StreamToString(const std::vector<uint8_t>& _stream);
    static std::optional<std::vector<uint8_t>> StringToStream(const std::string& _string);
    // Copies unreadable text to an entry of its own (once) and gives that entry's key.
    static std::string KeepUnreadable(const std::string& text);
};

using GameDataSaveItem = GameProgressSaver::GameDataSaveItem;

}  // namespace game
