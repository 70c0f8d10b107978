/*
 * Fires two jets at one wall, only one of them with a brush, and checks the mask for paint in the
 * right channel, at the right place and of about the right size.
 */
#include "packages/paint/paint_brush.h"

#include "tests/support/engine_fixture.h"

namespace paint {
namespace {

class PaintBrushTest : public engine::testing::EngineTest {
protected:
    // A 2 x 2 paintable wall at z = 5 facing the jets at the origin, UVs across it.
    PaintableSurface* MakeWall() {
        engine::GameObject* wall = engine::GameObject::Create("Wall");
        wall->transform()->SetPosition({0, 0, 5});
        auto* collider = wall->AddComponent<engine::MeshCollider>();
        // Each triangle is three corners followed by their three UVs; the two share a diagonal and
        // make the square.
        collider->SetTriangles({{{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {0, 0}, {1, 0}, {1, 1}},
                                {{-1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {0, 0}, {1, 1}, {0, 1}}});
        auto* surface = wall->AddComponent<PaintableSurface>(Coverage::Full(64, 64));
        // The UVs run from 0 to 1 across 2 world units.
        surface->uvPerUnit = 0.5f;
        wall->AddComponent<ParticlePainter>();
        return surface;
    }
    engine::ParticleEmitter* MakeJet(float x, bool brushed, Channel channel) {
        engine::GameObject* jet = engine::GameObject::Create("Jet");
        jet->transform()->SetPosition({x, 0, 0});
        auto* emitter = jet->AddComponent<engine::ParticleEmitter>();
        // No spread, so all the particles of a jet land on one spot. At speed 20 they need a
        // quarter of a second to cover the 5 units to the wall.
        emitter->coneAngle = 0;
        emitter->startSpeed = 20;
        emitter->collide = true;
        if (brushed) {
            auto* brush = jet->AddComponent<PaintBrush>();
            brush->channel = channel;
            brush->radius = 0.2f;
            brush->strength = 1;
        }
        return emitter;
    }
};

TEST_F(PaintBrushTest, BrushedJetsPaintTheirChannelWhereTheyHitAndOthersPaintNothing) {
    PaintableSurface* wall = MakeWall();
    // x = -0.5 lands at u = 0.25, and the brushless jet at x = 0.5 lands at u = 0.75.
    MakeJet(-0.5f, true, Channel::Green);
    MakeJet(0.5f, false, Channel::Red);
    Frames(30);
    EXPECT_EQ(wall->PaintedTexels(Channel::Red), 0);
    const int green = wall->PaintedTexels(Channel::Green);
    // A stamp of radius 0.2 units is 0.1 of the mask: about pi * 6.4^2 texels, all on the left.
    EXPECT_GT(green, 60);
    EXPECT_LT(green, 200);
    // The running counter must agree with a full scan of the mask.
    EXPECT_EQ(wall->RecountPainted(Channel::Green), green);
    const auto& rgba = wall->mask()->image().rgba;
    const auto at = [&](float u, float v) {
        const int x = static_cast<int>(u * 64);
        // Rows count from the top while v counts upwards. For (0.25, 0.5) this gives x = 16, y =
        // 32, and the + 1 below picks the green byte.
        const int y = static_cast<int>((1 - v) * 64);
        return rgba[(static_cast<size_t>(y) * 64 + x) * 4 + 1];
    };
    EXPECT_GE(at(0.25f, 0.5f), PaintableSurface::kPaintedLevel);
    EXPECT_EQ(at(0.75f, 0.5f), 0);
}

}  // namespace
}  // namespace paint
