/*
 * Watches the bot from frame to frame and prints a line when a washed building turns up as sold. A
 * new wash measurement makes Update note the current building and its times; later frames then ask
 * the game's record about that building until the sale shows.
 */
#include "app/progress_report.h"

#include <fmt/format.h>

#include "app/autoplay.h"
#include "game/app/services.h"
#include "game/state/game_data.h"

namespace app {

ProgressReport* ProgressReport::Create(engine::Behaviour& bot, std::ostream& out,
                                       const std::filesystem::path& logFile) {
    auto* report = bot.gameObject()->AddComponent<ProgressReport>();
    // Only the pointer is kept and later sales write through it, so the stream must outlive this
    // component.
    report->out_ = &out;
    out << "Sudsville plays by itself (--autoplay), one line for each building sold; every log "
           "line is in "
        << logFile.string() << std::endl;
    return report;
}

std::string ProgressReport::Line(const std::string& building, float foamSeconds, float washSeconds,
                                 int profit, int money) {
    int district = 0;
    int number = 0;
    game::GameData::BuildingNameToIndexes(building, district, number);
    return fmt::format(
        "district {}  building {}  foam {:.1f} s  wash {:.1f} s  sold: profit {}, "
        "money {}",
        district, building, foamSeconds, washSeconds, profit, money);
}

void ProgressReport::Update() {
    const Autoplay* bot = GetComponent<Autoplay>();
    const game::GameData* record = game::Services::gameData();
    // Nothing is noted on such a frame, so a measurement made meanwhile is still picked up once
    // both exist.
    if (!bot || !record) {
        return;
    }
    const game::GameData& data = *record;
    if (bot->lastWashSeconds() != seenWashSeconds_) {
        // A wash measured (the building on the platform now waits for its sale), or the next
        // building started.
        seenWashSeconds_ = bot->lastWashSeconds();
        // The name is copied so that the sale check doesn't depend on which building is current
        // later. A negative measurement empties it, and nothing is awaited.
        washed_ = seenWashSeconds_ >= 0 ? data.currentBuildingName : std::string();
        foamSeconds_ = bot->lastFoamSeconds();
    }
    if (washed_.empty()) {
        return;
    }
    int district = 0;
    int number = 0;
    game::GameData::BuildingNameToIndexes(washed_, district, number);
    if (data.IsHouseSold(district, number)) {
        *out_ << Line(washed_, foamSeconds_, seenWashSeconds_, data.GetProfit(washed_),
                      data.money())
              << std::endl;
        // Without this the same line would be printed again on each later frame while the building
        // counts as sold.
        washed_.clear();
    }
}

}  // namespace app
