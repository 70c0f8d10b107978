/*
 * Tests the descriptions built from small scenes, without drawing anything. Each test creates
 * objects through the fixture's helpers, describes the frame and compares the resulting lists,
 * often changing the scene and describing it again. Boxes sit on the z axis in front of a camera
 * at the origin, so a box's z is also its sorting distance. Names turns draws back into object
 * names, which lets the expected order be written as a list of strings.
 */
#include "engine/render/frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/render_texture.h"
#include "engine/render/world_text.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

// Holds the engine, a mesh and a default material shared by the boxes, and helpers that build
// scene objects.
class FrameTest : public testing::EngineTest {
protected:
    // A portrait screen of 400 x 800 gives the screen view an aspect of 0.5, which the projection
    // check relies on.
    FrameTest() {
        engine.screen.width = 400;
        engine.screen.height = 800;
    }

    // Sets no target texture, so unless a test adds one the camera competes for the screen by its
    // depth.
    static Camera* MakeCamera(const std::string& name, float depth = 0) {
        auto* camera = GameObject::Create(name)->AddComponent<Camera>();
        camera->depth = depth;
        return camera;
    }

    // A box `z` in front of a camera at the origin.
    MeshRenderer* MakeBox(const std::string& name, float z,
                          std::shared_ptr<Material> material = nullptr) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetPosition({0, 0, z});
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->mesh = box_;
        // Boxes made without a material share `opaque_`, so queue and shader tie and distance
        // alone orders them.
        renderer->SetSharedMaterial(material ? std::move(material) : opaque_);
        return renderer;
    }

    // Makes a new material on each call, so draws with equal settings can still be told apart by
    // its address.
    static std::shared_ptr<Material> MakeMaterial(BlendMode blend, int queue = 0,
                                                  std::shared_ptr<Shader> shader = Shader::Lit()) {
        auto material = std::make_shared<Material>(std::move(shader));
        material->blend = blend;
        material->renderQueue = queue;
        return material;
    }

    // Returned by value, but the materials, particle batches and UI list it points to still belong
    // to the scene.
    FrameDescription Describe() {
        FrameDescription frame;
        DescribeFrame(engine, frame);
        return frame;
    }

    // The names of the objects drawn, in drawing order.
    static std::vector<std::string> Names(const std::vector<MeshDraw>& draws,
                                          const std::vector<MeshRenderer*>& from) {
        std::vector<std::string> names;
        for (const MeshDraw& draw : draws) {
            for (const MeshRenderer* r : from) {
                // A draw carries no object, so it is matched by material address and model matrix.
                // Two renderers sharing both would each add a name for one draw, so boxes that
                // share a material need different z values.
                if (r->drawMaterial() == draw.material &&
                    r->transform()->localToWorldMatrix() == draw.model) {
                    names.push_back(r->gameObject()->name);
                }
            }
        }
        return names;
    }

    std::shared_ptr<Mesh> box_ = std::make_shared<Mesh>(primitives::Box(glm::vec3(1)));
    std::shared_ptr<Material> opaque_ = std::make_shared<Material>();
};

// Each object after the first breaks one condition for being drawn, so a missing check shows up as
// an extra name, text or batch.
TEST_F(FrameTest, OnlyWhatTheCameraCanSeeIsDrawn) {
    Camera* camera = MakeCamera("Camera");
    // Every layer but 3.
    camera->cullingMask = ~(1u << 3);
    std::vector<MeshRenderer*> all = {MakeBox("Shown", 5),     MakeBox("OtherLayer", 6),
                                      MakeBox("Inactive", 7),  MakeBox("Disabled", 8),
                                      MakeBox("Destroyed", 9), MakeBox("NoMesh", 10),
                                      MakeBox("EmptyMesh", 11)};
    all[1]->layer = 3;
    all[2]->gameObject()->SetActive(false);
    all[3]->SetEnabled(false);
    Destroy(all[4]->gameObject());  // still in the world until the frame ends, but not drawn
    all[5]->mesh = nullptr;
    all[6]->mesh = std::make_shared<Mesh>();
    auto* label = GameObject::Create("Label")->AddComponent<WorldText>();
    label->text = "$100";
    auto* hidden = GameObject::Create("HiddenLabel")->AddComponent<WorldText>();
    hidden->text = "$5";
    hidden->layer = 3;
    GameObject::Create("EmptyLabel")->AddComponent<WorldText>();
    // A reference to the service's own list, so the address of particles[0] can be compared with
    // the pointer in the view.
    auto& particles = engine.Service<ParticleDrawList>().batches;
    particles.resize(3);
    particles[0].positions = {{0, 0, 1}};
    particles[1].positions = {{0, 0, 2}};
    particles[1].layer = 3;  // culled; particles[2] has none to draw

    FrameDescription frame = Describe();
    ASSERT_TRUE(frame.screen);
    EXPECT_EQ(Names(frame.screen->opaque, all), std::vector<std::string>{"Shown"});
    EXPECT_TRUE(frame.screen->blended.empty());
    ASSERT_EQ(frame.screen->texts.size(), 1u);
    EXPECT_EQ(frame.screen->texts[0].text, "$100");
    EXPECT_EQ(frame.screen->particles, std::vector<const ParticleBatch*>{&particles[0]});
    EXPECT_TRUE(frame.font) << "world text needs the font";

    // Brought back, they are drawn again.
    all[2]->gameObject()->SetActive(true);
    all[3]->SetEnabled(true);
    all[1]->layer = 0;
    // The four share a material and stand at 5, 6, 7 and 8, so nearest first is also their order
    // in the list. The destroyed box and the two without geometry stay out.
    frame = Describe();
    EXPECT_EQ(Names(frame.screen->opaque, all),
              (std::vector<std::string>{"Shown", "OtherLayer", "Inactive", "Disabled"}));
}

