#pragma once

// Runs the built game binary the way outside checks do and reads its answers.
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/prefs/file_prefs_backend.h"
#include "game/state/base64.h"
#include "game/state/game_progress_saver.h"

namespace testing_support {

// What opening a district costs: district d + 1 costs the d-th price.
inline constexpr int kDistrictCost[] = {1139,  2278,   4556,   9113,   18225,  36450,
                                        72900, 145800, 291600, 583200, 1166400};

struct GameRun {
    int status = -1;
    std::vector<std::string> lines;
};

// The answers on standard output, line by line; with `withLog` the log lines on standard error
// come in among them.
// The game runs with the locale `lang` alone (English by default, whatever the machine's), so
// that the texts are the ones tests expect.
inline GameRun RunGame(const std::string& arguments, bool withLog = false,
                       const std::string& lang = "C.UTF-8") {
    const std::string command = "env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=" + lang + " " +
                                std::string(SUDSVILLE_BINARY) + " " + arguments +
                                (withLog ? " 2>&1" : " 2>/dev/null");
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return run;
    }
    std::array<char, 4096> buffer{};
    std::string line;
    while (fgets(buffer.data(), buffer.size(), pipe)) {
        line += buffer.data();
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            run.lines.push_back(line);
            line.clear();
        }
    }
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The answers that hold `key` ("frame" for state, "ui", "events"...), in order.
inline std::vector<nlohmann::json> Answers(const GameRun& run, const std::string& key) {
    std::vector<nlohmann::json> found;
    for (const std::string& line : run.lines) {
        nlohmann::json answer = nlohmann::json::parse(line, nullptr, false);
        if (answer.is_object() && answer.contains(key)) {
            found.push_back(std::move(answer));
        }
    }
    return found;
}

// The default window is 540 x 960 pixels; a drag moves the nozzle about as far on the screen as
// the pointer moves, up to one screen width a second. The sweep starts at the nozzle's lower left;
// each pass goes up and back down in short, fast strokes, as a thumb would, drifting sideways by
// about a jet's width, from one end of the nozzle's reach to the other and back. With
// `statePerPass` each pass ends with `state`.
inline std::string Sweep(int passes, bool statePerPass) {
    std::ostringstream script;
    for (int i = 0; i < 3; ++i) {
        script << "drag 500 400 40 400 0.45\n";  // to the left end
    }
    for (int i = 0; i < 6; ++i) {
        script << "drag 270 650 270 150 0.45\n";  // to the bottom
    }
    // 32 pixels a stroke, about a jet's width at the nozzle; kStep only counts the strokes
    // between the turns at the ends of the reach.
    constexpr int kDrift = 32;
    constexpr float kStep = 2.0f * kDrift / 540;
    float nozzleX = -2;
    int direction = 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (int stroke = 0; stroke < 6; ++stroke) {
            if (std::abs(nozzleX + kStep * static_cast<float>(direction)) > 2.0f) {
                direction = -direction;
            }
            nozzleX += kStep * static_cast<float>(direction);
            const bool up = stroke < 3;
            const int x = 270 - direction * kDrift / 2;
            script << fmt::format("drag {} {} {} {} 0.45\n", x, up ? 150 : 650,
                                  x + direction * kDrift, up ? 650 : 150);
        }
        if (statePerPass) {
            script << "state\n";
        }
    }
    return script.str();
}

// The preferences store file of a data folder, read whole; empty entries when it cannot be.
inline engine::PrefsEntries ReadStore(const std::filesystem::path& store) {
    std::ifstream in(store);
    engine::PrefsEntries entries;
    engine::FilePrefsBackend::Decode(
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), entries);
    return entries;
}

// The progress record stored in `store` as the game's own reader sees it (its BSON as JSON).
inline nlohmann::ordered_json StoredRecord(const std::filesystem::path& store) {
    const auto bson = game::Base64::Decode(ReadStore(store)[game::GameProgressSaver::kKey]);
    return bson ? nlohmann::ordered_json::from_bson(*bson) : nlohmann::ordered_json();
}

// Writes `record` into `store` in place of the stored one, as a damaged or an older save would
// leave it; the store's other entries stay.
inline void StoreRecord(const std::filesystem::path& store, const nlohmann::ordered_json& record) {
    engine::PrefsEntries entries = ReadStore(store);
    entries[game::GameProgressSaver::kKey] =
        game::Base64::Encode(nlohmann::ordered_json::to_bson(record));
    std::ofstream(store, std::ios::trunc) << engine::FilePrefsBackend::Encode(entries);
}

// Each test's data folder is made afresh under a name of its own: one named after the process
// could be an earlier run's, left behind by a test that was killed, with its progress in it,
// once the system hands that process number out again.
class GameBinaryTest : public ::testing::Test {
protected:
    std::filesystem::path folder = FreshFolder();
    void SetUp() override {
        ASSERT_FALSE(folder.empty()) << "no folder for the game's data";
        if (acceptTerms) {
            AcceptTerms();
        }
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string DataDir() const { return "--data-dir " + folder.string(); }

    // A run that only taps the terms' accept button, as a player did before the test: later
    // runs start in the game scene. Tests of the first run itself clear `acceptTerms` in their
    // constructor.
    void AcceptTerms() const {
        const std::filesystem::path script = folder / "accept-terms.txt";
        std::ofstream(script) << "frames 1\ntapui TermsAcceptButton\nquit\n";
        RunGame("--headless " + DataDir() + " --script " + script.string());
        std::filesystem::remove(script);
    }
    bool acceptTerms = true;

private:
    static std::filesystem::path FreshFolder() {
        std::string name =
            (std::filesystem::temp_directory_path() / "sudsville-run-XXXXXX").string();
        return mkdtemp(name.data()) ? std::filesystem::path(name) : std::filesystem::path();
    }
};

}  // namespace testing_support
