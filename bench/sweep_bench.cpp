// How long the cleaning takes: the autoplay bot, sweeping like a steady player through the real
// nozzle, foams and washes every building of a district. Prints, per district, the slowest
// building's foam and wash times in game seconds (the game wants about 10 s for 1_1 and at most
// about 30 s in the last district).
#include <benchmark/benchmark.h>

#include <algorithm>

#include "tests/support/clean_building.h"

namespace {

void BM_SweepDistrict(benchmark::State& state) {
    const int district = static_cast<int>(state.range(0));
    app::PhaseTimes slowest;
    for (auto _ : state) {
        for (int building = 1; building <= 6; ++building) {
            const auto times = app::CleanBuilding(district, building, 240);
            if (!times) {
                state.SkipWithError("a building was not clean after 240 s");
                return;
            }
            slowest.foam = std::max(slowest.foam, times->foam);
            slowest.wash = std::max(slowest.wash, times->wash);
        }
    }
    state.counters["slowest_foam_s"] = slowest.foam;
    state.counters["slowest_wash_s"] = slowest.wash;
}
BENCHMARK(BM_SweepDistrict)->DenseRange(1, 12)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
