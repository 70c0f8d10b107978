/*
 * Draws small scenes in a hidden window and checks what comes back: pixels read from the screen or
 * a texture, draw calls counted for the last frame, and the GPU objects the renderer still holds.
 * A test places objects, puts UI items or particles straight into the engine's draw lists, steps a
 * frame and captures it. Several tests draw the same scene two ways and compare the results byte
 * for byte or within one step. The draw lists keep their contents between frames, so an item
 * pushed once is drawn again until the test changes it. Draw counts are overwritten by the next
 * frame, and so must be read before it.
 */
#include <gtest/gtest.h>

#include "content/ui/ui_kit.h"
#include "engine/render/font.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/particle_draw_list.h"
#include "engine/render/render_texture.h"
#include "engine/render/shape_sprite.h"
#include "engine/render/world_text.h"
#include "render_fixture.h"

namespace render_test {
namespace {

using glm::ivec4;

// Covers the path the other tests rely on: a mesh goes through the camera, a UI item is placed
// directly in screen pixels, and both are read back from the bottom-left corner. Sampling just
// inside and just outside the UI rectangle catches a wrong origin as well as a wrong size.
TEST_F(RenderFixture, MeshInFrontOfTheCameraAndUiImageInItsCorner) {
    ASSERT_TRUE(platform_);
    MakeCamera();
    MakeBox({0, 0, 5}, {1, 0, 0, 1});
    // Behind the red box and hidden by it; the depth test must keep it there.
    MakeBox({0, 0, 8}, {0, 0, 1, 1})->transform()->SetLocalScale(glm::vec3(3));
    // With no sprite set, the item is a plain rectangle of its colour. It covers x from 0 to 40
    // and y from 0 to 30, so (38, 28) is still inside and (45, 5) is outside.
    engine::UiDrawItem corner;
    corner.min = {0, 0};
    corner.max = {40, 30};
    corner.color = {0, 1, 0, 1};
    engine_.Service<engine::UiDrawList>().items.push_back(corner);
    Frame();

    const engine::Image image = Capture();
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    EXPECT_TRUE(Near(Pixel(image, kWidth / 2, kHeight / 2), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(Pixel(image, 5, 5), {0, 255, 0, 255}));  // bottom-left: the UI
    EXPECT_TRUE(Near(Pixel(image, 38, 28), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(Pixel(image, 45, 5), {0, 0, 0, 255}));           // just right of it
    EXPECT_TRUE(Near(Pixel(image, 5, kHeight - 5), {0, 0, 0, 255}));  // top-left: background
    // Two boxes and one UI image make three. The hidden blue box is still submitted, since the
    // depth test rejects its pixels and not its draw, and a background of a single colour adds no
    // call.
    EXPECT_EQ(engine::Renderer::Get().lastFrameStats().drawCalls, 3);
}

// Images whose solid middles are drawn plain, by the program that reads no picture, look as they
// do drawn whole through their pictures: rounded bars and pills, circles, tinted, see-through,
// filled part way, over a scene and over each other.
TEST_F(RenderFixture, ImagesWithPlainMiddlesLookAsTheirPicturesDrawnWhole) {
    ASSERT_TRUE(platform_);
    // The top colour stays black from MakeCamera, so the see-through images are blended over a
    // gradient and a box, not over one flat colour.
    MakeCamera()->backgroundColor = {0.3f, 0.6f, 0.2f, 1};
    MakeBox({0, 0, 5}, {0.8f, 0.3f, 0.1f, 1});
    const struct {
        std::shared_ptr<engine::Sprite> sprite;
        glm::vec2 min;
        glm::vec2 max;
        glm::vec4 color;
        // The share of the picture that is shown, where 1 is the whole of it. Values such as 0.63
        // put the cut inside the picture, so the plain middle has to be cut at the same place as
        // the edges around it.
        float fill;
    } images[] = {
        {engine::RoundedRectangleSprite("Bar", 220, 37, 18.5f),
         {10, 400},
         {307, 450},
         {0.15f, 0.2f, 0.3f, 0.85f},
         1},
        {engine::RoundedRectangleSprite("Card", 75, 38, 12.25f),
         {40, 300},
         {281, 377},
         {1, 1, 1, 0.16f},
         0.63f},
        {content::ui::CircleSprite(), {20, 390}, {82, 460}, {0.16f, 0.58f, 0.96f, 1}, 1},
        {content::ui::CircleSprite(), {150, 150}, {213, 211}, {1, 0.9f, 0.2f, 0.6f}, 1},
        {engine::RoundedRectangleSprite("Tall", 20, 40, 7.3f),
         {200, 100},
         {241, 283},
         {0.9f, 0.9f, 1, 1},
         0.8f},
    };
    std::vector<engine::UiDrawItem>& items = engine_.Service<engine::UiDrawList>().items;
    for (const auto& image : images) {
        // An empty solid area would send both captures down the same path, and the comparison
        // would then prove nothing.
        ASSERT_GT(image.sprite->solid.z, image.sprite->solid.x);
        engine::UiDrawItem item;
        item.min = image.min;
        item.max = image.max;
        item.color = image.color;
        item.fillAmount = image.fill;
        item.sprite = image.sprite;
        items.push_back(item);
    }
    Frame();
    const engine::Image split = Capture();
    // Taken now because the second Frame replaces these statistics.
    const int splitDraws = engine::Renderer::Get().lastFrameStats().drawCalls;
    // The same pictures with nothing called solid: read everywhere.
    for (engine::UiDrawItem& item : items) {
        // The sprite is copied before it is changed because it is shared: other images, or whoever
        // made it, may hold the same object. The copy still points to the same texture, so the
        // solid area is all that differs.
        auto whole = std::make_shared<engine::Sprite>(*item.sprite);
        // With all four values at zero, z is no longer greater than x, so no middle is left to
        // draw plain.
        whole->solid = glm::vec4(0);
        item.sprite = whole;
    }
    Frame();
    const engine::Image whole = Capture();
    // Splitting an image costs extra calls, so a higher count in the first frame shows that the
    // split really took place and that the two pictures were made in different ways.
    EXPECT_GT(splitDraws, engine::Renderer::Get().lastFrameStats().drawCalls);
    ASSERT_EQ(split.rgba.size(), whole.rgba.size());
    int worst = 0;
    size_t differing = 0;
    for (size_t i = 0; i < split.rgba.size(); ++i) {
        // The bytes are widened to int before the subtraction, so a darker pixel gives a negative
        // difference and does not wrap round.
        const int d = std::abs(split.rgba[i] - whole.rgba[i]);
        worst = std::max(worst, d);
        differing += d > 0 ? 1 : 0;
    }
    // One step out of 255 is allowed for rounding, since the two programs reach the same colour by
    // different arithmetic.
    EXPECT_LE(worst, 1) << differing << " channels differ";
}

// A lit or unlit material without a texture is drawn by a program that reads none, and looks as
// it does with its texture set to white; one with a texture still shows it.
TEST_F(RenderFixture, MaterialsWithoutATextureLookAsWithAWhiteOne) {
    ASSERT_TRUE(platform_);
    MakeCamera()->backgroundColor = {0.2f, 0.3f, 0.5f, 1};
    LightAsTheGame();
    // Makes an opaque texture of a single texel, so the box shows one texture colour wherever it
    // is sampled and texture coordinates cannot affect the result.
    const auto texture = [](uint8_t r, uint8_t g, uint8_t b) {
        engine::Image image;
        image.width = image.height = 1;
        image.rgba = {r, g, b, 255};
        return std::make_shared<engine::Texture>(image);
    };
    std::vector<engine::MeshRenderer*> boxes = {
        MakeBox({-1.2f, 0, 6}, {0.9f, 0.5f, 0.2f, 1}, engine::Shader::Lit()),
        MakeBox({1.2f, 0, 6}, {0.3f, 0.8f, 0.4f, 1}, engine::Shader::Unlit()),
        MakeBox({0, 1.4f, 5}, {1, 1, 1, 0.5f}, engine::Shader::Unlit()),
    };
    // Turning the lit box shows several faces at different angles to the sun, so the comparison
    // covers more than one level of shading.
    boxes[0]->transform()->SetEulerAngles({30, 40, 0});
    // The colour's alpha of 0.5 needs this blend mode to let the scene behind show through, which
    // brings the blended case into the comparison.
    boxes[2]->sharedMaterial()->blend = engine::BlendMode::Transparent;
    Frame();
    const engine::Image untextured = Capture();
    for (engine::MeshRenderer* box : boxes) {
        // MakeBox gives each box a material of its own, so setting a texture on the shared
        // material affects that box alone.
        box->sharedMaterial()->SetTexture("_MainTex", texture(255, 255, 255));
    }
    Frame();
    const engine::Image white = Capture();
    ASSERT_EQ(untextured.rgba.size(), white.rgba.size());
    int worst = 0;
    for (size_t i = 0; i < white.rgba.size(); ++i) {
        worst = std::max(worst, std::abs(untextured.rgba[i] - white.rgba[i]));
    }
    // White multiplies the material's colour by 1, so the two pictures may differ by no more than
    // a rounding step.
    EXPECT_LE(worst, 1);
    boxes[1]->sharedMaterial()->SetTexture("_MainTex", texture(255, 0, 0));
    Frame();
    // The texture multiplies the material's colour: (0.3, 0.8, 0.4) times (1, 0, 0) is (0.3, 0,
    // 0), and 0.3 × 255 = 76.5, which rounds to 77. The sample lies right of the centre, on the
    // second box.
    const glm::ivec4 red = Pixel(Capture(), kWidth / 2 + 60, kHeight / 2 - 10);
    EXPECT_TRUE(Near(red, {77, 0, 0, 255})) << red.r << " " << red.g << " " << red.b;
}

// Looks at one face under the same lamp from two directions. Since nothing else changes between
// the frames, the difference can only come from the angle between the light and the face.
TEST_F(RenderFixture, DirectionalLightBrightensTheFacesItShinesOn) {
    ASSERT_TRUE(platform_);
    MakeCamera();
    MakeBox({0, 0, 5}, {1, 1, 1, 1}, engine::Shader::Lit());
    engine_.Service<engine::RenderSettings>().ambientLight = glm::vec3(0.2f);
    engine::GameObject* sun = engine::GameObject::Create("Sun");
    auto* light = sun->AddComponent<engine::Light>();
    light->color = {1, 1, 1, 1};

    sun->transform()->SetEulerAngles({0, 0, 0});  // shining along +z, onto the face we see
    Frame();
    const int lit = Pixel(Capture(), kWidth / 2, kHeight / 2).r;
    sun->transform()->SetEulerAngles({0, 180, 0});  // from behind the box
    Frame();
    const int dark = Pixel(Capture(), kWidth / 2, kHeight / 2).r;
    // The limits are loose on purpose. Facing away from the sun, a white face has the ambient 0.2
    // alone, and 0.2 × 255 = 51 lies well between 30 and 120.
    EXPECT_GT(lit, 230);
    EXPECT_LT(dark, 120);
    EXPECT_GT(dark, 30);  // ambient light still shows it
}

// Uses pure red below and pure blue above, so a gradient drawn upside down would fail both checks.
TEST_F(RenderFixture, SkyGradientRunsFromBottomToTop) {
    ASSERT_TRUE(platform_);
    engine::Camera* camera = MakeCamera();
    camera->backgroundColor = {1, 0, 0, 1};
    camera->backgroundTopColor = {0, 0, 1, 1};
    Frame();
    const engine::Image image = Capture();
    // Rows 2 and 477 each lie two rows in from an edge of the 480. An even blend has moved only
    // about one step of 255 by then, so 240 leaves ample room.
    EXPECT_GT(Pixel(image, 10, 2).r, 240);
    EXPECT_GT(Pixel(image, 10, kHeight - 3).b, 240);
}

// Counts lit pixels inside and outside the label's rectangle over the whole screen, so it needs no
// knowledge of the glyph shapes. The black background makes any stray pixel visible.
TEST_F(RenderFixture, TextLabelDrawsInsideItsRectangleOnly) {
    ASSERT_TRUE(platform_);
    MakeCamera();
    engine::UiDrawItem label;
    label.kind = engine::UiDrawItem::Kind::Text;
    label.min = {40, 200};
    label.max = {280, 260};
    label.text = "Clean!";
    label.fontSize = 40;
    label.outlineColor = {0.2f, 0.2f, 0.6f, 1};
    engine_.Service<engine::UiDrawList>().items.push_back(label);
    Frame();
    const engine::Image image = Capture();
    int inside = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Red and blue are added so that the outline counts as well as the letters: its 0.2
            // and 0.6 give about 51 + 153 = 204, well over 60.
            const bool lit = Pixel(image, x, y).r + Pixel(image, x, y).b > 60;
            // The label's rectangle widened by 4 pixels at the sides and top and by 10 below,
            // which leaves room for the outline and for soft edges.
            const bool within = x >= 36 && x <= 284 && y >= 190 && y <= 264;
            (within ? inside : outside) += lit ? 1 : 0;
        }
    }
    EXPECT_GT(inside, 400);
    EXPECT_EQ(outside, 0);
}

// Guards the row order. Textures store the top row first while the screen counts from the bottom,
// so a missing or doubled flip would put the box in the wrong half, either in the pixels read back
// or when the texture is shown.
TEST_F(RenderFixture, RenderToTextureKeepsThePicturesTopAtTheTop) {
    ASSERT_TRUE(platform_);
    engine::Camera* camera = MakeCamera();
    camera->SetEnabled(false);            // used for the texture only
    MakeBox({0, 1.2f, 5}, {1, 1, 0, 1});  // in the upper half of the view
    auto target = std::make_shared<engine::RenderTexture>(64, 64);
    // Without this the pixels stay on the GPU and the texture's image is empty after the draw.
    target->readBack = true;
    ASSERT_TRUE(engine::Renderer::Get().RenderToTexture(*camera, *target));
    const engine::Image& image = target->texture->image();
    // Rows count from the top here, as they lie in memory, whereas Pixel counts from the bottom.
    auto at = [&](int x, int row) {
        const size_t i = (static_cast<size_t>(row) * 64 + x) * 4;
        return ivec4(image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], 255);
    };
    // Rows run top to bottom: the box is in the upper rows.
    EXPECT_TRUE(Near(at(32, 18), {255, 255, 0, 255}));
    EXPECT_TRUE(Near(at(32, 50), {0, 0, 0, 255}));

