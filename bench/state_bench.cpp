// What one change of the progress record costs, with the record at its largest: every building
// sold with a profit, every district open.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/engine.h"
#include "engine/prefs/file_prefs_backend.h"
#include "engine/prefs/preferences.h"
#include "game/state/game_data.h"
#include "game/state/game_progress_saver.h"

namespace {

namespace fs = std::filesystem;

engine::EngineOptions Options(const fs::path& folder) {
    engine::EngineOptions options;
    options.logToStderr = false;
    options.dataDir = folder;
    return options;
}

void FillToTheEnd(game::GameData& data) {
    for (int district = 2; district <= game::GameData::maxDistrictsCount; ++district) {
        data.OpenDistrict(district);
    }
    for (int district = 1; district <= game::GameData::maxDistrictsCount; ++district) {
        for (int building = 1; building <= game::GameData::maxBuildingsOnDistrict; ++building) {
            const std::string name = game::GameData::IndexesTobuildingName(district, building);
            data.AddProfitToList(name, 1000 * district - 7 * building);
            data.SetSoldBuilding(name);
        }
    }
    data.currentBuildingName = "12_6";
    data.SetLastShowedOffer(1766455200.25);
}

struct DataFolder {
    DataFolder()
        : path(fs::temp_directory_path() / ("sudsville-bench-" + std::to_string(getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~DataFolder() { fs::remove_all(path); }
    fs::path path;
};

// Mutate, map, serialise, encode and write durably (temporary file, fsync, backup, rename,
// folder fsync), as every change in the game does.
void BM_ChangeMoneyEndToEnd(benchmark::State& state) {
    DataFolder folder;
    engine::Engine engine(Options(folder.path));
    auto data = game::GameData::LoadGameData();
    FillToTheEnd(*data);
    for (auto _ : state) {
        data->ChangeMoney(1);
    }
    benchmark::DoNotOptimize(data->money());
}
BENCHMARK(BM_ChangeMoneyEndToEnd)->Unit(benchmark::kMicrosecond);

// The stored text alone: map the record, write the BSON document, encode it as Base64.
void BM_MapSerialiseAndEncode(benchmark::State& state) {
    engine::Engine engine(Options({}));
    auto data = game::GameData::ResetGameData();
    FillToTheEnd(*data);
    size_t size = 0;
    for (auto _ : state) {
        const std::optional<std::string> text =
            game::GameProgressSaver::Serialize(game::GameData::MapFromGameData(*data));
        size = text->size();
        benchmark::DoNotOptimize(size);
    }
    state.counters["text_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_MapSerialiseAndEncode)->Unit(benchmark::kMicrosecond);

// The durable write alone, for reading the first figure against the second.
void BM_DurableWrite(benchmark::State& state) {
    DataFolder folder;
    engine::FilePrefsBackend backend(folder.path / engine::Preferences::kFileName);
    const engine::PrefsEntries entries = {{"data", std::string(1400, 'A')}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(backend.Write(entries));
    }
}
BENCHMARK(BM_DurableWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
