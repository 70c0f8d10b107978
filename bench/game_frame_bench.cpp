// The game's own frame in a real window: the first building on its stage, the nozzle over it with
// both jets spraying, the HUD on top, at a phone's sizes (540 x 960 and 1080 x 1920). Prints
// milliseconds per frame; the `without` cases leave one part out each, so the difference to the
// whole frame is what that part costs. Run under xvfb-run with a screen of at least 1080 x 1920;
// `LP_NUM_THREADS=2 taskset -c 0,1` gives a two-core phone's picture under llvmpipe.
// SUDSVILLE_RENDER_SCALE draws the 3D scene at that scale of the window (0.5 to 1; 0 adapts to
// the frame time, as the game does; unset: 1).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "content/content.h"
#include "engine/engine.h"
#include "engine/particles/particle_emitter.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_draw_list.h"
#include "engine/render/renderer.h"
#include "engine/render/ui_draw_list.h"
#include "game/gameplay/building_factory.h"
#include "game/gameplay/building_model.h"

namespace {

// What a case leaves out.
enum Part : int {
    kNone = 0,
    kGround = 1,
    kPlatform = 2,
    kBuilding = 4,
    kRig = 8,
    kParticles = 16,
    kUi = 32,
    kAll = 63
};

bool Under(const engine::Transform* t, const char* name) {
    for (; t; t = t->parent()) {
        if (t->gameObject()->name == name) {
            return true;
        }
    }
    return false;
}

// Takes the parts in `without` out of the scene: their meshes go, and the particle and UI lists
// are emptied just before each frame is drawn.
void LeaveOut(engine::Engine& engine, int without) {
    const game::BuildingModel* building = engine::FindObjectOfType<game::BuildingModel>();
    for (engine::MeshRenderer* r : engine::FindObjectsOfType<engine::MeshRenderer>()) {
        const engine::Transform* t = r->transform();
        const bool drop = ((without & kGround) && Under(t, "Ground")) ||
                          ((without & kPlatform) && Under(t, "Platform Top")) ||
                          ((without & kRig) && Under(t, "NozzleRig")) ||
                          ((without & kBuilding) && building &&
                           (t == building->transform() || Under(t, "Building")));
        if (drop) {
            r->mesh.reset();
        }
    }
    engine.hooks.render.insert(engine.hooks.render.begin(), [&engine, without] {
        if (without & kParticles) {
            engine.Service<engine::ParticleDrawList>().batches.clear();
        }
        if (without & kUi) {
            engine.Service<engine::UiDrawList>().items.clear();
        }
    });
}

void BM_GameFrame(benchmark::State& state) {
    engine::Engine engine(bench::Quiet());
    const auto width = static_cast<int>(state.range(0));
    const auto height = static_cast<int>(state.range(1));
    auto platform = bench::OpenWindow(engine, state, width, height);
    if (!platform) {
        return;
    }
    if (const char* scale = std::getenv("SUDSVILLE_RENDER_SCALE")) {
        engine::Renderer::Get().SetResolutionScale(std::strtof(scale, nullptr));
    }
    auto frame = [&] { bench::WindowFrame(engine, *platform); };
    content::RegisterContent(engine);
    engine.scenes.LoadNow(1);
    for (int i = 0; i < 180 && !engine::FindObjectOfType<game::BuildingModel>(); ++i) {
        frame();
    }
    // The finger down in the middle, both jets on and spraying, the fade and glide over.
    const glm::vec2 finger(static_cast<float>(width) / 2, static_cast<float>(height) * 0.45f);
    engine.input.PushPrimaryDown(finger);
    for (int i = 0; i < 90; ++i) {
        for (engine::ParticleEmitter* e : engine::FindObjectsOfType<engine::ParticleEmitter>()) {
            e->gameObject()->SetActive(true);
        }
        engine.input.PushPrimaryMove(finger + glm::vec2(static_cast<float>(i % 20) - 10, 0));
        frame();
    }
    LeaveOut(engine, static_cast<int>(state.range(2)));
    for (int i = 0; i < 30; ++i) {  // an adaptive scale settles
        frame();
    }
    double seconds = 0;
    int step = 0;
    for (auto _ : state) {
        engine.input.PushPrimaryMove(finger + glm::vec2(static_cast<float>(step++ % 20) - 10, 0));
        const double start = platform->Now();
        frame();
        seconds += platform->Now() - start;
    }
    const engine::FrameStats stats = engine::Renderer::Get().lastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["ms_per_frame"] = seconds * 1e3 / static_cast<double>(state.iterations());
    state.counters["scale"] = engine::Renderer::Get().resolutionScale();
}

// The frame in which a building appears (made from its template, its mask, sounds and effects
// set up, then drawn), one building of the first two districts after another, at 540 x 960.
void BM_BuildingAppears(benchmark::State& state) {
    engine::Engine engine(bench::Quiet());
    auto platform = bench::OpenWindow(engine, state);
    if (!platform) {
        return;
    }
    auto frame = [&] { bench::WindowFrame(engine, *platform); };
    content::RegisterContent(engine);
    engine.scenes.LoadNow(1);
    for (int i = 0; i < 180 && !engine::FindObjectOfType<game::BuildingModel>(); ++i) {
        frame();
    }
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    const game::BuildingModel* first = engine::FindObjectOfType<game::BuildingModel>();
    if (!first) {
        state.SkipWithError("no building appeared");
        return;
    }
    engine::Transform* root = first->transform()->parent();
    engine::GameObject* shown = first->gameObject();
    int next = 0;
    double worst = 0;
    for (auto _ : state) {
        const double start = platform->Now();
        engine::GameObject* built =
            game::BuildingFactory(1 + next / 6 % 2, 1 + next % 6, root).Build();
        frame();
        const double took = platform->Now() - start;
        worst = std::max(worst, took);
        state.SetIterationTime(took);
        ++next;
        engine.world.Destroy(shown);
        shown = built;
        frame();
    }
    state.counters["worst_ms"] = worst * 1e3;
}
BENCHMARK(BM_BuildingAppears)->Iterations(24)->Unit(benchmark::kMillisecond)->UseManualTime();

void Cases(benchmark::internal::Benchmark* b) {
    for (const auto& size : {std::pair{540, 960}, std::pair{1080, 1920}}) {
        b->Args({size.first, size.second, kNone});
    }
    for (int without : {kGround, kPlatform, kBuilding, kRig, kParticles, kUi, kAll}) {
        b->Args({540, 960, without});
    }
    b->Args({1080, 1920, kUi});
    b->Args({1080, 1920, kAll});
}
BENCHMARK(BM_GameFrame)
    ->Apply(Cases)
    ->ArgNames({"w", "h", "without"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
