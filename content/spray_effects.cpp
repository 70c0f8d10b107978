/*
 * Draws the spray's visual extras: a trailing stream, splash drops, mist and foam splats. When a
 * building appears, its paintable parts get listeners that pass jet hits to OnImpact, which adds
 * short-lived bits to one list per effect. Each Update ages those lists and hands them, as
 * particles, to emitters that create none themselves. The stream keeps no list: it is worked out
 * afresh each frame from the water jet's live drops.
 */
#include "content/spray_effects.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "game/app/game_events_controller.h"
#include "game/app/services.h"
#include "packages/paint/paint_brush.h"

namespace content {

namespace {

// Limit for each list of bits, well under the 2000 particles given to each emitter. A full list
// turns new bits away rather than dropping old ones.
constexpr int kMaxBits = 500;
// The stream: three trailing drops behind each drop of the water jet, this far apart in seconds
// of its flight, darker and a little smaller than the drop they follow.
constexpr float kTrailStep = 0.012f;
constexpr glm::vec4 kStreamCore{0.08f, 0.36f, 0.92f, 0.9f};
// Splash drops bounce off the wall and fall; mist hangs and spreads; foam splats swell and go.
constexpr glm::vec4 kSplashFrom{0.25f, 0.58f, 1.0f, 0.95f};
// Still half opaque at the end, so drops vanish while visible; mist and splats fade to nothing.
constexpr glm::vec4 kSplashTo{0.55f, 0.80f, 1.0f, 0.5f};
constexpr glm::vec4 kMistFrom{0.80f, 0.90f, 1.0f, 0.30f};
constexpr glm::vec4 kMistTo{0.85f, 0.93f, 1.0f, 0.0f};
constexpr glm::vec4 kSplatFrom{1.0f, 1.0f, 1.0f, 0.95f};
constexpr glm::vec4 kSplatTo{0.95f, 0.97f, 1.0f, 0.0f};

// Makes a child object whose emitter serves only as a display for particles computed here.
engine::ParticleEmitter* LookEmitter(engine::Transform* parent, const char* name, int layer) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    auto* emitter = object->AddComponent<engine::ParticleEmitter>();
    emitter->emitting = false;  // its particles are set from outside, every frame
    emitter->emissionRate = 0;
    emitter->collide = false;
    emitter->maxParticles = 2000;
    emitter->layer = layer;
    return emitter;
}

}  // namespace

// The emitters are made first, then the building event is subscribed to once the hub is ready; the
// subscription is kept in a member.
void SprayEffects::Awake() {
    streamLook_ = LookEmitter(transform(), "WaterStream", 1);
    splashLook_ = LookEmitter(transform(), "Splash", 1);
    mistLook_ = LookEmitter(transform(), "Mist", 0);
    splatLook_ = LookEmitter(transform(), "FoamSplats", 1);
    game::Services::SubscribeWhenHubReady(this, [this](game::GameEventsController& hub) {
        newBuilding_ = hub.OnNewBuildingAppearEvent.Subscribe({this, &SprayEffects::OnNewBuilding});
    });
}

// Bits left from the previous building are dropped, since they would hang where its walls were. A
// part that already has a listener is skipped, because a second one would double every splash.
void SprayEffects::OnNewBuilding(engine::GameObject* building) {
    if (!building) {
        return;
    }
    splash_.clear();
    mist_.clear();
    splats_.clear();
    for (auto* painter : building->GetComponentsInChildren<paint::ParticlePainter>(true)) {
        engine::GameObject* part = painter->gameObject();
        if (!part->GetComponent<ImpactListener>()) {
            part->AddComponent<ImpactListener>()->effects = this;
        }
    }
}

// Returns a random direction of length 1 around a unit normal. For a normal along an axis, a
// spread below 1 keeps it pointing off the wall (at 0.9, that component stays at least 0.1 before
// scaling), while larger spreads may point into it. If the jitter cancels the normal, the normal
// itself is returned, avoiding a division by almost zero.
glm::vec3 SprayEffects::Around(glm::vec3 normal, float spread) {
    const glm::vec3 jitter(random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f),
                           random_.Range(-1.0f, 1.0f));
    const glm::vec3 d = normal + spread * jitter;
    const float length = glm::length(d);
    return length > 1e-4f ? d / length : normal;
}

