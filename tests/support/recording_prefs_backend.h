#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/prefs/prefs_backend.h"
#include "game/state/game_progress_saver.h"

namespace game::testing {

// Preferences in memory that keep every write, so a test can see what a restart would find had
// the game been killed right after any one of them.
class RecordingPrefsBackend : public engine::PrefsBackend {
public:
    engine::PrefsEntries Read() override {
        return writes.empty() ? engine::PrefsEntries{} : writes.back();
    }
    bool Write(const engine::PrefsEntries& entries) override {
        writes.push_back(entries);
        return true;
    }

    std::vector<engine::PrefsEntries> writes;
};

// The parts of the progress record that one event books: a sale, a district, the timed cash.
struct Ledger {
    int money = 0;
    std::vector<std::string> cleanHouses;
    std::map<std::string, int> profitSoldHouses;
    std::vector<std::string> openedDistricts;
    double lastShowedOffer = 0;

    friend bool operator==(const Ledger&, const Ledger&) = default;
};

inline Ledger LedgerOf(const GameDataSaveItem& item) {
    return {item.money, item.cleanHouses, item.profitSoldHouses, item.openedDistricts,
            item.lastShowedOffer};
}

// The ledger a restart would read from `entries`, or nothing when it holds no readable record.
inline std::optional<Ledger> StoredLedger(const engine::PrefsEntries& entries) {
    const auto text = entries.find(GameProgressSaver::kKey);
    if (text == entries.end()) {
        return std::nullopt;
    }
    const std::optional<GameDataSaveItem> item = GameProgressSaver::Deserialize(text->second);
    return item ? std::optional<Ledger>(LedgerOf(*item)) : std::nullopt;
}

inline std::ostream& operator<<(std::ostream& out, const Ledger& ledger) {
    out << "money " << ledger.money << ", sold";
    for (const std::string& name : ledger.cleanHouses) {
        out << " " << name;
    }
    out << ", profits";
    for (const auto& [name, profit] : ledger.profitSoldHouses) {
        out << " " << name << ":" << profit;
    }
    out << ", districts";
    for (const std::string& district : ledger.openedDistricts) {
        out << " " << district;
    }
    return out << ", cash taken at " << ledger.lastShowedOffer;
}

}  // namespace game::testing
