#include "engine/render/renderer.h"

#include <cstring>

#include "engine/core/engine.h"
#include "engine/platform/whole_file.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace engine {

Renderer& Renderer::Get() {
    Engine& engine = Engine::Get();
    if (Renderer* renderer = engine.FindService<Renderer>()) {
        return *renderer;
    }
    auto null = std::make_shared<NullRenderer>();
    engine.SetService<Renderer>(null);
    return *null;
}

namespace {
// Marks an engine whose render phase already calls the renderer.
struct RenderHookInstalled {
    bool yes = false;
};
}  // namespace

void Renderer::Install(Engine& engine, std::shared_ptr<Renderer> renderer) {
    engine.SetService<Renderer>(std::move(renderer));
    bool& hooked = engine.Service<RenderHookInstalled>().yes;
    if (!hooked) {
        // Looked up each frame, so a later Install replaces what draws.
        engine.hooks.render.push_back([] { Renderer::Get().RenderFrame(); });
        hooked = true;
    }
}

std::optional<std::string> Renderer::SaveScreenshot(const std::string& path) {
    std::string error;
    const std::optional<Image> frame = CaptureFrame(error);
    if (!frame) {
        return error;
    }
    return WritePng(path, *frame);
}

std::optional<Image> NullRenderer::CaptureFrame(std::string& error) {
    error = "there is no window to read: nothing is drawn headless";
    return std::nullopt;
}

std::optional<std::string> WritePng(const std::string& path, const Image& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        return "cannot write " + path + ": the picture is empty";
    }
    std::vector<unsigned char> png;
    const auto append = [](void* to, void* data, int size) {
        auto* bytes = static_cast<unsigned char*>(data);
        static_cast<std::vector<unsigned char>*>(to)->insert(
            static_cast<std::vector<unsigned char>*>(to)->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.rgba.data(),
                                image.width * 4)) {
        return "cannot write " + path + ": the picture cannot be encoded";
    }
    return WriteWholeFile(path, png);
}

std::optional<Image> ReadPng(const std::string& path, std::string& error) {
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        error = "cannot read " + path + ": " + stbi_failure_reason();
        return std::nullopt;
    }
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return image;
}

}  // namespace engine