    // The same texture shown as a UI image fills the screen's corner with what it holds.
    engine::UiDrawItem icon;
    icon.min = {0, 0};
    icon.max = {64, 64};
    icon.sprite = target->MakeSprite("icon");
    engine_.Service<engine::UiDrawList>().items.push_back(icon);
    Frame();
    const engine::Image screen = Capture();
    // The icon is 64 pixels high and stands on the bottom edge, so 64 - 18 = 46 from the bottom is
    // row 17 of the texture, next to the row checked above. In the same way 64 - 50 = 14 is row
    // 49.
    EXPECT_TRUE(Near(Pixel(screen, 32, 64 - 18), {255, 255, 0, 255}));
    EXPECT_TRUE(Near(Pixel(screen, 32, 64 - 50), {0, 0, 0, 255}));
}

// A camera that only builds shades and clears nothing, however the scene changed; once it draws
// again, what it shows is drawn, the draws it built included.
TEST_F(RenderFixture, ACameraThatOnlyBuildsLeavesItsPictureAsItWas) {
    ASSERT_TRUE(platform_);
    engine::Camera* camera = MakeCamera();
    camera->SetEnabled(false);
    engine::MeshRenderer* box = MakeBox({0, 1.2f, 5}, {1, 1, 0, 1});
    auto target = std::make_shared<engine::RenderTexture>(64, 64);
    target->readBack = true;
    ASSERT_TRUE(engine::Renderer::Get().RenderToTexture(*camera, *target));
    // A copy, because later calls write their result into the same target.
    const std::vector<uint8_t> drawn = target->texture->image().rgba;

    box->transform()->SetPosition({0, -1.2f, 5});                   // to the lower half
    MakeBox({0.6f, 1.2f, 5}, {0, 1, 1, 1}, engine::Shader::Lit());  // a program not drawn yet
    // Magenta occurs nowhere in the first picture, so a stray clear would change every background
    // pixel and could not go unnoticed.
    camera->backgroundColor = camera->backgroundTopColor = {1, 0, 1, 1};
    camera->buildsOnly = true;
    // Repeated because building may be spread over several calls, and none of them may touch the
    // picture.
    for (int frame = 0; frame < 3; ++frame) {
        engine::Renderer::Get().RenderToTexture(*camera, *target);
        EXPECT_TRUE(target->texture->image().rgba == drawn) << "frame " << frame;
    }

    camera->buildsOnly = false;
    ASSERT_TRUE(engine::Renderer::Get().RenderToTexture(*camera, *target));
    const engine::Image& image = target->texture->image();
    auto at = [&](int x, int row) {
        const size_t i = (static_cast<size_t>(row) * 64 + x) * 4;
        return ivec4(image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], 255);
    };
    EXPECT_TRUE(Near(at(32, 50), {255, 255, 0, 255})) << "the box where it went";
    // The corner is clear of both boxes, so it shows whether the target was cleared this time.
    EXPECT_TRUE(Near(at(2, 2), {255, 0, 255, 255})) << "the new background";
}

