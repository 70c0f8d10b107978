// What one change of the progress record costs, with the record at its largest: every building
// sold with a profit, every district open.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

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

// The bare minimum for the same bytes to be on the disk: overwrite one file in the same folder
// and fsync it. Returns the seconds it took.
double BareWriteAndSync(const fs::path& file, const std::string& text) {
    const auto start = std::chrono::steady_clock::now();
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
        ::fsync(fd) != 0) {
        std::abort();
    }
    ::close(fd);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The durable write against that bare write, taken in turns so that both see the same disk:
// `ratio` is what the safety of the replace (temporary file, backup, rename, folder sync) costs.
void BM_DurableWriteAgainstBareWrite(benchmark::State& state) {
    DataFolder folder;
    engine::FilePrefsBackend backend(folder.path / engine::Preferences::kFileName);
    const engine::PrefsEntries entries = {{"data", std::string(1400, 'A')}};
    const std::string text = engine::FilePrefsBackend::Encode(entries);
    const fs::path bare = folder.path / "bare.json";
    double durable = 0;
    double plain = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(backend.Write(entries));
        durable += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        plain += BareWriteAndSync(bare, text);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["durable_us"] = durable / runs * 1e6;
    state.counters["bare_us"] = plain / runs * 1e6;
    state.counters["ratio"] = durable / plain;
}
BENCHMARK(BM_DurableWriteAgainstBareWrite)->Unit(benchmark::kMicrosecond)->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
