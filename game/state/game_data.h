#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/state/game_progress_saver.h"

namespace game {

class GameEventsController;

// The player's progress while the game runs. One live record exists in the game scene, owned by
// the GameController and reached as Services::gameData();
// the entry screen loads one of its own.
//
// Every change operation changes the record, stores the whole of it (serialised, encoded and
// flushed to storage before it returns; inside a Booking, when the booking ends) and then raises
// the hub's OnGameDataChangedEvent when the hub is there. `currentDistrictNum` and
// `currentBuildingName` are written directly and reach storage with the next change that stores.
//
// Building names are "{district}_{building}", both counted from 1 ("3_5").
class GameData {
public:
    // The changes of one event (a sale, a district bought) as one save: while a booking is open
    // the change operations change the record in memory only, and its end stores the whole
    // record once and raises OnGameDataChangedEvent once. A process killed meanwhile leaves the
    // stored record as it was before the event, never half of it. Bookings nest; the outermost
    // one stores, and only when something changed.
    class Booking {
    public:
        explicit Booking(GameData& data);
        ~Booking();
        Booking(const Booking&) = delete;
        Booking& operator=(const Booking&) = delete;

    private:
        GameData& data_;
    };

    // A new record with the initial values: 200 money, district "1" open, default settings.
    GameData();
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    bool termsOfUseAccepted = false;

private:
    std::vector<std::string> cleanHouses;      // sold buildings, in order of sale
    std::vector<std::string> openedDistricts;  // decimal district numbers, in order of opening
    std::map<std::string, int> profitSoldHouses;

public:
    int currentDistrictNum = 1;  // the district the map shows, 1..12
    std::string currentBuildingName;

private:
    int money_ = 200;
    // Seconds from 1970-01-01 08:00 UTC (Util::TimeInSeconds); one timed-cash period before the
    // origin, so a new player can take the timed cash at once.
    double lastShowedOffer_ = -300.0;

public:
    std::shared_ptr<GameSettings> gameSettings;

private:
    int gameRated_ = 0;  // stars given in the rating dialog; 0 = not rated yet

public:
    static constexpr int maxDistrictsCount = 12;
    static constexpr int maxBuildingsOnDistrict = 6;

    int money() const { return money_; }
    double lastShowedOffer() const { return lastShowedOffer_; }
    int gameRated() const { return gameRated_; }

    bool IsHouseSold(int _level, int _houseNum) const;
    bool IsDistrictBought(int v) const;
    // 0 for a building that was never sold; may be negative.
    int GetProfit(const std::string& _buildingName) const;
    // Strictly: money equal to the price is not enough.
    bool IsMoneyEnoghtForBuy(int _level, int _houseNum) const;
    bool IsFirstBuildingComplete() const;

    static std::string IndexesTobuildingName(int _levelNum, int _buildingNum);
    // The district and building of a name, by a split that keeps the underscores: "3_5" gives
    // 3, "_", 5. Text after a second underscore is ignored. A name the game did not make is
    // logged as an error and gives 0 and 0.
    static void BuildingNameToIndexes(const std::string& _name, int& _level, int& _number);

    void SetMoney(int v);
    // No bound applies, the money may go negative; an amount beyond the int range stops at its
    // end rather than wrapping round.
    void ChangeMoney(int v);
    // A name that already has a profit gets the new one (the game never sells a building twice).
    void AddProfitToList(const std::string& _builingsNum, int _profit);
    // A name already present is appended again.
    void SetSoldBuilding(const std::string& _buildingName);
    // No test for a repeat.
    void OpenDistrict(int _buyDistrictNum);
    void SetTermsAccepted();
    // Logs "{vibrate}  -  {sound}" ("True"/"False") before it stores; the settings' follower
    // hears of them first.
    void SetGameSettings(bool _vibrate, bool _sound);
    // Every setting at once (the options panel's second page): logs the changed ones by name
    // ("leftHanded True") before it stores; the follower hears of them first. adDisabled stays.
    void SetGameSettings(const GameSettings& _settings);
    // The settings in force. A record without its settings object holds a fresh record's (all
    // on, adverts not disabled): the one meaning of missing settings.
    GameSettings currentSettings() const;
    // Where the settings go once they change (the sound and the vibration): told the current
    // ones now, and the new ones on every SetGameSettings. One follower; a later one replaces it.
    using SettingsFollower = std::function<void(const GameSettings&)>;
    void FollowSettings(SettingsFollower follower);
    void SetGameRated(int _v);
    void SetLastShowedOffer(double time);

    // The stored record, or a fresh one when nothing (readable) is stored.
    static std::unique_ptr<GameData> LoadGameData();
    static std::unique_ptr<GameData> ResetGameData();
    static bool SaveGameData(const GameData& _gameData);
    // Takes the item's collections and its settings object over without copying them. A
    // lastShowedOffer the timed cash cannot count from (IsCountableShownMoment, at the time of
    // reading) is logged and read as never shown, so the cash is there at once.
    static std::unique_ptr<GameData> MapToGameData(GameDataSaveItem _gameDataSaveItem);
    // Whether the timed cash's countdown can count from `moment` at `now` (both on the clock of
    // Util::TimeInSeconds): a finite number whose seconds left fit the countdown's whole seconds.
    static bool IsCountableShownMoment(double moment, double now);
    // The settings object is shared with the stored record; the collections are copied.
    static GameDataSaveItem MapFromGameData(const GameData& _gameData);

private:
    friend void AddGameDataState(const GameData& gameData, nlohmann::ordered_json& state);

    void StoreAndAnnounce();
    void GameDataChangedCallEvent();

    int openBookings_ = 0;
    bool bookedChanges_ = false;
    SettingsFollower settingsFollower_;
    static GameEventsController* gameEventsController();
};

}  // namespace game