// Into the window a camera that only builds makes one new program a frame, the sky's gradient
// counted among them, and once all are made draws nothing more.
TEST_F(RenderFixture, AScreenCameraThatOnlyBuildsMakesOneProgramAFrameTheSkysToo) {
    ASSERT_TRUE(platform_);
    engine::Camera* camera = MakeCamera();
    camera->backgroundColor = {0, 0, 1, 1};
    // A top colour unlike the bottom one is what calls for the gradient's program.
    camera->backgroundTopColor = {1, 1, 1, 1};
    MakeBox({0, 0, 5}, {1, 0, 0, 1});
    camera->buildsOnly = true;
    const int expected[] = {1, 1, 0};  // the box's program, the sky's, nothing left
    for (int frame = 0; frame < 3; ++frame) {
        Frame();
        // Making a program counts as one draw call here, so the count tells how many were made in
        // that frame.
        EXPECT_EQ(engine::Renderer::Get().lastFrameStats().drawCalls, expected[frame])
            << "frame " << frame;
    }
    camera->buildsOnly = false;
    Frame();
    EXPECT_EQ(engine::Renderer::Get().lastFrameStats().drawCalls, 2) << "the box and the sky";
}

// A picture read later comes a frame or two on, once, with the pixels an immediate read gives;
// asking again before it has come replaces it with the newer picture.
TEST_F(RenderFixture, APictureReadLaterComesFramesOnWithWhatAReadAtOnceGives) {
    ASSERT_TRUE(platform_);
    engine::Renderer& renderer = engine::Renderer::Get();
    engine::Camera* camera = MakeCamera();
    camera->SetEnabled(false);
    engine::MeshRenderer* box = MakeBox({0, 1.2f, 5}, {1, 1, 0, 1});
    auto atOnce = std::make_shared<engine::RenderTexture>(64, 48);
    atOnce->readBack = true;
    ASSERT_TRUE(renderer.RenderToTexture(*camera, *atOnce));
    // Held by value as the reference for the delayed read. It has the same size and the same
    // scene, so the bytes must match exactly.
    const engine::Image expected = atOnce->texture->image();

    auto later = std::make_shared<engine::RenderTexture>(64, 48);
    EXPECT_FALSE(renderer.TakeReadBack(*later)) << "nothing asked for yet";
    ASSERT_TRUE(renderer.RenderToTextureAndReadLater(*camera, *later));
    EXPECT_FALSE(renderer.TakeReadBack(*later)) << "not in the frame that drew it";
    std::optional<engine::Image> pixels;
    int frames = 0;
    // Polls after each frame. The limit of five makes a picture that never arrives a failure and
    // not an endless loop.
    while (!pixels && frames < 5) {
        Frame();
        ++frames;
        pixels = renderer.TakeReadBack(*later);
    }
    ASSERT_TRUE(pixels) << "not come in " << frames << " frames";
    EXPECT_LE(frames, 2);
    EXPECT_EQ(pixels->width, 64);
    EXPECT_EQ(pixels->height, 48);
    EXPECT_TRUE(pixels->rgba == expected.rgba);
    EXPECT_TRUE(later->texture->image().rgba.empty()) << "the target keeps no copy";
    Frame();
    EXPECT_FALSE(renderer.TakeReadBack(*later)) << "given once";

    ASSERT_TRUE(renderer.RenderToTextureAndReadLater(*camera, *later));
    // Hiding the box between the two requests makes their pictures differ, so the test can tell
    // which one was delivered.
    box->gameObject()->SetActive(false);
    ASSERT_TRUE(renderer.RenderToTextureAndReadLater(*camera, *later));
    // One frame more than the two allowed above, so the later request has had time to arrive.
    for (int i = 0; i < 3; ++i) {
        Frame();
    }
    pixels = renderer.TakeReadBack(*later);
    ASSERT_TRUE(pixels);
    // Texel 18 × 64 + 32 = 1184 starts at byte 4736, which holds its red. Red alone is enough, as
    // the box is yellow and the background black.
    EXPECT_TRUE(
        Near(ivec4(pixels->rgba[static_cast<size_t>(18 * 64 + 32) * 4], 0, 0, 255), {0, 0, 0, 255}))
        << "the newer picture, without the box";
    EXPECT_FALSE(renderer.TakeReadBack(*later)) << "the older one is gone";
}

