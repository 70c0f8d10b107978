#include "content/nozzle.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "content/nozzle_feel.h"
#include "content/sounds/game_sounds.h"
#include "content/spray_effects.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/particles/particle_emitter.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "game/audio/sound_enabler.h"
#include "game/gameplay/player_controller_v2.h"
#include "game/gameplay/touch_controller.h"
#include "packages/paint/paint_brush.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Mesh;
using engine::Transform;
namespace primitives = engine::primitives;

// The rig's numbers, shared with the building templates' layout.
constexpr glm::vec3 kRigPosition{0, 0.35f, -3.6f};
constexpr glm::vec3 kNozzleStart{0, 1.5f, 0};
constexpr float kNozzleXMin = -2.0f;
constexpr float kNozzleXMax = 2.0f;
// On the ground (y = 0) to the right of the platform, a little past the rig towards the
// building: in view on every screen and clear of the gun, wherever the gun goes.
constexpr glm::vec3 kCompressorPosition{2.9f, -0.35f, 0.9f};
// Where the hose leaves the compressor and meets the gun, in their own spaces.
constexpr glm::vec3 kCompressorOutlet{-0.47f, 0.3f, 0};
constexpr glm::vec3 kGunHoseSocket{0, -0.02f, -0.3f};

Mesh Turned(Mesh mesh, glm::quat rotation) {
    for (glm::vec3& p : mesh.positions) {
        p = rotation * p;
    }
    for (glm::vec3& n : mesh.normals) {
        n = rotation * n;
    }
    return mesh;
}

// A cylinder lying along +z from z = 0 to `length`.
Mesh TubeAlongZ(float radius, float length, glm::vec4 color) {
    return Turned(primitives::Cylinder(radius, length, 20, color),
                  engine::AngleAxis(90, engine::kVectorRight));
}

// A cylinder lying along +x from x = 0 to `length`.
Mesh TubeAlongX(float radius, float length, glm::vec4 color) {
    return Turned(primitives::Cylinder(radius, length, 20, color),
                  engine::AngleAxis(-90, engine::kVectorForward));
}

void Show(GameObject* object, Mesh mesh) {
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->mesh = std::make_shared<Mesh>(std::move(mesh));
    renderer->SetSharedMaterial(std::make_shared<engine::Material>());
}

// A chunky toy-like spray gun around the nozzle's pivot; the spout ends at kSpoutTip.
Mesh SprayGunMesh() {
    const glm::vec4 body{1.0f, 0.78f, 0.20f, 1};
    const glm::vec4 tank{0.30f, 0.62f, 0.98f, 1};
    const glm::vec4 grip{0.15f, 0.35f, 0.45f, 1};
    const glm::vec4 trigger{0.95f, 0.30f, 0.25f, 1};
    const glm::vec4 metal{0.82f, 0.85f, 0.90f, 1};
    Mesh gun = primitives::Box({0.30f, 0.26f, 0.42f}, body);
    for (glm::vec3& p : gun.positions) {
        p.z -= 0.05f;
    }
    gun.Append(primitives::Box({0.34f, 0.08f, 0.32f}, body), {0, -0.10f, -0.07f});
    gun.Append(primitives::Cylinder(0.12f, 0.16f, 20, tank), {0, 0.11f, -0.10f});
    gun.Append(primitives::Cylinder(0.06f, 0.04f, 16, trigger), {0, 0.27f, -0.10f});
    gun.Append(Turned(primitives::Box({0.14f, 0.28f, 0.16f}, grip),
                      engine::AngleAxis(20, engine::kVectorRight)),
               {0, -0.26f, -0.15f});
    gun.Append(primitives::Box({0.05f, 0.10f, 0.05f}, trigger), {0, -0.18f, -0.01f});
    gun.Append(TubeAlongZ(0.065f, 0.18f, metal), {0, 0, 0.15f});
    gun.Append(TubeAlongZ(0.095f, 0.03f, trigger), {0, 0, kSpoutTip.z - 0.03f});
    gun.Append(TubeAlongZ(0.045f, 0.06f, metal), {0, -0.02f, kGunHoseSocket.z});
    return gun;
}

