// What spraying costs: the game scene with building 1_1 on the platform and both jets on at full
// emission, the nozzle sweeping. Headless: the whole frame step (simulation, collisions,
// painting, UI). In a window (run under xvfb-run where there is no display): frames per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "content/content.h"
#include "engine/engine.h"
#include "engine/particles/particle_emitter.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "game/gameplay/building_model.h"
#include "game/gameplay/player_controller_v2.h"

namespace {

// Loads the game scene, waits for the first building and turns both jets on. Returns the
// nozzle, or nullptr when the scene did not build one.
game::PlayerControllerV2* SprayingScene(engine::Engine& engine,
                                        const std::function<void()>& frame) {
    content::RegisterContent(engine);
    engine.scenes.LoadNow(1);
    for (int i = 0; i < 120 && !engine::FindObjectOfType<game::BuildingModel>(); ++i) {
        frame();
    }
    auto* nozzle = engine::FindObjectOfType<game::PlayerControllerV2>();
    if (!nozzle || !nozzle->FoamDispenser || !nozzle->WaterDispenser) {
        return nullptr;
    }
    nozzle->FoamDispenser->gameObject()->SetActive(true);
    nozzle->WaterDispenser->gameObject()->SetActive(true);
    for (int i = 0; i < 60; ++i) {  // jets at their steady particle count
        frame();
    }
    return nozzle;
}

// Keeps the nozzle moving over the front of the building, as a sweep would.
void MoveNozzle(game::PlayerControllerV2* nozzle, int frame) {
    const float phase = static_cast<float>(frame % 240) / 240.0f;
    nozzle->transform()->SetLocalPosition({-1.8f + 3.6f * phase, 0.8f + 1.5f * phase, 0});
}

int LiveParticles() {
    int count = 0;
    for (const engine::ParticleEmitter* emitter :
         engine::Engine::Get().Service<engine::ParticleSystem>().emitters()) {
        count += emitter ? emitter->particleCount() : 0;
    }
    return count;
}

void BM_SprayingFrameHeadless(benchmark::State& state) {
    engine::Engine engine(bench::Quiet());
    auto frame = [&] { engine.Step(1.0 / 60); };
    game::PlayerControllerV2* nozzle = SprayingScene(engine, frame);
    if (!nozzle) {
        state.SkipWithError("the game scene built no nozzle or no building");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        MoveNozzle(nozzle, n++);
        frame();
    }
    state.counters["particles"] = LiveParticles();
}
BENCHMARK(BM_SprayingFrameHeadless)->Unit(benchmark::kMicrosecond);

void BM_SprayingFrameInAWindow(benchmark::State& state) {
    engine::Engine engine(bench::Quiet());
    auto platform = bench::OpenWindow(engine, state);
    if (!platform) {
        return;
    }
    auto frame = [&] { bench::WindowFrame(engine, *platform); };
    game::PlayerControllerV2* nozzle = SprayingScene(engine, frame);
    if (!nozzle) {
        state.SkipWithError("the game scene built no nozzle or no building");
        return;
    }
    int n = 0;
    double seconds = 0;
    for (auto _ : state) {
        MoveNozzle(nozzle, n++);
        const double start = platform->Now();
        frame();
        seconds += platform->Now() - start;
    }
    state.counters["fps"] = static_cast<double>(state.iterations()) / seconds;
    state.counters["particles"] = LiveParticles();
}
BENCHMARK(BM_SprayingFrameInAWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
