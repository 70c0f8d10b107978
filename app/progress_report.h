#pragma once

#include <filesystem>
#include <ostream>
#include <string>

#include "engine/engine.h"

namespace app {

// What a run nobody watches (./play on a machine without a display) shows instead of the log:
// one line for each building the bot sells, with its district, its name, the game seconds its
// foam and its wash took and what the sale booked. It sits beside the bot (Autoplay) on its
// object and reads its measurements; the log file keeps every line as before.
class ProgressReport : public engine::Behaviour {
public:
    // Adds the report to the object of the bot that plays, writing to `out`, and says there in
    // one line what the run does and where its log is (`logFile`).
    static ProgressReport* Create(engine::Behaviour& bot, std::ostream& out,
                                  const std::filesystem::path& logFile);

    // "district 1  building 1_1  foam 10.8 s  wash 12.3 s  sold: profit 250, money 450"
    static std::string Line(const std::string& building, float foamSeconds, float washSeconds,
                            int profit, int money);

protected:
    void Update() override;

private:
    std::ostream* out_ = nullptr;
    float seenWashSeconds_ = -1;  // the bot's last wash measurement seen; negative: none yet
    std::string washed_;          // the washed building whose sale is awaited
    float foamSeconds_ = -1;
};

}  // namespace app
