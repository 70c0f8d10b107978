#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "content/buildings/building_material.h"
#include "content/buildings/building_templates.h"
#include "content/buildings/dirt_bake.h"
#include "content/content.h"
#include "engine/core/random.h"
#include "game/gameplay/building_control.h"
#include "game/gameplay/building_model.h"
#include "packages/paint/paintable_surface.h"
#include "render_fixture.h"

namespace render_test {
namespace {

class BuildingRenderTest : public RenderFixture {
protected:
    BuildingRenderTest() { content::RegisterContent(engine_); }

    // The first cottage seen from the nozzle's side, lit as the game lights it.
    engine::GameObject* ShowCottage() {
        engine::Camera* camera = MakeCamera();
        camera->transform()->SetPosition({0, 1.6f, -7.5f});
        camera->transform()->LookAt({0, 1.4f, 0});
        camera->fieldOfView = 40;
        LightAsTheGame();
        const auto cottage = engine::Assets::Find<engine::ObjectTemplate>("Room_A/Bld_A_01");
        EXPECT_NE(cottage, nullptr);
        engine::GameObject* building = engine::Instantiate(*cottage);
        // The cleaning state machine wants the game's hub; only the look is tested here.
        building->GetComponent<game::BuildingModel>()->SetEnabled(false);
        return building;
    }