// A picture drawn a few rows at a time is the picture drawn whole, and rows outside a span keep
// what they held.
TEST_F(RenderFixture, APictureDrawnInRowSpansIsThePictureDrawnWhole) {
    ASSERT_TRUE(platform_);
    engine::Renderer& renderer = engine::Renderer::Get();
    engine::Camera* camera = MakeCamera();
    camera->SetEnabled(false);
    engine::MeshRenderer* box = MakeBox({0, 1.2f, 5}, {1, 1, 0, 1});
    auto whole = std::make_shared<engine::RenderTexture>(64, 48);
    whole->readBack = true;
    ASSERT_TRUE(renderer.RenderToTexture(*camera, *whole));
    auto halves = std::make_shared<engine::RenderTexture>(64, 48);
    // A span is a first row, counted from the top, and a number of rows: {0, 20} covers rows 0 to
    // 19 and {20, 28} covers rows 20 to 47, so together they fill the height of 48 with no gap or
    // overlap.
    ASSERT_TRUE(renderer.RenderToTexture(*camera, *halves, {0, 20}));
    // Turned on only for the second span. The read takes the whole target, so it also brings back
    // the rows drawn by the first call.
    halves->readBack = true;
    ASSERT_TRUE(renderer.RenderToTexture(*camera, *halves, {20, 28}));
    EXPECT_TRUE(halves->texture->image().rgba == whole->texture->image().rgba);

    // Without the box, only the bottom rows drawn again: the box stays in the top ones.
    box->gameObject()->SetActive(false);
    ASSERT_TRUE(renderer.RenderToTexture(*camera, *halves, {24, 24}));
    const engine::Image& image = halves->texture->image();
    auto at = [&](int x, int row) {
        const size_t i = (static_cast<size_t>(row) * 64 + x) * 4;
        return ivec4(image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], 255);
    };
    // Row 14 lies above the span of rows 24 to 47. It can still be yellow only if neither the
    // clear nor the draw went beyond the span.
    EXPECT_TRUE(Near(at(32, 14), {255, 255, 0, 255}));
    EXPECT_TRUE(Near(at(32, 30), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(at(32, 40), {0, 0, 0, 255}));
}