// An air compressor on wheels with a tank, a gauge facing the camera and an outlet on its left.
Mesh CompressorMesh() {
    const glm::vec4 red{0.90f, 0.30f, 0.25f, 1};
    const glm::vec4 steel{0.85f, 0.87f, 0.90f, 1};
    const glm::vec4 rubber{0.20f, 0.20f, 0.25f, 1};
    Mesh compressor = primitives::Box({0.8f, 0.45f, 0.5f}, red);
    for (glm::vec3& p : compressor.positions) {
        p.y += 0.31f;
    }
    compressor.Append(TubeAlongX(0.2f, 0.72f, steel), {-0.36f, 0.74f, 0});
    for (float x : {-0.44f, 0.38f}) {
        for (float z : {-0.17f, 0.17f}) {
            compressor.Append(TubeAlongX(0.1f, 0.06f, rubber), {x, 0.1f, z});
        }
    }
    compressor.Append(Turned(primitives::Cylinder(0.08f, 0.03f, 20, glm::vec4(1)),
                             engine::AngleAxis(-90, engine::kVectorRight)),
                      {0.2f, 0.36f, -0.25f});
    compressor.Append(primitives::Box({0.015f, 0.07f, 0.01f}, rubber), {0.2f, 0.38f, -0.285f});
    compressor.Append(TubeAlongX(0.045f, 0.08f, steel), {kCompressorOutlet.x, 0.3f, 0});
    compressor.Append(primitives::Box({0.7f, 0.05f, 0.05f}, rubber), {0, 0.6f, 0.27f});
    return compressor;
}

// A hose from the compressor's outlet to the back of the gun: a chain of tube pieces along a
// curve that runs along the ground and hangs from the gun as a hose does, laid anew after the
// nozzle has moved.
class HoseLook : public engine::Behaviour {
public:
    static constexpr int kPieces = 16;

    engine::Ref<Transform> compressor;
    engine::Ref<Transform> gun;
    std::vector<engine::Ref<Transform>> pieces;

protected:
    void LateUpdate() override {
        if (!compressor || !gun) {
            return;
        }
        const glm::vec3 from = compressor->TransformPoint(kCompressorOutlet);
        const glm::vec3 to = gun->TransformPoint(kGunHoseSocket);
        // Off the outlet onto the ground, along it to below the gun, then up: the hose sags
        // from the gun under its weight, however high the nozzle is.
        const glm::vec3 ground{from.x - 0.4f, 0.04f, from.z - 0.1f};
        const glm::vec3 rise{to.x + 0.1f * (from.x - to.x), 0.04f, to.z - 0.35f};
        glm::vec3 a = from;
        for (int i = 0; i < static_cast<int>(pieces.size()); ++i) {
            const float t = static_cast<float>(i + 1) / static_cast<float>(pieces.size());
            const float u = 1 - t;
            const glm::vec3 b =
                u * u * u * from + 3 * u * u * t * ground + 3 * u * t * t * rise + t * t * t * to;
            Lay(pieces[static_cast<size_t>(i)], a, b);
            a = b;
        }
    }

private:
    static void Lay(Transform* piece, glm::vec3 a, glm::vec3 b) {
        if (!piece) {
            return;
        }
        const glm::vec3 along = b - a;
        piece->SetPosition(a);
        // The tube stands along its own y: turn y onto the piece's direction.
        piece->SetRotation(engine::LookRotation(along, engine::kVectorUp) *
                           engine::AngleAxis(90, engine::kVectorRight));
        piece->SetLocalScale({1, glm::length(along), 1});
    }
};

void BuildHose(Transform* rig, Transform* compressor, Transform* gun) {
    GameObject* hoseObject = GameObject::Create("Hose", rig);
    auto* hose = hoseObject->AddComponent<HoseLook>();
    hose->compressor = compressor;
    hose->gun = gun;
    auto tube = std::make_shared<Mesh>(primitives::Cylinder(0.035f, 1, 10, {0.2f, 0.45f, 0.3f, 1}));
    auto material = std::make_shared<engine::Material>();
    for (int i = 0; i < HoseLook::kPieces; ++i) {
        GameObject* piece = GameObject::Create("HosePiece", hoseObject->transform());
        auto* renderer = piece->AddComponent<engine::MeshRenderer>();
        renderer->mesh = tube;
        renderer->SetSharedMaterial(material);
        hose->pieces.emplace_back(piece->transform());
    }
}

struct JetLook {
    const char* name;
    paint::Channel channel;
    glm::vec4 startColor;
    glm::vec4 endColor;
    float startSize;
    float endSize;
    bool water;
};