    // Mean colour of the middle of the frame, where the facade stands.
    glm::vec3 FacadeColour() {
        Frame();
        const engine::Image image = Capture();
        glm::vec3 sum(0);
        int n = 0;
        for (int y = kHeight / 2 - 60; y < kHeight / 2 + 20; y += 2) {
            for (int x = kWidth / 2 - 60; x < kWidth / 2 + 60; x += 2) {
                sum += glm::vec3(Pixel(image, x, y));
                ++n;
            }
        }
        return sum / static_cast<float>(n);
    }
};

float Brightness(glm::vec3 c) {
    return (c.r + c.g + c.b) / 3;
}

TEST_F(BuildingRenderTest, DirtyBuildingTurnsWhiteWithFoamAndBrightWhenWashed) {
    ASSERT_TRUE(platform_);
    engine::GameObject* building = ShowCottage();
    auto* surface = building->GetComponent<paint::PaintableSurface>();
    auto& material = building->GetComponent<engine::MeshRenderer>()->material();

    const glm::vec3 dirty = FacadeColour();
    EXPECT_GT(Brightness(dirty), 20.0f);  // drawn, not the black background
    EXPECT_LT(dirty.b, dirty.r);          // brownish grime

    material.SetFloat("_FoamFiller", 1);
    const glm::vec3 foamed = FacadeColour();
    EXPECT_GT(Brightness(foamed), Brightness(dirty) + 50);
    EXPECT_LT(std::abs(foamed.r - foamed.b), 40.0f);  // white, not tinted

    material.SetFloat("_FoamFiller", 0);
    surface->Fill(paint::Channel::Green, 255);  // washed everywhere by the water jet
    const glm::vec3 washed = FacadeColour();
    EXPECT_GT(Brightness(washed), Brightness(dirty) + 40);
    EXPECT_GT(washed.r - washed.b, 15.0f);  // the cottage's warm wall colour shows
}

TEST_F(BuildingRenderTest, HalfFilledFoamCoversPartOfTheBuilding) {
    ASSERT_TRUE(platform_);
    engine::GameObject* building = ShowCottage();
    auto& material = building->GetComponent<engine::MeshRenderer>()->material();
    const float dirty = Brightness(FacadeColour());
    material.SetFloat("_FoamFiller", 0.5f);
    const float half = Brightness(FacadeColour());
    material.SetFloat("_FoamFiller", 1);
    const float full = Brightness(FacadeColour());
    EXPECT_GT(half, dirty + 5);
    EXPECT_LT(half, full - 5);
}

// Under the grime the building keeps its face: the dirty picture follows the washed one (its
// windows, door and trim darker or lighter in the same places), rather than being one slab.
TEST_F(BuildingRenderTest, ADirtyBuildingStillShowsItsWindowsAndDoor) {
    ASSERT_TRUE(platform_);
    engine::GameObject* building = ShowCottage();
    auto* surface = building->GetComponent<paint::PaintableSurface>();
    const auto facade = [&] {
        Frame();
        const engine::Image image = Capture();
        std::vector<float> values;
        for (int y = kHeight / 2 - 70; y < kHeight / 2 + 20; y += 3) {
            for (int x = kWidth / 2 - 90; x < kWidth / 2 + 90; x += 3) {
                const glm::vec3 c(Pixel(image, x, y));
                values.push_back((c.r + c.g + c.b) / 3);
            }
        }
        return values;
    };
    const std::vector<float> dirty = facade();
    surface->Fill(paint::Channel::Green, 255);
    building->GetComponent<engine::MeshRenderer>()->material().SetFloat("_CleartxtrFiller", 1);
    const std::vector<float> washed = facade();
    ASSERT_EQ(dirty.size(), washed.size());
    // The correlation of the two pictures' brightness, pixel by pixel.
    const auto mean = [](const std::vector<float>& v) {
        float sum = 0;
        for (float x : v) {
            sum += x;
        }
        return sum / static_cast<float>(v.size());
    };
    const float md = mean(dirty);
    const float mw = mean(washed);
    float cov = 0, vd = 0, vw = 0;
    for (size_t i = 0; i < dirty.size(); ++i) {
        cov += (dirty[i] - md) * (washed[i] - mw);
        vd += (dirty[i] - md) * (dirty[i] - md);
        vw += (washed[i] - mw) * (washed[i] - mw);
    }
    const float correlation = cov / std::sqrt(std::max(vd * vw, 1e-6f));
    // The kinds of dirt lay their own patches over it (0.57 for the cottage), but a flat grime
    // slab gives under 0.5.
    EXPECT_GT(correlation, 0.54f);
    // And the dirty facade is not flat: its spread is a good part of the washed one's.
    EXPECT_GT(std::sqrt(vd), 0.22f * std::sqrt(vw));  // a slab: under 0.15
}

// Past 90 % of a phase's bar the texels still to paint glow (a cold cyan over the warm grime);
// the glow goes once the phase is over.
TEST_F(BuildingRenderTest, TheLastSpotsGlowPastNinetyPercentAndGoAtTheEnd) {
    ASSERT_TRUE(platform_);
    engine::GameObject* building = ShowCottage();
    auto* surface = building->GetComponent<paint::PaintableSurface>();
    const float threshold = building->GetComponent<game::BuildingControl>()->ptintPercent;
    engine::RandomSource random(11);
    const auto sprayTo = [&](float bar) {
        while (surface->Share(paint::Channel::Red) * 100 / threshold < bar) {
            surface->Paint({{random.Value(), random.Value()}, 0.02f, 1.0f, paint::Channel::Red});
        }
    };
    // How far the facade leans to cyan: blue and green over red.
    const auto coldness = [this] {
        const glm::vec3 c = FacadeColour();
        return (c.g + c.b) * 0.5f - c.r;
    };
    sprayTo(0.85f);
    const float before = coldness();
    sprayTo(0.97f);
    Frame();
    const float glowing = coldness();
    EXPECT_GT(glowing, before + 12) << "no glow past 90 %";
    // The foam phase is over: the state has moved on.
    building->GetComponent<game::BuildingModel>()->buildingCleaningState =
        game::BuildingModel::BuildingCleaningState::Foam;
    Frame();
    EXPECT_LT(coldness(), before + 3) << "the glow outlived its phase";
}

// While each filler is at an end, 0 or 1, the building is drawn with its settled shader, which
// leaves out the patches that grow only while a filler rises: over a mask painted here and there
// in both channels it must draw exactly what the full one draws.
TEST_F(BuildingRenderTest, TheSettledShaderDrawsWhatTheFullOneDraws) {
    ASSERT_TRUE(platform_);
    engine::GameObject* building = ShowCottage();
    auto* surface = building->GetComponent<paint::PaintableSurface>();
    engine::RandomSource random(5);
    for (int i = 0; i < 60; ++i) {
        const paint::Channel channel = i % 2 ? paint::Channel::Green : paint::Channel::Red;
        surface->Paint({{random.Value(), random.Value()}, 0.03f, 1.0f, channel});
    }
    auto& material = building->GetComponent<engine::MeshRenderer>()->material();
    ASSERT_TRUE(material.shader->lean);
    const std::shared_ptr<engine::Shader> lean = material.shader->lean;
    auto full = std::make_shared<engine::Shader>(*material.shader);
    full->lean = nullptr;
    const struct {
        float foam, clean;
        bool same;
    } cases[] = {{0, 0, true},
                 {1, 0, true},
                 {1, 1, true},
                 {0, 1, true},
                 // Where a patch grows, as a check that the paint reaches the picture.
                 {0.5f, 0, false}};
    for (const auto& c : cases) {
        material.SetFloat("_FoamFiller", c.foam);
        material.SetFloat("_CleartxtrFiller", c.clean);
        material.shader = lean;
        Frame();
        const engine::Image settled = Capture();
        material.shader = full;
        const engine::Image whole = Capture();
        ASSERT_EQ(settled.rgba.size(), whole.rgba.size());
        EXPECT_EQ(settled.rgba == whole.rgba, c.same) << "foam " << c.foam << ", clean " << c.clean;
    }
}

// How unlike two captures are: the mean of the largest channel difference, pixel by pixel, and
// the share of pixels where it is over 24 (of 255).
struct Unlike {
    float mean = 0;
    float far = 0;
};

Unlike Compare(const engine::Image& a, const engine::Image& b) {
    Unlike u;
    const size_t pixels = a.rgba.size() / 4;
    for (size_t i = 0; i < pixels; ++i) {
        int most = 0;
        for (size_t c = 0; c < 3; ++c) {
            most = std::max(most, std::abs(int{a.rgba[i * 4 + c]} - int{b.rgba[i * 4 + c]}));
        }
        u.mean += static_cast<float>(most);
        u.far += most > 24 ? 1.0f : 0.0f;
    }
    u.mean /= static_cast<float>(std::max<size_t>(pixels, 1));
    u.far /= static_cast<float>(std::max<size_t>(pixels, 1));
    return u;
}

// The building bakes its dirty layer over its first frames and then draws from the bake: the same
// picture as the shader that works the layer out per pixel, but for the filtering of the bake's
// texels, in every state of the fillers. Turned, it draws with that shader, and bakes again once
// it holds its new turn, also when it turns while it bakes.
class BakedDirtTest : public BuildingRenderTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform_);
        building_ = ShowCottage();
        auto* surface = building_->GetComponent<paint::PaintableSurface>();
        bake_ = building_->GetComponent<content::DirtBake>();
        ASSERT_NE(bake_, nullptr);
        engine::RandomSource random(5);
        for (int i = 0; i < 60; ++i) {
            const paint::Channel channel = i % 2 ? paint::Channel::Green : paint::Channel::Red;
            surface->Paint({{random.Value(), random.Value()}, 0.03f, 1.0f, channel});
        }
        material_ = &building_->GetComponent<engine::MeshRenderer>()->material();
        turn_ = building_->transform()->localRotation();
    }

    // The bake's frames on the fixture's screen, after the frames it waits.
    static constexpr int kBakeSize = content::DirtBake::SizeFor(kWidth, kHeight);
    static constexpr int kBakeFrames =
        content::DirtBake::kWaitFrames + kBakeSize * kBakeSize / content::DirtBake::kTexelsPerFrame;

    // The building turned `radians` about its up axis from where it stood, for `frames` frames.
    void HoldTurned(float radians, int frames) {
        building_->transform()->SetLocalRotation(turn_ *
                                                 glm::angleAxis(radians, glm::vec3(0, 1, 0)));
        for (int frame = 0; frame < frames; ++frame) {
            Frame();
        }
    }

    // The picture from the bake against the one worked out per pixel, in the fillers' state.
    void ExpectTheBakeDrawsWhatTheShaderWorksOut(float foam, float clean) {
        SCOPED_TRACE(testing::Message() << "foam " << foam << ", clean " << clean);
        ASSERT_TRUE(bake_->drawsBaked());
        ASSERT_EQ(material_->shader, content::BakedBuildingShader());
        material_->SetFloat("_FoamFiller", foam);
        material_->SetFloat("_CleartxtrFiller", clean);
        const engine::Image fromBake = Capture();
        material_->shader = content::BuildingShader();
        const engine::Image workedOut = Capture();
        material_->shader = content::BakedBuildingShader();
        ASSERT_EQ(fromBake.rgba.size(), workedOut.rgba.size());
        const Unlike unlike = Compare(fromBake, workedOut);
        // On this small screen the bake is 512 texels a side, a little softer than the pixels
        // worked out where colours change sharply: dirty, 0.95 and 0.7 % were measured (1.17
        // and 1.1 % at the turn below; the rest much less). A bake with its faces turned the
        // wrong way gives 4.1 and 2.3 %, one kept from another turn 6.1 and 12 %.
        EXPECT_LT(unlike.mean, 1.5f);
        EXPECT_LT(unlike.far, 0.015f);
    }

    engine::GameObject* building_ = nullptr;
    content::DirtBake* bake_ = nullptr;
    engine::Material* material_ = nullptr;
    glm::quat turn_{1, 0, 0, 0};
};