// Follows the renderer's counts of GPU objects while their owners come and go. What has lost its
// owner is released during a later frame and not at once, so the counts are compared before and
// after a Frame.
TEST_F(RenderFixture, GpuCopiesGoSoonAfterTheirOwners) {
    ASSERT_TRUE(platform_);
    // The counts belong to the OpenGL renderer and not to the general interface.
    auto* gl = dynamic_cast<engine::GlRenderer*>(&engine::Renderer::Get());
    ASSERT_TRUE(gl);
    engine::Camera* camera = MakeCamera();
    engine::MeshRenderer* box = MakeBox({0, 0, 5}, {1, 0, 0, 1});
    Frame();
    const engine::GlRenderer::Residents start = gl->residents();
    EXPECT_EQ(start.targets, 0);
    // A lower limit only, since the renderer may hold meshes of its own. The check at the end
    // therefore compares with this starting count.
    EXPECT_GE(start.meshes, 1);
    // Targets made and dropped one after another, as icons are: the allocator is free to hand
    // each the address of the one before.
    auto kept = std::make_shared<engine::RenderTexture>(16, 16);
    ASSERT_TRUE(engine::Renderer::Get().RenderToTexture(*camera, *kept));
    for (int i = 0; i < 5; ++i) {
        // Widths 32 to 36 give five different sizes, so none of these targets can share a depth
        // buffer with another.
        auto target = std::make_shared<engine::RenderTexture>(32 + i, 32);
        target->readBack = true;
        ASSERT_TRUE(engine::Renderer::Get().RenderToTexture(*camera, *target));
        EXPECT_TRUE(
            Near(ivec4(target->texture->image().rgba[static_cast<size_t>(16 * (32 + i) + 16) * 4],
                       0, 0, 255),
                 {255, 0, 0, 255}))
            << "a fresh target is drawn into, whatever lived at its address before";
    }
    auto sameSize = std::make_shared<engine::RenderTexture>(16, 16);
    ASSERT_TRUE(engine::Renderer::Get().RenderToTexture(*camera, *sameSize));
    // Five widths from the loop and the 16 by 16 size make six. The second 16 by 16 target adds
    // none because it shares the first one's buffer, and those of the dropped targets remain
    // because no frame has run since.
    EXPECT_EQ(gl->residents().depthBuffers, 6) << "one depth buffer for each size";
    box->gameObject()->SetActive(false);
    // The renderer component was the mesh's owner, so this releases it. The object is hidden first
    // so that the next frame does not try to draw it.
    box->mesh.reset();
    Frame();
    const engine::GlRenderer::Residents end = gl->residents();
    EXPECT_EQ(end.targets, 2) << "only the targets still owned, by the next frame";
    // Both targets still owned are 16 by 16 and share this one.
    EXPECT_EQ(end.depthBuffers, 1);
    EXPECT_EQ(end.meshes, start.meshes - 1);
    EXPECT_TRUE(kept->texture->image().rgba.empty()) << "a target keeps no pixels in memory";
}

