/*
 * Keeps the player's record in memory and carries it to and from storage. Each Set, Add, Open and
 * Change method edits its fields and ends in StoreAndAnnounce, which saves the whole record and
 * then tells the hub, or merely marks the change while a Booking is open. Loading goes the other
 * way: MapToGameData fills a fresh record field by field, past those methods, so it neither saves
 * nor announces. A new stored field needs a line in both mapping functions.
 */
#include "game/state/game_data.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <regex>

#include <fmt/format.h>

#include "game/app/debug.h"
#include "game/app/game_events_controller.h"
#include "game/app/services.h"
#include "game/app/util.h"
#include "game/state/constants.h"
#include "game/state/economics.h"

namespace game {

namespace {

const char* TrueOrFalse(bool v) {
    return v ? "True" : "False";
}

std::string SettingText(bool v) {
    return TrueOrFalse(v);
}

std::string SettingText(int v) {
    return std::to_string(v);
}

// A whole decimal integer, nothing before or after it.
bool ParseWhole(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, out);
    // from_chars takes a minus sign but no plus or leading space, and stops at the first other
    // character: "3x" puts 3 in `out`, yet fails here because `stop` is short of the end.
    return error == std::errc() && stop == end;
}

}  // namespace

bool GameData::IsCountableShownMoment(double moment, double now) {
    if (!std::isfinite(moment)) {
        return false;
    }
    // The countdown shows whole seconds left, held in an int.
    const double left = static_cast<double>(Constants::needCashTimePeriod) - (now - moment);
    // A moment equal to `now` leaves 300 seconds and one 300 seconds old leaves 0. Both signs are
    // bounded, since a moment far enough in the past or the future would overflow the int.
    return std::abs(left) <= static_cast<double>(std::numeric_limits<int>::max());
}

GameData::GameData()
    : openedDistricts{"1"},
      gameSettings(std::make_shared<GameSettings>(GameSettings::Defaults())) {}

bool GameData::IsHouseSold(int _level, int _houseNum) const {
    const std::string name = IndexesTobuildingName(_level, _houseNum);
    return std::find(cleanHouses.begin(), cleanHouses.end(), name) != cleanHouses.end();
}

bool GameData::IsDistrictBought(int v) const {
    const std::string district = std::to_string(v);
    // Compared as text, so the list must hold plain decimal numbers: "03" would not match 3.
    return std::find(openedDistricts.begin(), openedDistricts.end(), district) !=
           openedDistricts.end();
}

int GameData::GetProfit(const std::string& _buildingName) const {
    // find, unlike operator[], adds no entry for an unsold building.
    const auto it = profitSoldHouses.find(_buildingName);
    return it == profitSoldHouses.end() ? 0 : it->second;
}

bool GameData::IsMoneyEnoghtForBuy(int _level, int _houseNum) const {
    return Economics::GetPrice(_level, _houseNum) < money_;
}

bool GameData::IsFirstBuildingComplete() const {
    return IsHouseSold(1, 1);
}

std::string GameData::IndexesTobuildingName(int _levelNum, int _buildingNum) {
    return std::to_string(_levelNum) + "_" + std::to_string(_buildingNum);
}

void GameData::BuildingNameToIndexes(const std::string& _name, int& _level, int& _number) {
    // The group makes every underscore an element of its own: "3_5" -> "3", "_", "5".
    static const std::regex separator("([_])");
    // Submatch -1 gives the text between separators and 1 the underscore itself, so the building
    // number is at index 2. "3" yields one part and "3_" two, both too few.
    const std::vector<std::string> parts(
        std::sregex_token_iterator(_name.begin(), _name.end(), separator, {-1, 1}),
        std::sregex_token_iterator());
    _level = 0;
    _number = 0;
    if (parts.size() < 3 || !ParseWhole(parts[0], _level) || !ParseWhole(parts[2], _number)) {
        // Reset again, because a half-read name such as "3_x" has already set _level to 3.
        _level = 0;
        _number = 0;
        Debug::LogError("not a building name: \"" + _name + "\"");
    }
}

