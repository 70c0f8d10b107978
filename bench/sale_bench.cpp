// What the sale loop costs: the game scene from "Clear Complete" to the first offer window on
// screen, the frame that opens the district map and the frames that page it (headless: the
// frame step), and the 72 building pictures: drawn on the CPU, and rendered from their templates
// in a window (run under xvfb-run where there is no display) with the slowest frame meanwhile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "content/content.h"
#include "content/ui/building_icons.h"
#include "engine/engine.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/render/sprite.h"
#include "engine/ui/animator.h"
#include "game/app/root/main.h"
#include "game/gameplay/building_model.h"
#include "game/gameplay/game_controller.h"
#include "game/ui/selection/buildings_selector.h"
#include "game/ui/selling/buy_window.h"
#include "game/ui/selling/offer_root_dialogue.h"
#include "game/ui/ui_controller.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The game scene with its first building up.
bool GameScene(engine::Engine& engine, const std::function<void()>& frame) {
    content::RegisterContent(engine);
    engine.scenes.LoadNow(1);
    for (int i = 0; i < 120 && !engine::FindObjectOfType<game::BuildingModel>(); ++i) {
        frame();
    }
    for (int i = 0; i < 60; ++i) {  // the scene's own first steps (portraits made) are over
        frame();
    }
    return engine::FindObjectOfType<game::BuildingModel>() != nullptr &&
           game::Main::instance()->components->uiContoller.get() != nullptr;
}

// The offer window is on screen once it exists and its opening has played.
bool OfferVisible() {
    auto* sequence = engine::FindObjectOfType<game::OfferRootDialogue>();
    game::BuyWindow* window = sequence ? sequence->buyWindow.get() : nullptr;
    return window && window->isActive && window->animator.get() && !window->animator->isPlaying();
}

void BM_ClearCompleteToFirstOffer(benchmark::State& state) {
    engine::Engine engine(bench::Quiet());
    auto frame = [&] { engine.Step(1.0 / 60); };
    if (!GameScene(engine, frame)) {
        state.SkipWithError("the game scene has no building or no switchboard");
        return;
    }
    double gameSeconds = 0;
    double slowest = 0;
    for (auto _ : state) {
        const double startGame = engine::Time::time();
        game::Main::gameEventsController()->OnClearComplete();
        while (!OfferVisible()) {
            const auto start = Clock::now();
            frame();
            slowest = std::max(slowest, Since(start));
        }
        gameSeconds += engine::Time::time() - startGame;
        state.PauseTiming();
        engine::Destroy(engine::FindObjectOfType<game::OfferRootDialogue>()->gameObject());
        frame();
        state.ResumeTiming();
    }
    state.counters["game_s_to_offer"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["slowest_frame_ms"] = slowest * 1000;
}
BENCHMARK(BM_ClearCompleteToFirstOffer)->Unit(benchmark::kMillisecond);

// The map over district 1 with district 2 open, so that it can page.
game::BuildingsSelector* MapScene(engine::Engine& engine, const std::function<void()>& frame) {
    if (!GameScene(engine, frame)) {
        return nullptr;
    }
    game::GameData& data = game::Main::instance()->components->gameController->gameData();
    data.OpenDistrict(2);
    game::Main::instance()->components->uiContoller->ShowSelector();
    frame();
    return engine::FindObjectOfType<game::BuildingsSelector>();
}

void BM_MapOpenFrame(benchmark::State& state) {
    engine::Engine engine(bench::Quiet());
    auto frame = [&] { engine.Step(1.0 / 60); };
    if (!GameScene(engine, frame)) {
        state.SkipWithError("the game scene has no building or no switchboard");
        return;
    }
    game::UIController* ui = game::Main::instance()->components->uiContoller.get();
    for (auto _ : state) {
        ui->ShowSelector();
        frame();
        state.PauseTiming();
        engine::Destroy(engine::FindObjectOfType<game::BuildingsSelector>()->gameObject());
        frame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MapOpenFrame)->Unit(benchmark::kMicrosecond);

void BM_MapPagingFrame(benchmark::State& state) {
    engine::Engine engine(bench::Quiet());
    auto frame = [&] { engine.Step(1.0 / 60); };
    game::BuildingsSelector* map = MapScene(engine, frame);
    if (!map) {
        state.SkipWithError("no map");
        return;
    }
    bool forward = true;
    for (auto _ : state) {
        forward ? map->OnNextDistrict() : map->OnPreviousDistrict();
        forward = !forward;
        frame();
    }
}
BENCHMARK(BM_MapPagingFrame)->Unit(benchmark::kMicrosecond);

// A frame of the map while the panels slide: the steady cost of an open map.
void BM_MapSlidingFrames(benchmark::State& state) {
    engine::Engine engine(bench::Quiet());
    auto frame = [&] { engine.Step(1.0 / 60); };
    game::BuildingsSelector* map = MapScene(engine, frame);
    if (!map) {
        state.SkipWithError("no map");
        return;
    }
    map->OnNextDistrict();
    for (auto _ : state) {
        frame();
    }
}
BENCHMARK(BM_MapSlidingFrames)->Unit(benchmark::kMicrosecond);

void BM_BuildingPicturesOnTheCpu(benchmark::State& state) {
    for (auto _ : state) {
        engine::Engine engine(bench::Quiet());
        content::RegisterContent(engine);
        for (int d = 1; d <= 12; ++d) {
            for (int b = 1; b <= 6; ++b) {
                benchmark::DoNotOptimize(
                    engine.assets.Find<engine::Sprite>(content::BuildingIconPath(d, b)));
            }
        }
    }
    state.counters["pictures"] = 72;
}
BENCHMARK(BM_BuildingPicturesOnTheCpu)->Unit(benchmark::kMillisecond);

void BM_BuildingPicturesRenderedInAWindow(benchmark::State& state) {
    for (auto _ : state) {
        engine::Engine engine(bench::Quiet());
        auto platform = bench::OpenWindow(engine, state);
        if (!platform) {
            return;
        }
        double slowest = 0;
        double total = 0;
        int frames = 0;
        auto frame = [&] {
            const double start = platform->Now();
            bench::WindowFrame(engine, *platform);
            const double took = platform->Now() - start;
            slowest = std::max(slowest, took);
            total += took;
            ++frames;
        };
        content::RegisterContent(engine);
        engine.scenes.LoadNow(1);
        frame();
        auto* painter = engine::FindObjectOfType<content::BuildingIconPainter>();
        if (!painter) {
            state.SkipWithError("the game scene has no building icon painter");
            return;
        }
        // The frames that carry the pictures, after the scene's first frames have settled.
        for (int i = 0; i < 30; ++i) {
            frame();
        }
        slowest = total = 0;
        frames = 0;
        const int before = painter->rendered();
        while (!painter->done() && frames < 1000) {
            frame();
        }
        state.counters["pictures"] = painter->rendered() - before;
        state.counters["frames"] = frames;
        state.counters["painter_ms"] = painter->workSeconds() * 1000;
        state.counters["slowest_frame_ms"] = slowest * 1000;
        state.counters["mean_frame_ms"] = total / std::max(frames, 1) * 1000;
        // The same scene's frames once every picture is made, for comparison.
        slowest = total = 0;
        frames = 0;
        for (int i = 0; i < 60; ++i) {
            frame();
        }
        state.counters["after_slowest_frame_ms"] = slowest * 1000;
        state.counters["after_mean_frame_ms"] = total / frames * 1000;
    }
}
BENCHMARK(BM_BuildingPicturesRenderedInAWindow)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