// Walks the compiler through being held, let go and taken up again. The idle count starts over at
// a frame that links a program, so the exact number of frames in each loop matters.
TEST_F(RenderFixture, TheShaderCompilerGoesBetweenBurstsOfProgramsAndComesBackForTheNext) {
    ASSERT_TRUE(platform_);
    auto* gl = dynamic_cast<engine::GlRenderer*>(&engine::Renderer::Get());
    ASSERT_TRUE(gl);
    constexpr int kIdle = engine::GlCompilerRelease::kIdleFrames;
    MakeCamera();
    engine::MeshRenderer* red = MakeBox({0, 0, 5}, {1, 0, 0, 1});
    // The first of these frames links the box's program, which leaves kIdle - 1 idle ones, one
    // short of letting go. The single Frame after the loop completes the count.
    for (int i = 0; i < kIdle; ++i) {
        Frame();
    }
    EXPECT_TRUE(gl->residents().compilerHeld) << "kept while the burst may go on";
    Frame();
    EXPECT_FALSE(gl->residents().compilerHeld) << "let go after frames that link nothing";
    // Programs already linked must go on working without the compiler.
    EXPECT_TRUE(Near(Pixel(Capture(), kWidth / 2, kHeight / 2), {255, 0, 0, 255}));

    // A shader first drawn after that compiles and draws as the first ones did.
    red->gameObject()->SetActive(false);
    // Defined here so that its program cannot have been made earlier. Each source starts right
    // after the opening bracket because GLSL wants the version directive before anything else but
    // spaces and comments.
    auto green = std::make_shared<engine::Shader>(engine::Shader{"Green",
                                                                 R"(#version 300 es
in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_view;
uniform mat4 u_projection;
void main() {
    gl_Position = u_projection * u_view * u_model * vec4(a_position, 1.0);
})",
                                                                 R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() {
    fragColor = vec4(0.0, 1.0, 0.0, 1.0);
})",
                                                                 nullptr,
                                                                 {}});
    // The fragment shader writes a constant green and ignores the material's white, so a green
    // pixel proves that this very program was drawn.
    MakeBox({0, 0, 5}, {1, 1, 1, 1}, green);
    Frame();
    EXPECT_TRUE(gl->residents().compilerHeld);
    EXPECT_TRUE(Near(Pixel(Capture(), kWidth / 2, kHeight / 2), {0, 255, 0, 255}));
    // The linking frame came before this loop, so all kIdle frames are idle and no extra one is
    // needed, unlike the first time.
    for (int i = 0; i < kIdle; ++i) {
        Frame();
    }
    EXPECT_FALSE(gl->residents().compilerHeld);
}

