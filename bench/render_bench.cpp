// The reference frame: a building-sized mesh, 2,000 particles, 100 UI images and 50 text labels,
// drawn in a real window (run under xvfb-run where there is no display). Prints milliseconds per
// frame and draw calls per frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "engine/engine.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_draw_list.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/render/ui_draw_list.h"

namespace {

// A house of many small wall tiles and windows, about as many triangles as a detailed building.
engine::Mesh BuildingMesh() {
    engine::Mesh building;
    for (int floor = 0; floor < 6; ++floor) {
        for (int column = 0; column < 12; ++column) {
            for (int side = 0; side < 4; ++side) {
                const float along = static_cast<float>(column) * 0.5f - 2.75f;
                const float y = static_cast<float>(floor) * 0.6f + 0.3f;
                const glm::vec3 at = side == 0   ? glm::vec3(along, y, -3)
                                     : side == 1 ? glm::vec3(along, y, 3)
                                     : side == 2 ? glm::vec3(-3, y, along)
                                                 : glm::vec3(3, y, along);
                building.Append(
                    engine::primitives::Box({0.48f, 0.58f, 0.48f}, {0.9f, 0.8f, 0.6f, 1}), at);
                building.Append(engine::primitives::Box({0.25f, 0.3f, 0.52f}, {0.6f, 0.85f, 1, 1}),
                                at);
            }
        }
    }
    building.Append(engine::primitives::GableRoof(6.5f, 6.5f, 2, {0.8f, 0.3f, 0.3f, 1}),
                    {0, 3.6f, 0});
    return building;
}

// `parts` says what goes in, to see what each costs: 1 the building, 2 the particles, 4 the UI
// images, 8 the text labels; 15 is the whole reference frame and 0 an empty sky.
void BuildReferenceFrame(engine::Engine& engine, int parts) {
    engine::GameObject* cameraObject = engine::GameObject::Create("Camera");
    cameraObject->transform()->SetPosition({0, 6, -14});
    cameraObject->transform()->LookAt({0, 2, 0});
    cameraObject->AddComponent<engine::Camera>()->backgroundTopColor = {0.5f, 0.7f, 1, 1};
    engine::GameObject::Create("Sun")->AddComponent<engine::Light>()->transform()->SetEulerAngles(
        {50, -30, 0});

    if (parts & 1) {
        auto* renderer =
            engine::GameObject::Create("Building")->AddComponent<engine::MeshRenderer>();
        renderer->mesh = std::make_shared<engine::Mesh>(BuildingMesh());
        renderer->SetSharedMaterial(std::make_shared<engine::Material>());
    }

    engine::ParticleBatch spray;
    for (int i = 0; i < 2000; ++i) {
        const float t = static_cast<float>(i) / 2000.0f;
        spray.positions.push_back({t * 6 - 3, 1 + 3 * t * (1 - t), -3.5f - t});
        spray.sizes.push_back(0.15f);
        spray.colors.push_back({0.6f, 0.8f, 1, 0.6f});
    }
    if (parts & 2) {
        engine.Service<engine::ParticleDrawList>().batches.push_back(spray);
    }

    // One atlas for every image, as the UI's pictures share theirs.
    engine::Image pixels;
    pixels.width = pixels.height = 64;
    pixels.rgba.assign(size_t{64} * 64 * 4, 200);
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->texture = std::make_shared<engine::Texture>(pixels);
    auto& items = engine.Service<engine::UiDrawList>().items;
    for (int i = 0; i < ((parts & 4) ? 100 : 0); ++i) {
        engine::UiDrawItem image;
        const int row = i / 10;
        image.min = {static_cast<float>(i % 10) * 54, static_cast<float>(row) * 96};
        image.max = image.min + glm::vec2(50, 40);
        image.sprite = sprite;
        image.fillAmount = 0.5f + 0.005f * static_cast<float>(i);
        items.push_back(image);
    }
    for (int i = 0; i < ((parts & 8) ? 50 : 0); ++i) {
        engine::UiDrawItem label;
        label.kind = engine::UiDrawItem::Kind::Text;
        const int row = i / 5;
        label.min = {static_cast<float>(i % 5) * 108, static_cast<float>(row) * 96 + 44};
        label.max = label.min + glm::vec2(104, 40);
        label.text = std::to_string(1250 * (i + 1));
        label.text.insert(0, 1, '$');  // not "$" + …: GCC 12 warns falsely on that
        label.fontSize = 28;
        label.outlineColor = {0, 0, 0, 1};
        items.push_back(label);
    }
}

void BM_ReferenceFrame(benchmark::State& state) {
    engine::Engine engine(bench::Quiet());
    auto platform = bench::OpenWindow(engine, state);
    if (!platform) {
        return;
    }
    BuildReferenceFrame(engine, static_cast<int>(state.range(0)));
    auto frame = [&] { bench::WindowFrame(engine, *platform); };
    frame();  // uploads and font baking happen once, before timing
    double seconds = 0;
    for (auto _ : state) {
        const double start = platform->Now();
        frame();
        seconds += platform->Now() - start;
    }
    const engine::FrameStats stats = engine::Renderer::Get().lastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    state.counters["ms_per_frame"] = seconds * 1e3 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ReferenceFrame)
    ->Arg(15)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->ArgName("parts")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
