// What the sale's before-and-after costs. While playing: one picture, a render of the scene from
// the picture camera into a small target read back at once, taken twice a building (when it
// appears, when it is washed), at 378 x 600, beside one whole frame of the game at 540 x 960 in a
// real window (run under xvfb-run where there is no display). After the SHARE tap, on the worker:
// drawing the 1080 x 1350 card and encoding it as PNG.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "content/content.h"
#include "content/sale_pictures.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "game/gameplay/building_model.h"
#include "game/ui/selling/sale_share.h"
#include "game/ui/selling/share_card.h"

namespace {

// The game scene in a window with its first building up and its dirty picture taken.
struct PlayingGame {
    engine::Engine engine{bench::Quiet()};
    std::unique_ptr<engine::SdlPlatform> platform;
    engine::Camera* pictureCamera = nullptr;

    explicit PlayingGame(benchmark::State& state) {
        platform = bench::OpenWindow(engine, state);
        if (!platform) {
            return;
        }
        content::RegisterContent(engine);
        engine.scenes.LoadNow(1);
        for (int i = 0; i < 180 && !engine::FindObjectOfType<game::BuildingModel>(); ++i) {
            Frame();
        }
        for (int i = 0; i < 60; ++i) {
            Frame();
        }
        if (auto* taker = engine::FindObjectOfType<content::SalePictureTaker>()) {
            if (engine::Transform* eye = taker->transform()->Find("SalePictureCamera")) {
                pictureCamera = eye->gameObject()->GetComponent<engine::Camera>();
            }
        }
        if (!pictureCamera) {
            state.SkipWithError("the game scene has no picture camera");
        }
    }
    void Frame() { bench::WindowFrame(engine, *platform); }
};

void BM_GameFrame(benchmark::State& state) {
    PlayingGame game(state);
    if (!game.pictureCamera) {
        return;
    }
    for (auto _ : state) {
        game.Frame();
    }
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SalePicture(benchmark::State& state) {
    PlayingGame game(state);
    if (!game.pictureCamera) {
        return;
    }
    engine::Renderer& renderer = engine::Renderer::Of(game.engine);
    for (auto _ : state) {
        engine::RenderTexture target(content::SalePictureTaker::kPictureSize.x,
                                     content::SalePictureTaker::kPictureSize.y);
        target.readBack = true;
        benchmark::DoNotOptimize(renderer.RenderToTexture(*game.pictureCamera, target));
    }
}
BENCHMARK(BM_SalePicture)->Unit(benchmark::kMillisecond)->UseRealTime();

engine::Image Plain(int width, int height) {
    engine::Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < image.rgba.size(); ++i) {
        image.rgba[i] = static_cast<uint8_t>((i * 7919) % 251);  // busy, as a picture is
    }
    return image;
}

void BM_ShareCardDrawing(benchmark::State& state) {
    const engine::Image picture = Plain(378, 600);
    std::string error;
    const auto font =
        engine::Font::Load(engine::FontLibrary().FontFolder() + "/DejaVuSans-Bold.ttf", 48, error);
    const game::ShareCard::Texts texts{"SUDSVILLE", "BEFORE", "AFTER", "HOUSE 3_5",
                                       "SOLD FOR 1.2K"};
    for (auto _ : state) {
        benchmark::DoNotOptimize(game::ShareCard::Compose(picture, picture, texts, font.get()));
    }
}
BENCHMARK(BM_ShareCardDrawing)->Unit(benchmark::kMillisecond);

void BM_ShareCardPng(benchmark::State& state) {
    const engine::Image picture = Plain(378, 600);
    const engine::Image card = game::ShareCard::Compose(picture, picture, {}, nullptr);
    std::string error;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::EncodePng(card, error));
    }
}
BENCHMARK(BM_ShareCardPng)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
