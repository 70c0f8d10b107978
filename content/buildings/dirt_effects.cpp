/*
 * Builds a building's dirt effects from particle emitters and a looping sound, and steers the
 * flies. AddDirtEffects makes two inactive roots under the building, fills one with flies or dust
 * and the other with stink and its sound, and hands both back. Once flies exist, FlySwarm::Update
 * rewrites their velocities each frame.
 */
#include "content/buildings/dirt_effects.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "content/sounds/game_sounds.h"
#include "engine/audio/audio_source.h"
#include "engine/particles/particle_emitter.h"
#include "game/audio/audio_setting_gate.h"

namespace content {

namespace {

using engine::GameObject;
using engine::ParticleEmitter;
using glm::vec3;

// The root is switched off before anything is added to it, so the emitters and the sound are set
// up in full before they first run.
engine::Transform* MakeEffectRoot(const char* name, GameObject& building) {
    GameObject* root = GameObject::Create(name, building.transform());
    root->SetActive(false);
    return root->transform();
}

ParticleEmitter* MakeEmitter(const char* name, engine::Transform* parent, vec3 position) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform()->SetLocalPosition(position);
    auto* emitter = object->AddComponent<ParticleEmitter>();
    emitter->collide = false;
    return emitter;
}

void AddFlies(engine::Transform* root, const BuildingDescriptor& d) {
    // The front is towards negative z: half the depth reaches the wall, and the rest keeps the
    // flies clear of it.
    const float front = -d.depth * 0.5f - 0.35f;
    const float body = d.bodyHeight();
    // Two swarms hang before the facade, low on one side and high on the other. The third is
    // centred at roof height and set back: with a depth of 2, front is -1.35 and its z is -0.54.
    const vec3 spots[] = {{-d.width * 0.3f, body * 0.35f, front},
                          {d.width * 0.25f, body * 0.7f, front},
                          {0, body + d.roofHeight * 0.6f, front * 0.4f}};
    for (const vec3& spot : spots) {
        ParticleEmitter* flies = MakeEmitter("Flies", root, spot);
        flies->emissionRate = 4;
        flies->startSpeed = 0.4f;
        flies->coneAngle = 180;
        flies->startLifetime = 3.5f;
        flies->startSize = flies->endSize = 0.045f;
        flies->startColor = {0.10f, 0.10f, 0.08f, 1};
        flies->endColor = {0.10f, 0.10f, 0.08f, 0.8f};
        // Rate times lifetime gives 4 x 3.5 = 14 flies, so the cap leaves some headroom.
        flies->maxParticles = 20;
        flies->gameObject()->AddComponent<FlySwarm>();
    }
}

void AddDust(engine::Transform* root, const BuildingDescriptor& d) {
    const float front = -d.depth * 0.5f - 0.3f;
    for (float x : {-d.width * 0.32f, d.width * 0.3f}) {
        ParticleEmitter* dust = MakeEmitter("Dust", root, {x, 0.1f, front});
        dust->transform()->SetLocalEulerAngles({-90, 0, 0});  // upwards
        dust->emissionRate = 3;
        dust->startSpeed = 0.25f;
        dust->coneAngle = 55;
        dust->startLifetime = 3;
        dust->startSize = 0.25f;
        // Each puff swells while its end colour fades to zero alpha, so it thins out instead of
        // vanishing at full strength.
        dust->endSize = 0.7f;
        dust->startColor = {0.55f, 0.50f, 0.40f, 0.35f};
        dust->endColor = {0.60f, 0.56f, 0.48f, 0};
        dust->gravity = {0, 0.04f, 0};
        dust->maxParticles = 16;
    }
}

void AddStink(engine::Transform* root, const BuildingDescriptor& d, vec3 origin) {
    ParticleEmitter* stink = MakeEmitter("Stink", root, origin);
    stink->transform()->SetLocalEulerAngles({-90, 0, 0});
    stink->emissionRate = 3;
    stink->startSpeed = 0.35f;
    stink->coneAngle = 15;
    stink->startLifetime = 2.5f;
    stink->startSize = 0.15f;
    stink->endSize = 0.55f;
    // Dust gets grey fumes; other dirt gets greenish ones.
    const bool city = d.dirt == BuildingDescriptor::Dirt::Dust;
    stink->startColor =
        city ? glm::vec4{0.45f, 0.45f, 0.45f, 0.5f} : glm::vec4{0.45f, 0.52f, 0.32f, 0.5f};
    stink->endColor = {0.55f, 0.55f, 0.50f, 0};
    stink->gravity = {0, 0.1f, 0};
    stink->maxParticles = 12;

    // The sound sits on the root itself, so activating the root brings in the sound and the stink
    // together.
    auto* sound = root->gameObject()->AddComponent<engine::AudioSource>();
    sound->clip = DirtLoopClip(d.dirt);
    sound->playOnAwake = false;  // the gate starts it, with audio on
    sound->SetLoop(true);
    sound->SetVolume(0.3f);
    root->gameObject()->AddComponent<game::AudioSettingGate>();
}

}  // namespace

void FlySwarm::Update() {
    auto* emitter = GetComponent<ParticleEmitter>();
    if (!emitter || emitter->particleCount() == 0) {
        return;
    }
    const float dt = engine::Time::deltaTime();
    // Home is the emitter's world position, so the particle positions it is compared with must be
    // in world space too.
    const vec3 home = transform()->position();
    std::vector<engine::Particle> flies;
    // The loop works on this list; the emitter sees the new velocities only through SetParticles
    // below.
    emitter->GetParticles(flies);
    for (engine::Particle& fly : flies) {
        const vec3 push{engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f),
                        engine::Random::Range(-1.0f, 1.0f)};
        // Both terms are accelerations, hence the dt. A fly 0.4 units from home is pulled back at
        // 0.4 x 2.5 = 1, against a random push of up to 5 along each axis.
        fly.velocity += (push * jitter + (home - fly.position) * pull) * dt;
        const float speed = glm::length(fly.velocity);
        if (speed > maxSpeed) {
            // Scaling the whole vector keeps the direction: at a limit of 1.1, a speed of 2.2 is
            // halved.
            fly.velocity *= maxSpeed / speed;
        }
    }
    emitter->SetParticles(flies);
}

DirtEffects AddDirtEffects(GameObject& building, const BuildingDescriptor& descriptor,
                           vec3 smokeOrigin) {
    DirtEffects effects;
    // Both roots hang under the building, so the spots and smokeOrigin are relative to it.
    effects.fire = MakeEffectRoot("FireEmitter", building);
    effects.smoke = MakeEffectRoot("SmokeEmitter", building);
    if (descriptor.dirt == BuildingDescriptor::Dirt::Flies) {
        AddFlies(effects.fire, descriptor);
    } else {
        AddDust(effects.fire, descriptor);
    }
    AddStink(effects.smoke, descriptor, smokeOrigin);
    return effects;
}

// The clip comes from the shared game sounds, so buildings with the same dirt play the same one.
std::shared_ptr<engine::AudioClip> DirtLoopClip(BuildingDescriptor::Dirt dirt) {
    const sounds::GameSounds& effects = sounds::Effects();
    return dirt == BuildingDescriptor::Dirt::Flies ? effects.dirtBuzz : effects.dirtRumble;
}

}  // namespace content