// Pits the sort keys against each other, so that an order using the wrong key first gives a
// different list.
TEST_F(FrameTest, DrawsAreSortedForTheDepthTestAndBlending) {
    MakeCamera("Camera");
    auto unlit = Shader::Unlit();
    auto lit = Shader::Lit();
    // The order depends on where the two shaders lie in memory, so the test asks for it instead of
    // assuming one.
    const bool unlitFirst = unlit < lit;  // opaque draws group by shader in a fixed order
    auto litOpaque = MakeMaterial(BlendMode::Opaque, 0, lit);
    auto unlitOpaque = MakeMaterial(BlendMode::Opaque, 0, unlit);
    auto late = MakeMaterial(BlendMode::Opaque, 5, lit);
    auto glass = MakeMaterial(BlendMode::Transparent);
    auto glassLate = MakeMaterial(BlendMode::Transparent, 2);
    // The lowest queue of all, yet expected after both glass materials, because the blend mode is
    // compared before the queue.
    auto glow = MakeMaterial(BlendMode::Additive, -10);
    std::vector<MeshRenderer*> all = {
        MakeBox("LitFar", 9, litOpaque),     MakeBox("LitNear", 3, litOpaque),
        MakeBox("UnlitFar", 8, unlitOpaque), MakeBox("UnlitNear", 4, unlitOpaque),
        MakeBox("LateNear", 1, late),        MakeBox("GlassNear", 2, glass),
        MakeBox("GlassFar", 7, glass),       MakeBox("GlassLateFar", 9, glassLate),
        MakeBox("GlowNear", 1, glow),        MakeBox("GlowFar", 6, glow)};

    const FrameDescription frame = Describe();
    ASSERT_TRUE(frame.screen);
    std::vector<std::string> opaque = {"LitNear", "LitFar", "UnlitNear", "UnlitFar"};
    if (unlitFirst) {
        // Moving the first two names to the end swaps the shader groups: UnlitNear, UnlitFar,
        // LitNear, LitFar. Each group stays nearest first.
        std::rotate(opaque.begin(), opaque.begin() + 2, opaque.end());
    }
    opaque.push_back("LateNear");  // a later queue draws after every earlier one, near or far
    EXPECT_EQ(Names(frame.screen->opaque, all), opaque);
    // Glass in queue 0 comes farthest first, at 7 and then 2; GlassLateFar at 9 waits for queue 2;
    // the glow follows at 6 and then 1.
    EXPECT_EQ(
        Names(frame.screen->blended, all),
        (std::vector<std::string>{"GlassFar", "GlassNear", "GlassLateFar", "GlowFar", "GlowNear"}));
    // The front draw is the nearer box of the first group: UnlitNear at 4 or LitNear at 3.
    EXPECT_FLOAT_EQ(frame.screen->opaque.front().distance, unlitFirst ? 4.0f : 3.0f);
}

// Cameras are created out of depth order, so the expected order can only come from sorting.
TEST_F(FrameTest, CamerasWithTargetsDrawFirstByDepthAndTheLowestOtherIsTheScreen) {
    auto icon = std::make_shared<RenderTexture>(64, 32);
    auto map = std::make_shared<RenderTexture>(16, 16);
    Camera* iconCamera = MakeCamera("IconCamera", 3);
    iconCamera->targetTexture = icon;
    iconCamera->cullingMask = 1u << 5;
    MakeCamera("MapCamera", -1)->targetTexture = map;
    // Has a target without pixels: it adds no offscreen view, and because it has a target it
    // cannot take the screen either.
    MakeCamera("Broken", 0)->targetTexture = std::make_shared<RenderTexture>(0, 0);
    Camera* overlay = MakeCamera("Overlay", 2);
    overlay->clearBackground = false;
    Camera* main = MakeCamera("Main", 1);
    main->backgroundTopColor = {0.5f, 0.7f, 1, 1};
    main->cullingMask = ~(1u << 5);
    // Has the lowest depth of all and would win the screen if disabled cameras were counted.
    MakeCamera("Off", -5)->SetEnabled(false);
    MakeBox("OnIconLayer", 5)->layer = 5;

    const FrameDescription frame = Describe();
    ASSERT_EQ(frame.offscreen.size(), 2u);
    // The map camera at depth -1 comes before the icon camera at depth 3, though it was made
    // later.
    EXPECT_EQ(frame.offscreen[0].target, map.get());
    EXPECT_EQ(frame.offscreen[1].target, icon.get());
    EXPECT_EQ(frame.offscreen[1].opaque.size(), 1u);
    // The aspect comes from the target, 64 / 32 = 2, and not from the screen.
    EXPECT_EQ(frame.offscreen[1].projection, iconCamera->projectionMatrix(2.0f));
    ASSERT_TRUE(frame.screen);
    EXPECT_EQ(frame.screen->target, nullptr);
    EXPECT_EQ(frame.screen->backgroundTopColor, main->backgroundTopColor);
    EXPECT_TRUE(frame.screen->clearBackground);
    EXPECT_TRUE(frame.screen->opaque.empty()) << "the main camera does not show layer 5";
    EXPECT_EQ(frame.screen->projection, main->projectionMatrix(0.5f));
    EXPECT_EQ(Camera::main(), main);

    // With the main camera off, the overlay at depth 2 is the only enabled one without a target;
    // its clearBackground of false tells the two apart.
    main->SetEnabled(false);
    EXPECT_FALSE(Describe().screen->clearBackground) << "the overlay camera takes over";
    overlay->gameObject()->SetActive(false);
    // The cameras still enabled all have targets, so the optional screen view stays empty.
    EXPECT_FALSE(Describe().screen) << "no camera draws the screen";
    EXPECT_EQ(Camera::main(), nullptr);
}

