/*
 * Checks particles by running whole frames of an engine and reading the emitters, the logged hits
 * or the draw list afterwards, and checks mesh colliders by casting at them directly. Frames
 * advance a sixtieth of a second while physics steps take 0.02 s, so 30 frames make 25 steps.
 * Expected counts and positions follow from that ratio, with tolerances where rounding may shift a
 * step.
 */
#include "engine/particles/particle_emitter.h"

#include <glm/geometric.hpp>

#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

// Keeps copies of the hits for reading after the frames have run. It must sit on the same object
// as the collider, since hits are reported to the receivers of the object hit.
struct HitLog : ParticleCollisionReceiver {
    std::vector<ParticleHit> hits;
    void OnParticleCollision(const ParticleHit& hit) override { hits.push_back(hit); }
};

class ParticleTest : public testing::EngineTest {
protected:
    ParticleEmitter* MakeEmitter(glm::vec3 at = glm::vec3(0)) {
        GameObject* object = GameObject::Create("Jet");
        object->transform()->SetPosition(at);
        auto* emitter = object->AddComponent<ParticleEmitter>();
        // With no spread, each particle flies straight along the forward axis, so tests can work
        // out exactly where it lands.
        emitter->coneAngle = 0;
        return emitter;
    }
    // A 2 x 2 wall facing the emitter at z = 5, UVs across it.
    GameObject* MakeWall() {
        GameObject* wall = GameObject::Create("Wall");
        wall->transform()->SetPosition({0, 0, 5});
        auto* mesh = wall->AddComponent<MeshCollider>();
        // Each triangle lists three corners, then their UVs. Both map u = (x + 1) / 2 and v = (y +
        // 1) / 2, so they agree along the diagonal they share.
        mesh->SetTriangles({{{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {0, 0}, {1, 0}, {1, 1}},
                            {{-1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {0, 0}, {1, 1}, {0, 1}}});
        return wall;
    }
};

TEST_F(ParticleTest, EmitsAtItsRateUpToTheCapAndAgesOut) {
    ParticleEmitter* emitter = MakeEmitter();
    emitter->emissionRate = 100;
    emitter->startLifetime = 0.5f;
    Frames(30);  // 0.5 s: 25 physics steps of 2 particles
    // Particles age in the step they are born, so the first pair has used up its 0.5 s by step 25,
    // leaving 24 pairs.
    EXPECT_NEAR(emitter->particleCount(), 48, 2);
    emitter->maxParticles = 10;
    // Lowering the cap alone only stops new births; passing the list through SetParticles trims
    // it. The argument is the emitter's own list, so this also covers that aliasing.
    emitter->SetParticles(emitter->particles());
    EXPECT_EQ(emitter->particleCount(), 10);
    emitter->Stop();
    // One frame more than the 0.5 s lifetime, so even the youngest particle has died.
    Frames(31);
    EXPECT_EQ(emitter->particleCount(), 0);
}

TEST_F(ParticleTest, ParticlesFlyForwardInsideTheConeAndFallWithGravity) {
    ParticleEmitter* emitter = MakeEmitter();
    emitter->transform()->SetEulerAngles({0, 90, 0});  // forward is now +x
    emitter->coneAngle = 20;
    emitter->emissionRate = 500;
    Frames(6);
    ASSERT_GT(emitter->particleCount(), 20);
    for (const Particle& p : emitter->particles()) {
        // The extra hundredth of a degree allows for rounding at the cone's edge.
        EXPECT_LE(Angle(p.velocity, kVectorRight), 20.01f);
    }

    ParticleEmitter* falling = MakeEmitter();
    falling->startSpeed = 0;
    falling->gravity = {0, -10, 0};
    falling->emissionRate = 50;
    Frames(30);
    // New particles are appended and the sweep keeps their order, so the front one is the oldest.
    // After 25 steps it has fallen about 10 * 0.02 * 0.02 * 325 = 1.3 units.
    EXPECT_LT(falling->particles().front().position.y, -0.5f);
}

TEST_F(ParticleTest, HitsOnAMeshReachItsReceiversWithTheSurfaceUv) {
    GameObject* wall = MakeWall();
    auto* log = wall->AddComponent<HitLog>();
    ParticleEmitter* emitter = MakeEmitter({0.5f, 0.5f, 0});
    emitter->collide = true;
    // At 0.4 units a step the wall is crossed in mid-move, from 4.8 to 5.2, so only a cast along
    // the move can find it.
    emitter->startSpeed = 20;
    Frames(30);
    ASSERT_FALSE(log->hits.empty());
    const ParticleHit& hit = log->hits.front();
    EXPECT_NEAR(hit.point.z, 5, 1e-4f);
    // The jet meets the wall at x = y = 0.5, and (0.5 + 1) / 2 = 0.75.
    EXPECT_NEAR(hit.uv.x, 0.75f, 1e-4f);
    EXPECT_NEAR(hit.uv.y, 0.75f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);  // facing the jet
    EXPECT_EQ(hit.hitObject, wall);
    EXPECT_EQ(hit.emitter, emitter);
    for (const Particle& p : emitter->particles()) {
        EXPECT_LT(p.position.z, 5.0f);  // nothing passes through
    }
}

TEST_F(ParticleTest, BoxesStopParticlesAndMissesGoOn) {
    GameObject* box = GameObject::Create("Box");
    box->transform()->SetPosition({0, 0, 3});
    box->AddComponent<BoxCollider>()->size = {1, 1, 1};
    auto* log = box->AddComponent<HitLog>();
    ParticleEmitter* hits = MakeEmitter();
    hits->collide = true;
    // Five units to the side, well clear of the box's half-width of 0.5, so any hit from this
    // emitter would be a false one.
    ParticleEmitter* misses = MakeEmitter({5, 0, 0});
    misses->collide = true;
    Frames(60);
    ASSERT_FALSE(log->hits.empty());
    // The box is centred at z = 3 and 1 deep, which puts its near face at 2.5.
    EXPECT_NEAR(log->hits.front().point.z, 2.5f, 1e-4f);
    for (const ParticleHit& hit : log->hits) {
        EXPECT_EQ(hit.emitter, hits);
    }
}

TEST_F(ParticleTest, ShorteningTheLifetimeOfLiveParticlesEndsThemSooner) {
    ParticleEmitter* emitter = MakeEmitter();
    emitter->startLifetime = 5;
    Frames(30);
    // Without this, newborn particles with the full five seconds would keep the count above zero.
    emitter->Stop();
    std::vector<Particle> buffer;
    ASSERT_GT(emitter->GetParticles(buffer), 0);
    for (Particle& p : buffer) {
        // Only the time left is changed; startLifetime stays 5, showing that death depends on the
        // remaining time alone.
        p.remainingLifetime = 0.2f;
    }
    emitter->SetParticles(buffer);
    Frames(9);  // 0.15 s
    EXPECT_GT(emitter->particleCount(), 0);
    Frames(6);  // 0.25 s, far short of the five they were born with
    EXPECT_EQ(emitter->particleCount(), 0);
}

TEST(MeshColliderTest, TreeFindsTheNearestOfManyTriangles) {
    EngineOptions options;
    options.logToStderr = false;
    Engine engine(options);
    auto* mesh = GameObject::Create("Grid")->AddComponent<MeshCollider>();
    std::vector<MeshCollider::Triangle> triangles;
    for (int layer = 0; layer < 50; ++layer) {  // parallel sheets at z = 1..50
        const float z = static_cast<float>(layer + 1);
        triangles.push_back({{-10, -10, z}, {10, -10, z}, {0, 10, z}, {0, 0}, {1, 0}, {0.5f, 1}});
    }
    mesh->SetTriangles(triangles);
    // No frame runs in this test, so the placement is cached by hand before casting.
    mesh->CachePlacement();
    auto hit = mesh->Cast({0, 0, 0}, {0, 0, 100});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.z, 1, 1e-4f);
    // Starting between sheets and going backwards, the nearest is z = 30, not the first one in the
    // list. It also shows that the triangles can be hit from either side.
    hit = mesh->Cast({0, 0, 30.5f}, {0, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.z, 30, 1e-4f);
    EXPECT_FALSE(mesh->Cast({50, 0, 0}, {50, 0, 100}));
}

// Copies of one object share one shape; each still casts in its own placement.
TEST(MeshColliderTest, CollidersSharingAShapeEachHitWhereTheyStand) {
    EngineOptions options;
    options.logToStderr = false;
    Engine engine(options);
    const auto shape =
        std::make_shared<const MeshCollider::Shape>(std::vector<MeshCollider::Triangle>{
            {{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}, {0, 0}, {1, 0}, {0.5f, 1}}});
    MeshCollider* colliders[2] = {};
    for (int i = 0; i < 2; ++i) {
        GameObject* wall = GameObject::Create("Wall");
        wall->transform()->SetPosition({10.0f * static_cast<float>(i), 0, 5});
        colliders[i] = wall->AddComponent<MeshCollider>();
        colliders[i]->SetShape(shape);
        colliders[i]->CachePlacement();
    }
    // Equal addresses prove that the triangles are shared, not copied for each collider.
    EXPECT_EQ(&colliders[0]->triangles(), &colliders[1]->triangles());
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const float x = 10.0f * static_cast<float>(i);
        const auto hit = colliders[i]->Cast({x, 0, 0}, {x, 0, 10});
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->point.z, 5, 1e-4f);
        EXPECT_NEAR(hit->uv.y, 0.5f, 1e-4f);
        // 10 - x is where the other collider stands; a hit there would mean that the placements
        // were mixed up.
        EXPECT_FALSE(colliders[i]->Cast({10.0f - x, 0, 0}, {10.0f - x, 0, 10}));
    }
}

TEST_F(ParticleTest, TheRendererGetsOneBatchPerEmitterWithLiveParticles) {
    ParticleEmitter* glow = MakeEmitter();
    glow->blend = BlendMode::Additive;
    glow->startColor = {1, 0, 0, 1};
    // Equal start and end colours keep the blend constant, so the colour check holds at any age.
    glow->endColor = {1, 0, 0, 1};
    ParticleEmitter* idle = MakeEmitter({3, 0, 0});
    idle->emitting = false;
    Frames(10);
    // Held by reference, so the last check sees the list as refilled by the later frame.
    const auto& batches = engine.Service<ParticleDrawList>().batches;
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].blend, BlendMode::Additive);
    ASSERT_EQ(batches[0].positions.size(), glow->particles().size());
    EXPECT_EQ(batches[0].positions.back(), glow->particles().back().position);
    EXPECT_EQ(batches[0].colors.front(), glm::vec4(1, 0, 0, 1));

    // The idle emitter stays registered, so the next frame still rewrites the list, this time with
    // no batches.
    glow->gameObject()->SetActive(false);
    Frames(1);
    EXPECT_TRUE(batches.empty());
}

}  // namespace
}  // namespace engine
