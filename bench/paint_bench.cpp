// What the cleaning check costs: the painted-ratio query, which reads channel counters, against a
// full recount of the mask, at two mask sizes; and how many stamps a second the painter makes.

#include <benchmark/benchmark.h>

#include <random>

#include "bench/bench_support.h"
#include "engine/engine.h"
#include "packages/paint/paintable_surface.h"

namespace {

// A surface of `size`² texels, a third of it painted red by random stamps.
paint::PaintableSurface* PaintedSurface(int size) {
    auto* surface = engine::GameObject::Create("Wall")->AddComponent<paint::PaintableSurface>(
        paint::Coverage::Full(size, size));
    std::mt19937 random(3);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    while (surface->Share(paint::Channel::Red) < 0.33f) {
        surface->Paint({.uv = {unit(random), unit(random)}, .radius = 0.03f, .strength = 0.6f});
    }
    return surface;
}

void PaintedRatioQuery(benchmark::State& state) {
    engine::Engine engine(bench::Quiet());
    PaintedSurface(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(paint::GetPaintedRatio());
    }
}
BENCHMARK(PaintedRatioQuery)->Arg(512)->Arg(1024);

void FullRecount(benchmark::State& state) {
    engine::Engine engine(bench::Quiet());
    const paint::PaintableSurface* surface = PaintedSurface(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(surface->RecountPainted(paint::Channel::Red));
    }
}
BENCHMARK(FullRecount)->Arg(512)->Arg(1024)->Unit(benchmark::kMicrosecond);

// Stamps of the jets' size on a 512² building mask (radius 0.16 units at 0.09 UV per unit).
void Stamps(benchmark::State& state) {
    engine::Engine engine(bench::Quiet());
    auto* surface = engine::GameObject::Create("Wall")->AddComponent<paint::PaintableSurface>(
        paint::Coverage::Full(512, 512));
    std::mt19937 random(4);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (auto _ : state) {
        surface->Paint({.uv = {unit(random), unit(random)}, .radius = 0.0144f, .strength = 0.5f});
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Stamps);

}  // namespace

BENCHMARK_MAIN();