// Below full scale the scene goes through a target of its own with a depth buffer. The test
// switches the scale down, up and down again to see that both are freed and can be made anew.
TEST_F(RenderFixture, TheSmallerScenesTargetGoesOnceTheSceneIsBackAtFullSize) {
    ASSERT_TRUE(platform_);
    auto* gl = dynamic_cast<engine::GlRenderer*>(&engine::Renderer::Get());
    ASSERT_TRUE(gl);
    MakeCamera();
    MakeBox({0, 0, 5}, {1, 0, 0, 1});
    engine::Renderer::Get().SetResolutionScale(0.5f);
    Frame();
    EXPECT_EQ(gl->residents().targets, 1) << "the scene drawn at half size";
    EXPECT_EQ(gl->residents().depthBuffers, 1);
    engine::Renderer::Get().SetResolutionScale(1);
    // Two frames are allowed for the release, as the target may be let go only after a frame that
    // no longer uses it.
    Frame();
    Frame();
    EXPECT_EQ(gl->residents().targets, 0);
    EXPECT_EQ(gl->residents().depthBuffers, 0);
    engine::Renderer::Get().SetResolutionScale(0.5f);
    Frame();
    EXPECT_EQ(gl->residents().targets, 1);
    const engine::Image screen = Capture();
    EXPECT_TRUE(Near(Pixel(screen, kWidth / 2, kHeight / 2), {255, 0, 0, 255}))
        << "drawn again at half size";
}

// A sprite can be on screen before its target has been rendered. The black background must then
// show through, as a picture of undefined or white content would flash up for a frame.
TEST_F(RenderFixture, ATargetNotYetDrawnIntoShowsAsTransparent) {
    ASSERT_TRUE(platform_);
    MakeCamera();
    auto target = std::make_shared<engine::RenderTexture>(16, 16);
    engine::UiDrawItem icon;
    icon.min = {0, 0};
    icon.max = {40, 40};
    icon.sprite = target->MakeSprite("icon");
    engine_.Service<engine::UiDrawList>().items.push_back(icon);
    Frame();
    EXPECT_TRUE(Near(Pixel(Capture(), 20, 20), {0, 0, 0, 255})) << "not white";
}

// Puts text on the left and particles on the right of one scene, in colours that can be told
// apart, and uses the draw counts to see when each of them appears.
TEST_F(RenderFixture, WorldTextAndParticlesDrawInTheScene) {
    ASSERT_TRUE(platform_);
    MakeCamera();
    engine::GameObject* price = engine::GameObject::Create("Price");
    price->transform()->SetPosition({-1.5f, 0, 5});
    auto* text = price->AddComponent<engine::WorldText>();
    text->text = "$$$";
    text->fontSize = 1;
    text->color = {0, 1, 0, 1};
    // The three lists run in parallel, with one entry in each for a particle. All fifty lie at the
    // same point, so their overlap builds up a strong colour there.
    engine::ParticleBatch drops;
    for (int i = 0; i < 50; ++i) {
        drops.positions.push_back({1.5f, 0, 5});
        drops.sizes.push_back(0.8f);
        drops.colors.push_back({0, 0.5f, 1, 1});
    }
    engine_.Service<engine::ParticleDrawList>().batches.push_back(drops);
    Frame();
    EXPECT_EQ(engine::Renderer::Get().lastFrameStats().drawCalls, 1)
        << "the first frame does not wait for the font's atlas: the particles alone";
    // Asking for the atlas here finishes it before the next frame, so the test does not depend on
    // how long the baking takes.
    engine_.Service<engine::FontLibrary>().Bold()->atlas();  // baked now
    Frame();
    const engine::Image image = Capture();
    const engine::Camera* camera = engine::Camera::main();
    // Projecting the world positions finds the pixels to sample without fixed coordinates, which
    // would break if the camera's defaults changed.
    const glm::vec3 textAt = camera->WorldToScreenPoint({-1.5f, 0, 5});
    const glm::vec3 dropAt = camera->WorldToScreenPoint({1.5f, 0, 5});
    int green = 0;
    for (int dy = -25; dy <= 25; ++dy) {
        for (int dx = -60; dx <= 60; ++dx) {
            // The particles' own green of 0.5 comes to about 128 and does not pass this limit, so
            // only the text is counted.
            green +=
                Pixel(image, static_cast<int>(textAt.x) + dx, static_cast<int>(textAt.y) + dy).g >
                128;
        }
    }
    EXPECT_GT(green, 100);
    EXPECT_GT(Pixel(image, static_cast<int>(dropAt.x), static_cast<int>(dropAt.y)).b, 200);
    // Fifty particles, one call; the text another.
    EXPECT_EQ(engine::Renderer::Get().lastFrameStats().drawCalls, 2);
}