TEST_F(BakedDirtTest, TheBakedDirtDrawsWhatTheShaderWorksOut) {
    Frame();
    EXPECT_FALSE(bake_->drawsBaked()) << "the bake takes a few frames";
    HoldTurned(0, kBakeFrames);
    const struct { float foam, clean; } cases[] = {{0, 0}, {1, 0}, {1, 1}, {0.5f, 0}, {1, 0.5f}};
    for (const auto& c : cases) {
        ExpectTheBakeDrawsWhatTheShaderWorksOut(c.foam, c.clean);
    }
}

TEST_F(BakedDirtTest, ATurnedBuildingBakesAgainOnceItHoldsItsNewTurn) {
    HoldTurned(0, kBakeFrames + 1);
    ASSERT_TRUE(bake_->drawsBaked());
    HoldTurned(0.5f, 1);
    EXPECT_FALSE(bake_->drawsBaked());
    EXPECT_EQ(material_->shader, content::BuildingShader());
    // Back where it was baked before the bake starts again there: the bake still holds.
    HoldTurned(0, 1);
    EXPECT_TRUE(bake_->drawsBaked());

    // Turning a little every frame, half way through a new bake and long after it.
    HoldTurned(0.5f, kBakeFrames / 2);
    for (int frame = 0; frame < 3 * kBakeFrames; ++frame) {
        HoldTurned(0.5f + 0.01f * static_cast<float>(frame), 1);
        ASSERT_FALSE(bake_->drawsBaked()) << frame;
    }
    // Far enough round that the first turn's bake would show.
    HoldTurned(2.4f, kBakeFrames);
    ExpectTheBakeDrawsWhatTheShaderWorksOut(0, 0);
    ExpectTheBakeDrawsWhatTheShaderWorksOut(1, 0.5f);
    // The bake is the new turn's now.
    HoldTurned(0, 1);
    EXPECT_FALSE(bake_->drawsBaked());
}

}  // namespace
}  // namespace render_test