// Covers no light, two lights, and the second taking over when the first goes inactive.
TEST_F(FrameTest, TheFirstLightInTheWorldLightsTheFrame) {
    MakeCamera("Camera");
    engine.Service<RenderSettings>().ambientLight = {0.1f, 0.2f, 0.3f};
    EXPECT_EQ(Describe().light.color, glm::vec3(0)) << "no light: ambient only";

    auto* first = GameObject::Create("Sun")->AddComponent<Light>();
    first->color = {1, 0.5f, 0.25f, 1};
    first->intensity = 2;
    first->transform()->SetEulerAngles({90, 0, 0});  // shining straight down
    auto* second = GameObject::Create("Moon")->AddComponent<Light>();
    second->color = {0, 0, 1, 1};
    // Switching the light off and on would move it behind the moon if the list followed the order
    // of enabling; the sun's colour below shows that it does not.
    first->SetEnabled(false);
    first->SetEnabled(true);  // enabled after the moon, but made before it

    FrameDescription frame = Describe();
    EXPECT_EQ(frame.ambient, glm::vec3(0.1f, 0.2f, 0.3f));
    // The colour (1, 0.5, 0.25) times the intensity 2.
    EXPECT_EQ(frame.light.color, glm::vec3(2, 1, 0.5f));
    // The light shines down, so the direction towards it points up; the tolerance allows for
    // rounding in the rotation.
    EXPECT_NEAR(frame.light.directionToLight.y, 1, 1e-5);
    first->gameObject()->SetActive(false);
    EXPECT_EQ(Describe().light.color, glm::vec3(0, 0, 1));
}

// Steps from no items to an image and then a text, checking the list pointer and the font
// separately.
TEST_F(FrameTest, TheUiListIsPassedOnAndTheFontLoadedOnlyForText) {
    MakeCamera("Camera");
    FrameDescription frame = Describe();
    EXPECT_EQ(frame.ui, nullptr);
    EXPECT_FALSE(frame.font);

    auto& items = engine.Service<UiDrawList>().items;
    items.emplace_back();
    frame = Describe();
    // The same object and not a copy: the description borrows the service's list.
    EXPECT_EQ(frame.ui, &engine.Service<UiDrawList>());
    EXPECT_FALSE(frame.font) << "images alone need no font";

    items.emplace_back().kind = UiDrawItem::Kind::Text;
    EXPECT_TRUE(Describe().font);
}

// Starts from a description already filled by a whole frame, so that anything not reset would
// show.
TEST_F(FrameTest, OneCameraIntoATextureLeavesTheScreenAndUiOut) {
    Camera* main = MakeCamera("Main");
    // The camera and the box share layer 2, so the single opaque draw shows that the given
    // camera's mask is applied.
    main->cullingMask = 1u << 2;
    MakeBox("Box", 5)->layer = 2;
    engine.Service<UiDrawList>().items.emplace_back();
    RenderTexture target(30, 10);

    FrameDescription frame;
    DescribeFrame(engine, frame);  // storage left over from a whole frame is cleared
    DescribeCameraFrame(engine, *main, target, frame);
    ASSERT_EQ(frame.offscreen.size(), 1u);
    EXPECT_EQ(frame.offscreen[0].target, &target);
    EXPECT_EQ(frame.offscreen[0].opaque.size(), 1u);
    // The target's 30 / 10 gives 3, where the screen would give 0.5.
    EXPECT_EQ(frame.offscreen[0].projection, main->projectionMatrix(3.0f));
    EXPECT_FALSE(frame.screen);
    EXPECT_EQ(frame.ui, nullptr);
}

}  // namespace
}  // namespace engine