// No frame is stepped, so the engine's screen size must already be set by the time the platform
// has been created.
TEST_F(RenderFixture, ScreenSizeFollowsTheDrawable) {
    ASSERT_TRUE(platform_);
    EXPECT_EQ(engine_.screen.width, kWidth);
    EXPECT_EQ(engine_.screen.height, kHeight);
}

}  // namespace
}  // namespace render_test

namespace render_test {
namespace {

// Painted masks change a few rows at a time; only those go to the GPU, and they must land where
// the picture has them.
// A picture kept in all four channels, and one kept in red and green only, whose blue then reads
// as 0, whole and after some of its rows change.
TEST_F(RenderFixture, ChangedRowsOfATextureReachTheScreen) {
    ASSERT_TRUE(platform_);
    MakeCamera();
    using Channels = engine::Texture::Channels;
    for (const Channels channels : {Channels::Rgba, Channels::RedGreen}) {
        SCOPED_TRACE(channels == Channels::Rgba ? "rgba" : "red and green");
        const bool rgba = channels == Channels::Rgba;
        const int blue = rgba ? 128 : 0;
        // The size of the pixel data follows from this: 16 texels take 64 bytes with four channels
        // and 32 with two.
        const size_t bytes = rgba ? 4 : 2;  // a texel's in memory
        engine::Image pixels;
        pixels.width = pixels.height = 4;
        for (int i = 0; i < 16; ++i) {
            pixels.rgba.insert(pixels.rgba.end(), {255, 0});
            if (rgba) {
                pixels.rgba.insert(pixels.rgba.end(), {128, 255});
            }
        }
        auto texture = std::make_shared<engine::Texture>(pixels);
        // Must come before the first frame, because the upload has to know how many bytes a texel
        // takes.
        texture->SetChannels(channels);
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->texture = texture;
        engine::UiDrawItem image;
        image.min = {0, 0};
        image.max = {80, 80};
        image.sprite = sprite;
        // Assigning replaces the whole list, so the image from the first pass is not drawn under
        // the second.
        engine_.Service<engine::UiDrawList>().items = {image};
        Frame();
        // Each texel covers 20 pixels of the 80, so y = 70 falls in the top row of the texture and
        // y = 10 in the bottom one.
        EXPECT_TRUE(Near(Pixel(Capture(), 40, 70), {255, 0, blue, 255}));

        // With four texels to a row, 8 to 15 are rows 2 and 3. Texel 8 starts at byte 32 with four
        // channels and at byte 16 with two.
        for (size_t i = 8; i < 16; ++i) {  // the bottom two rows turn green
            texture->mutableImage().rgba[i * bytes] = 0;
            texture->mutableImage().rgba[i * bytes + 1] = 255;
        }
        // Writing to the image does not by itself update the GPU's copy. Both row numbers are
        // included, so the last row is sent too.
        texture->MarkChanged(2, 3);
        Frame();
        const engine::Image screen = Capture();
        EXPECT_TRUE(Near(Pixel(screen, 40, 70), {255, 0, blue, 255}));  // top of the image
        EXPECT_TRUE(Near(Pixel(screen, 40, 10), {0, 255, blue, 255}));  // bottom
    }
}

// Counts the calls to the drawing function to show when the pixels are made: at the first upload,
// and again when someone reads them, because no copy stays in memory.
TEST_F(RenderFixture, ARedrawablePictureIsDrawnWhenShownAndOnlyTheGpuKeepsIt) {
    ASSERT_TRUE(platform_);
    MakeCamera();
    int draws = 0;
    auto texture = engine::Texture::Redrawable(4, 4, [&draws] {
        ++draws;
        engine::Image green;
        green.width = green.height = 4;
        for (int i = 0; i < 16; ++i) {
            green.rgba.insert(green.rgba.end(), {0, 255, 0, 255});
        }
        return green;
    });
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->texture = texture;
    engine::UiDrawItem image;
    image.min = {0, 0};
    image.max = {40, 40};
    image.sprite = sprite;
    engine_.Service<engine::UiDrawList>().items.push_back(image);
    EXPECT_EQ(draws, 0) << "not drawn before it is needed";
    Frame();
    // A second frame showing the same image must use the GPU's copy and not call the function
    // again.
    Frame();
    EXPECT_TRUE(Near(Pixel(Capture(), 20, 20), {0, 255, 0, 255}));
    EXPECT_EQ(draws, 1) << "drawn once, for its upload";
    // 4 × 4 texels of 4 bytes are 64. Reading the image calls the function, so the count has to be
    // checked after this line.
    EXPECT_EQ(texture->image().rgba.size(), 64u) << "drawn again when read";
    EXPECT_EQ(draws, 2);
}

}  // namespace
}  // namespace render_test
