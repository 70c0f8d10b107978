// One frame step of a busy scene: objects with a per-frame behaviour each and routines waiting.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "engine/engine.h"

namespace {

struct Spinner : engine::Behaviour {
    float angle = 0;
    void Update() override {
        angle += 90.0f * engine::Time::deltaTime();
        transform()->SetLocalEulerAngles({0, angle, 0});
    }
};

engine::Routine WaitLong(engine::Behaviour* /*host*/) {
    co_await engine::WaitForSeconds(1e9f);
}

void BM_FrameStep(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    engine::Engine engine(bench::Quiet());
    for (int i = 0; i < objects; ++i) {
        auto* spinner = engine::GameObject::Create("Spinner")->AddComponent<Spinner>();
        spinner->StartRoutine(WaitLong(spinner));
    }
    engine.Step(1.0 / 60);  // every Start done
    for (auto _ : state) {
        engine.Step(1.0 / 60);
    }
    // Seconds per object per frame; printed in nanoseconds below.
    state.counters["per_object_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * objects,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameStep)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
