#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/render/ui_draw_list.h"

namespace render_test {

// A real window (hidden) with the OpenGL ES renderer, no sound, and helpers to build a scene and
// read pixels back with the origin at the bottom-left, as the engine's screen has it.
class RenderFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 480;

    RenderFixture() : engine_(Options()) {
        engine::WindowOptions window;
        window.width = kWidth;
        window.height = kHeight;
        window.hidden = true;
        window.audio = false;
        window.vsync = false;
        std::string error;
        platform_ = engine::SdlPlatform::Create(engine_, window, error);
        EXPECT_TRUE(platform_) << error;
        engine_.log.Subscribe([this](const engine::LogEntry& entry) {
            if (entry.type == engine::LogType::Error) {
                errors_.push_back(entry.message);
            }
        });
    }
    // Shader failures and GL errors are logged as errors: none may happen in any render test.
    void TearDown() override {
        for (const std::string& e : errors_) {
            ADD_FAILURE() << "logged error: " << e;
        }
    }

    static engine::EngineOptions Options() {
        engine::EngineOptions o;
        o.logToStderr = false;
        return o;
    }

    // A camera at the origin looking along +z over a black background.
    engine::Camera* MakeCamera() {
        auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
        camera->backgroundColor = camera->backgroundTopColor = {0, 0, 0, 1};
        return camera;
    }

    // The sun and the ambient light the game's scene has.
    void LightAsTheGame() {
        engine::GameObject* sun = engine::GameObject::Create("Sun");
        sun->transform()->SetEulerAngles({50, -35, 0});
        auto* light = sun->AddComponent<engine::Light>();
        light->color = {1.0f, 0.93f, 0.80f, 1};
        light->intensity = 0.75f;
        engine_.Service<engine::RenderSettings>().ambientLight = {0.40f, 0.44f, 0.52f};
    }

    engine::MeshRenderer* MakeBox(
        glm::vec3 position, glm::vec4 color,
        const std::shared_ptr<engine::Shader>& shader = engine::Shader::Unlit()) {
        engine::GameObject* object = engine::GameObject::Create("Box");
        object->transform()->SetPosition(position);
        auto* renderer = object->AddComponent<engine::MeshRenderer>();
        renderer->mesh = std::make_shared<engine::Mesh>(engine::primitives::Box(glm::vec3(1)));
        auto material = std::make_shared<engine::Material>(shader);
        material->SetColor(color);
        renderer->SetSharedMaterial(material);
        return renderer;
    }

    void Frame() {
        platform_->PollEvents(engine_);
        engine_.Step(1.0 / 60);
        platform_->Present(engine_);
    }

    engine::Image Capture() {
        std::string error;
        auto image = engine::Renderer::Get().CaptureFrame(error);
        EXPECT_TRUE(image) << error;
        return image ? *image : engine::Image{};
    }

    // The pixel at (x, y) counted from the bottom-left corner.
    static glm::ivec4 Pixel(const engine::Image& image, int x, int y) {
        const size_t at = (static_cast<size_t>(image.height - 1 - y) * image.width + x) * 4;
        return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2], image.rgba[at + 3]};
    }

    static bool Near(glm::ivec4 a, glm::ivec4 b, int tolerance = 8) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }

    engine::Engine engine_;
    std::unique_ptr<engine::SdlPlatform> platform_;
    std::vector<std::string> errors_;
};

}  // namespace render_test