void GameData::SetMoney(int v) {
    money_ = v;
    StoreAndAnnounce();
}

void GameData::ChangeMoney(int v) {
    // Added as long long so the sum cannot overflow before the clamp: 2147483600 plus 300 ends at
    // 2147483647.
    const long long sum = static_cast<long long>(money_) + v;
    money_ = static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                    std::numeric_limits<int>::max()));
    StoreAndAnnounce();
}

void GameData::AddProfitToList(const std::string& _builingsNum, int _profit) {
    profitSoldHouses[_builingsNum] = _profit;
    StoreAndAnnounce();
}

void GameData::SetSoldBuilding(const std::string& _buildingName) {
    cleanHouses.push_back(_buildingName);
    StoreAndAnnounce();
}

void GameData::OpenDistrict(int _buyDistrictNum) {
    openedDistricts.push_back(std::to_string(_buyDistrictNum));
    StoreAndAnnounce();
}

void GameData::SetTermsAccepted() {
    termsOfUseAccepted = true;
    StoreAndAnnounce();
}

void GameData::SetGameSettings(bool _vibrate, bool _sound) {
    // gameSettings is public and may have been set to null.
    if (!gameSettings) {
        gameSettings = std::make_shared<GameSettings>(GameSettings::Defaults());
    }
    gameSettings->vibrate = _vibrate;
    gameSettings->audio = _sound;
    if (settingsFollower_) {
        settingsFollower_(*gameSettings);
    }
    Debug::Log(std::string(TrueOrFalse(_vibrate)) + "  -  " + TrueOrFalse(_sound), false);
    StoreAndAnnounce();
}

void GameData::SetGameSettings(const GameSettings& _settings) {
    if (!gameSettings) {
        gameSettings = std::make_shared<GameSettings>(GameSettings::Defaults());
    }
    // A copy, since the shared object is overwritten in place next; it supplies adDisabled and the
    // old values for the log.
    const GameSettings before = *gameSettings;
    *gameSettings = _settings;
    gameSettings->adDisabled = before.adDisabled;
    if (settingsFollower_) {
        settingsFollower_(*gameSettings);
    }
    std::string changed;
    // Generic so that SettingText picks its overload by type: a bool prints as True or False, an
    // int as digits. Turning vibration off and sound on gives "vibrate False, audio True".
    auto note = [&](const char* name, auto was, auto now) {
        if (was != now) {
            changed += (changed.empty() ? "" : ", ") + std::string(name) + " " + SettingText(now);
        }
    };
    const GameSettings& now = *gameSettings;
    note("vibrate", before.vibrate, now.vibrate);
    note("audio", before.audio, now.audio);
    note("leftHanded", before.leftHanded, now.leftHanded);
    note("colorSafeBar", before.colorSafeBar, now.colorSafeBar);
    note("reducedMotion", before.reducedMotion, now.reducedMotion);
    note("largerText", before.largerText, now.largerText);
    note("hapticsStrength", before.hapticsStrength, now.hapticsStrength);
    Debug::Log("settings: " + (changed.empty() ? std::string("unchanged") : changed), false);
    StoreAndAnnounce();
}

GameSettings GameData::currentSettings() const {
    return gameSettings ? *gameSettings : GameSettings::Defaults();
}

void GameData::FollowSettings(SettingsFollower follower) {
    settingsFollower_ = std::move(follower);
    // An empty follower ends the notices; the setters test for it too.
    if (settingsFollower_) {
        settingsFollower_(currentSettings());
    }
}

void GameData::SetGameRated(int _v) {
    gameRated_ = _v;
    StoreAndAnnounce();
}

void GameData::SetLastShowedOffer(double time) {
    lastShowedOffer_ = time;
    StoreAndAnnounce();
}

std::unique_ptr<GameData> GameData::LoadGameData() {
    std::optional<GameDataSaveItem> stored = GameProgressSaver::Load();
    if (stored) {
        return MapToGameData(std::move(*stored));
    }
    return ResetGameData();
}

