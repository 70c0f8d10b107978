// What the UI costs per frame and per hit-test query: the spray controls and the spray sound ask
// "is the pointer over the UI" every frame, and each query lays the UI out afresh.

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "engine/engine.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_query.h"
#include "engine/ui/ui_system.h"

namespace {

using engine::ui::RectTransform;

RectTransform* Box(const char* name, engine::Transform* parent, glm::vec2 anchor, glm::vec2 size) {
    engine::GameObject* object = engine::GameObject::CreateWith<RectTransform>(name, parent);
    auto* rect = static_cast<RectTransform*>(object->transform());
    rect->Pin(anchor, size);
    return rect;
}

// About the size of the game's busiest screen: the map with its six entries, each with a
// picture, a price label and a button, plus the top bar, a dialog and the fader: `panels` copies
// of a 20-element panel.
void BuildUi(int panels) {
    engine::GameObject* canvas = engine::GameObject::CreateWith<RectTransform>("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    for (int p = 0; p < panels; ++p) {
        RectTransform* panel = Box("Panel", canvas->transform(), {0.5f, 0.5f}, {1000, 1400});
        panel->gameObject()->AddComponent<engine::ui::Image>();
        panel->gameObject()->AddComponent<engine::ui::Animator>()->Play("UIAppear");
        auto* grid = panel->gameObject()->AddComponent<engine::ui::GridLayoutGroup>();
        grid->cellSize = {300, 400};
        grid->constraint = engine::ui::GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = 3;
        for (int i = 0; i < 6; ++i) {
            RectTransform* entry = Box("Entry", panel, {0, 0}, {1, 1});
            entry->gameObject()->AddComponent<engine::ui::Image>();
            entry->gameObject()->AddComponent<engine::ui::Button>();
            Box("Icon", entry, {0.5f, 0.6f}, {200, 200})
                ->gameObject()
                ->AddComponent<engine::ui::Image>();
            Box("Price", entry, {0.5f, 0.1f}, {280, 60})
                ->gameObject()
                ->AddComponent<engine::ui::Text>()
                ->SetText("1.2K");
        }
    }
}

void BM_UiFramePhase(benchmark::State& state) {
    engine::Engine e(bench::Quiet());
    BuildUi(static_cast<int>(state.range(0)));
    e.Step(1.0 / 60);
    for (auto _ : state) {
        e.Step(1.0 / 60);
    }
    state.counters["elements"] = static_cast<double>(engine::ui::UiSystem::Get().Layout().size());
}
BENCHMARK(BM_UiFramePhase)->Arg(1)->Arg(10);

void BM_IsPointerOverUi(benchmark::State& state) {
    engine::Engine e(bench::Quiet());
    BuildUi(static_cast<int>(state.range(0)));
    e.Step(1.0 / 60);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::ui::IsPointerOverUi({10, 10}));
    }
}
BENCHMARK(BM_IsPointerOverUi)->Arg(1)->Arg(10);

}  // namespace

BENCHMARK_MAIN();