// White bubbles that swell as they fly.
const JetLook kFoam{
    "FoamJet", paint::Channel::Red, {1, 1, 1, 0.95f}, {0.93f, 0.96f, 1, 0.7f}, 0.09f, 0.22f, false};
// The water's drops are a strong blue, so that they read over white foam.
const JetLook kWater{"WaterJet",
                     paint::Channel::Green,
                     {0.18f, 0.52f, 1.0f, 0.92f},
                     {0.40f, 0.72f, 1.0f, 0.75f},
                     0.09f,
                     0.13f,
                     true};

}  // namespace

engine::ParticleEmitter* AddSpray(GameObject* jet, paint::Channel channel) {
    auto* emitter = jet->AddComponent<engine::ParticleEmitter>();
    emitter->collide = true;
    emitter->startSpeed = 9;
    emitter->coneAngle = 9;
    emitter->gravity = {0, -3, 0};
    emitter->startLifetime = 0.6f;
    emitter->emissionRate = 150;
    emitter->maxParticles = 400;
    auto* brush = jet->AddComponent<paint::PaintBrush>();
    brush->channel = channel;
    brush->radius = 0.22f;
    brush->strength = 0.7f;
    return emitter;
}

namespace {

Transform* BuildJet(Transform* nozzle, const JetLook& look, engine::AudioSource*& sound) {
    GameObject* jet = GameObject::Create(look.name, nozzle);
    jet->transform()->SetLocalPosition(kSpoutTip);
    // Off before anything is added: the controller turns it on for a building.
    jet->SetActive(false);

    engine::ParticleEmitter* emitter = AddSpray(jet, look.channel);
    emitter->startColor = look.startColor;
    emitter->endColor = look.endColor;
    emitter->startSize = look.startSize;
    emitter->endSize = look.endSize;

    // Heard while a finger holds the spray on (the enabler), from the jet that is on.
    sound = jet->AddComponent<engine::AudioSource>();
    const sounds::GameSounds& effects = sounds::Effects();
    sound->clip = look.water ? effects.waterJet : effects.foamJet;
    sound->playOnAwake = false;
    sound->SetLoop(true);
    sound->SetVolume(0.3f);
    jet->AddComponent<game::SoundEnabler>();
    return jet->transform();
}

}  // namespace

Nozzle BuildNozzle(Transform* parent) {
    Nozzle built;
    GameObject* rig = GameObject::Create("NozzleRig");
    rig->transform()->SetPosition(kRigPosition);
    if (parent) {
        rig->transform()->SetParent(parent, true);
    }
    built.rig = rig->transform();
    built.anchor = GameObject::Create("NozzleAnchor", built.rig)->transform();

    GameObject* nozzle = GameObject::Create("Nozzle", built.rig);
    built.nozzle = nozzle->transform();
    built.nozzle->SetLocalPosition(kNozzleStart);
    Show(GameObject::Create("SprayGun", built.nozzle), SprayGunMesh());
    built.foamJet = BuildJet(built.nozzle, kFoam, built.foamSound);
    built.waterJet = BuildJet(built.nozzle, kWater, built.waterSound);

    GameObject* compressor = GameObject::Create("Compressor", built.rig);
    compressor->transform()->SetLocalPosition(kCompressorPosition);
    compressor->transform()->SetLocalEulerAngles({0, -25, 0});
    Show(compressor, CompressorMesh());
    built.compressor = compressor->transform();
    BuildHose(built.rig, built.compressor, built.nozzle);

    auto* effects = GameObject::Create("SprayEffects", built.rig)->AddComponent<SprayEffects>();
    effects->foamJet = built.foamJet->gameObject()->GetComponent<engine::ParticleEmitter>();
    effects->waterJet = built.waterJet->gameObject()->GetComponent<engine::ParticleEmitter>();

    built.controller = nozzle->AddComponent<ThumbNozzle>();
    built.controller->compressor = built.compressor;
    built.controller->FoamDispenser = built.foamJet;
    built.controller->WaterDispenser = built.waterJet;
    built.controller->xMin = kNozzleXMin;
    built.controller->xMax = kNozzleXMax;
    built.controller->playerVerticalAnchor = built.anchor;
    built.touch = nozzle->AddComponent<game::TouchController>();
    return built;
}

}  // namespace content