std::unique_ptr<GameData> GameData::ResetGameData() {
    return std::make_unique<GameData>();
}

bool GameData::SaveGameData(const GameData& _gameData) {
    GameProgressSaver::Save(MapFromGameData(_gameData));
    return true;
}

std::unique_ptr<GameData> GameData::MapToGameData(GameDataSaveItem _gameDataSaveItem) {
    auto data = std::make_unique<GameData>();
    data->termsOfUseAccepted = _gameDataSaveItem.termsOfUseAccepted;
    data->cleanHouses = std::move(_gameDataSaveItem.cleanHouses);
    // Replaces the constructor's "1" as well: the open districts are exactly the stored ones.
    data->openedDistricts = std::move(_gameDataSaveItem.openedDistricts);
    data->profitSoldHouses = std::move(_gameDataSaveItem.profitSoldHouses);
    data->currentDistrictNum = _gameDataSaveItem.currentDistrictNum;
    data->currentBuildingName = std::move(_gameDataSaveItem.currentBuildingName);
    data->money_ = _gameDataSaveItem.money;
    data->lastShowedOffer_ = _gameDataSaveItem.lastShowedOffer;
    if (!IsCountableShownMoment(data->lastShowedOffer_, Util::TimeInSeconds())) {
        engine::Log::Warning(fmt::format(
            "The stored lastShowedOffer {} is no moment the timed cash can count from: read as "
            "never shown",
            data->lastShowedOffer_));
        // Read from a fresh record, so the value follows the header's initialiser, -300.
        data->lastShowedOffer_ = GameData().lastShowedOffer_;
    }
    // A stored record always has settings once read; the default stays should one be made
    // by hand without them.
    if (_gameDataSaveItem.gameSettings) {
        data->gameSettings = std::move(_gameDataSaveItem.gameSettings);
    }
    data->gameRated_ = _gameDataSaveItem.isGameRated;
    return data;
}

GameDataSaveItem GameData::MapFromGameData(const GameData& _gameData) {
    GameDataSaveItem item;
    item.termsOfUseAccepted = _gameData.termsOfUseAccepted;
    item.cleanHouses = _gameData.cleanHouses;
    item.openedDistricts = _gameData.openedDistricts;
    item.profitSoldHouses = _gameData.profitSoldHouses;
    item.currentDistrictNum = _gameData.currentDistrictNum;
    item.currentBuildingName = _gameData.currentBuildingName;
    item.money = _gameData.money_;
    item.lastShowedOffer = _gameData.lastShowedOffer_;
    item.isGameRated = _gameData.gameRated_;
    // Only the pointer is copied, so a later SetGameSettings also shows through an item still
    // held.
    item.gameSettings = _gameData.gameSettings;
    return item;
}

GameData::Booking::Booking(GameData& data) : data_(data) {
    ++data_.openBookings_;
}

GameData::Booking::~Booking() {
    // With two nested bookings the count goes 2, 1, 0, and just the last step stores. It must
    // reach 0 first, or StoreAndAnnounce would only mark the change again.
    if (--data_.openBookings_ == 0 && data_.bookedChanges_) {
        // Cleared before the call, so changes a listener makes under a booking of its own are
        // tracked afresh.
        data_.bookedChanges_ = false;
        data_.StoreAndAnnounce();
    }
}

void GameData::StoreAndAnnounce() {
    if (openBookings_ > 0) {
        bookedChanges_ = true;
        return;
    }
    // Saved before the event, so listeners hear of a change already handed to storage. A listener
    // that changes the record comes back in here and saves again.
    SaveGameData(*this);
    GameDataChangedCallEvent();
}

void GameData::GameDataChangedCallEvent() {
    GameEventsController* hub = gameEventsController();
    // With no hub, or nobody listening, the save stands without an event.
    if (hub && hub->OnGameDataChangedEvent.ListenerCount() > 0) {
        hub->GameDataChanged();
    }
}

GameEventsController* GameData::gameEventsController() {
    return Services::hub();
}

}  // namespace game