void SprayEffects::OnImpact(const engine::ParticleHit& hit) {
    const bool water = waterJet && hit.emitter == waterJet.get();
    const bool foam = foamJet && hit.emitter == foamJet.get();
    if (!water && !foam) {
        return;
    }
    // A missing normal cannot be normalised, so it is taken to face -z, the side the stage's
    // camera stands on.
    const glm::vec3 normal =
        glm::length(hit.normal) > 1e-4f ? glm::normalize(hit.normal) : glm::vec3(0, 0, -1);
    const glm::vec3 at = hit.point + normal * 0.04f;
    if (water) {
        // Two drops per hit, with an extra upward push so they arc before falling.
        for (int i = 0; i < 2 && static_cast<int>(splash_.size()) < kMaxBits; ++i) {
            Bit b;
            b.position = at;
            b.velocity = Around(normal, 0.9f) * random_.Range(1.6f, 3.2f) + glm::vec3(0, 0.8f, 0);
            b.life = random_.Range(0.25f, 0.45f);
            b.startSize = random_.Range(0.05f, 0.08f);
            b.endSize = b.startSize * 0.6f;
            splash_.push_back(b);
        }
        // About one water hit in three also leaves a puff, which grows to three times its size.
        if (random_.Value() < 0.35f && static_cast<int>(mist_.size()) < kMaxBits) {
            Bit b;
            b.position = at;
            b.velocity = Around(normal, 1.2f) * random_.Range(0.3f, 0.8f);
            b.life = random_.Range(0.5f, 0.8f);
            b.startSize = random_.Range(0.18f, 0.26f);
            b.endSize = b.startSize * 3;
            mist_.push_back(b);
        }
    } else if (static_cast<int>(splats_.size()) < kMaxBits) {
        Bit b;
        b.position = at;
        b.velocity = Around(normal, 1.5f) * random_.Range(0.2f, 0.7f);
        b.life = random_.Range(0.25f, 0.4f);
        b.startSize = random_.Range(0.12f, 0.2f);
        b.endSize = b.startSize * 1.8f;
        splats_.push_back(b);
    }
}

// Speed is updated before position, so a bit moves with its new velocity. Negative gravity makes
// mist rise. Expired bits go last, so those left have age below life.
void SprayEffects::Age(std::vector<Bit>& bits, float dt, float gravity, float drag) {
    for (Bit& b : bits) {
        b.age += dt;
        b.velocity.y -= gravity * dt;
        // Without the floor a long frame would reverse the motion: drag 3 and a 0.5 s step give 1
        // - 1.5 = -0.5, which becomes 0.
        b.velocity *= std::max(0.0f, 1 - drag * dt);
        b.position += b.velocity * dt;
    }
    std::erase_if(bits, [](const Bit& b) { return b.age >= b.life; });
}

// Blends size and colour by the share of life used. `extra` is a scratch buffer lent by Update and
// must arrive empty, as anything already in it is shown too; it is emptied again for the next
// effect. Each bit's life must be above zero, which the ranges in OnImpact ensure.
void SprayEffects::Show(engine::ParticleEmitter* emitter, const std::vector<Bit>& bits,
                        glm::vec4 from, glm::vec4 to, std::vector<engine::Particle>& extra) {
    if (!emitter) {
        return;
    }
    for (const Bit& b : bits) {
        const float t = std::clamp(b.age / b.life, 0.0f, 1.0f);
        engine::Particle p;
        p.position = b.position;
        p.velocity = b.velocity;
        p.startLifetime = b.life;
        p.remainingLifetime = std::max(1e-3f, b.life - b.age);
        p.size = b.startSize + (b.endSize - b.startSize) * t;
        p.color = from + (to - from) * t;
        extra.push_back(p);
    }
    emitter->SetParticles(extra);
    extra.clear();
}

// Ageing comes before showing, so bits that expire this frame are not drawn.
void SprayEffects::Update() {
    const float dt = engine::Time::deltaTime();
    Age(splash_, dt, 9.0f, 0.5f);
    Age(mist_, dt, -0.3f, 2.5f);
    Age(splats_, dt, 1.0f, 3.0f);

    // The stream: drops trailing each drop of the water jet along its flight.
    std::vector<engine::Particle> bits;
    if (waterJet && waterJet->isActiveAndEnabled()) {
        for (const engine::Particle& drop : waterJet->particles()) {
            const float age = drop.startLifetime - drop.remainingLifetime;
            for (int k = 1; k <= 3; ++k) {
                const float back = kTrailStep * static_cast<float>(k);
                // A trailing drop may not reach back past the moment its leader was sprayed. At
                // age 0.03 s, those at 0.012 and 0.024 s are drawn and the one at 0.036 s is not.
                if (back > age) {
                    break;
                }
                engine::Particle p = drop;
                p.position -= drop.velocity * back;
                // The three followers shrink to 0.9, 0.8 and 0.7 of the leader's size, and their
                // opacity falls in steps too.
                p.size = drop.size * (1.0f - 0.1f * static_cast<float>(k));
                p.color = kStreamCore;
                p.color.a *= 1.0f - 0.15f * static_cast<float>(k);
                bits.push_back(p);
            }
        }
    }
    // Set even when the list is empty, so the stream disappears once the jet stops.
    if (streamLook_) {
        streamLook_->SetParticles(bits);
        bits.clear();
    }
    Show(splashLook_.get(), splash_, kSplashFrom, kSplashTo, bits);
    Show(mistLook_.get(), mist_, kMistFrom, kMistTo, bits);
    Show(splatLook_.get(), splats_, kSplatFrom, kSplatTo, bits);
}

// Passes on hits from any emitter, leaving the sorting to OnImpact; without a target it does
// nothing.
void ImpactListener::OnParticleCollision(const engine::ParticleHit& hit) {
    if (effects) {
        effects->OnImpact(hit);
    }
}

}  // namespace content
