/*
 * Steps particle emitters at a fixed rate and copies their particles into the renderer's draw
 * list. The system hooks both jobs into the engine; emitters enter its list when enabled and leave
 * it when disabled. A step emits, ages, moves and optionally casts each emitter's particles, drops
 * the dead, and only then calls collision receivers. Those callbacks may add or remove emitters
 * while the list is being walked, which shapes how the list is edited.
 */
#include "engine/particles/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/core/engine.h"

namespace engine {

ParticleSystem::ParticleSystem(Engine& engine) : engine_(engine) {
    // Both callbacks hold a raw `this`, so the system must stay at one address while the engine
    // runs its hooks.
    engine.hooks.physicsStep.push_back([this] { Step(); });
    engine.hooks.particles.push_back([this] { FillDrawList(); });
}

void ParticleSystem::FillDrawList() {
    // With no emitter now or batch drawn last time, the list is left to whoever filled it.
    if (emitters_.empty() && !filledLastPhase_) {
        return;
    }
    auto& batches = engine_.Service<ParticleDrawList>().batches;
    // The emitter count is only an upper bound: removed (null) and empty emitters take no batch.
    // With three emitters, one of them idle, the list goes to 3, fills 2 and is cut to 2.
    batches.resize(emitters_.size());
    size_t used = 0;
    for (const ParticleEmitter* emitter : emitters_) {
        if (!emitter || emitter->particles().empty()) {
            continue;
        }
        ParticleBatch& batch = batches[used++];
        batch.positions.clear();
        batch.sizes.clear();
        batch.colors.clear();
        for (const Particle& p : emitter->particles()) {
            batch.positions.push_back(p.position);
            batch.sizes.push_back(p.size);
            batch.colors.push_back(p.color);
        }
        batch.texture = emitter->texture;
        batch.blend = emitter->blend;
        batch.layer = emitter->layer;
    }
    batches.resize(used);
    filledLastPhase_ = used > 0;
}

// Blanks the slot instead of erasing it, since a receiver may disable an emitter in the middle of
// Step and erasing would shift the indexes still to come. Step sweeps the nulls out at its end.
void ParticleSystem::Remove(ParticleEmitter* emitter) {
    std::replace(emitters_.begin(), emitters_.end(), emitter,
                 static_cast<ParticleEmitter*>(nullptr));
}

void ParticleSystem::Step() {
    if (CollisionWorld* world = engine_.FindService<CollisionWorld>()) {
        world->BeginStep();
    }
    const auto dt = static_cast<float>(TimeState::kFixedDeltaTime);
    // The count is fixed up front, so emitters added by a receiver wait for the next step.
    // Indexing survives the reallocation such an addition can cause.
    const size_t count = emitters_.size();
    for (size_t i = 0; i < count; ++i) {
        ParticleEmitter* emitter = emitters_[i];
        if (emitter && !emitter->IsDestroyRequested()) {
            emitter->Simulate(dt);
        }
    }
    std::erase(emitters_, nullptr);
}

void ParticleEmitter::OnEnable() {
    engine().Service<ParticleSystem>().Add(this);
}

void ParticleEmitter::OnDisable() {
    engine().Service<ParticleSystem>().Remove(this);
    particles_.clear();
    emitDebt_ = 0;
}

int ParticleEmitter::GetParticles(std::vector<Particle>& buffer) const {
    buffer = particles_;
    return static_cast<int>(buffer.size());
}

void ParticleEmitter::SetParticles(const std::vector<Particle>& buffer) {
    std::vector<Particle> kept;  // `buffer` may be our own list
    for (const Particle& p : buffer) {
        if (p.remainingLifetime > 0 && static_cast<int>(kept.size()) < maxParticles) {
            kept.push_back(p);
        }
    }
    particles_ = std::move(kept);
}

glm::vec3 ParticleEmitter::ConeDirection() {
    // Uniform over the cap of the cone: cos(theta) uniform between cos(angle) and 1.
    const float cosMax = std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)));
    const float cosTheta = Random::Range(cosMax, 1.0f);
    // Rounding can push the squared cosine past 1; the clamp keeps the root from giving NaN.
    const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
    const float phi = Random::Range(0.0f, glm::two_pi<float>());
    const glm::vec3 local(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
    return transform()->TransformDirection(local);
}

void ParticleEmitter::Emit(int count) {
    const glm::vec3 origin = transform()->position();
    // Simulate has already taken `count` off the debt, so births refused at the cap are lost, not
    // postponed.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        p.position = origin;
        p.velocity = ConeDirection() * startSpeed;
        // The floor keeps Simulate's division by startLifetime away from zero.
        p.startLifetime = std::max(1e-3f, startLifetime);
        p.remainingLifetime = p.startLifetime;
        p.size = startSize;
        p.color = startColor;
        particles_.push_back(p);
    }
}

void ParticleEmitter::Collide(Particle& p, glm::vec3 from, std::vector<ParticleHit>& hits) {
    const CollisionWorld* collisions = engine().FindService<CollisionWorld>();
    if (!collisions) {
        return;
    }
    // Casting along the whole move, not just testing its end, catches a wall thinner than one
    // step's travel.
    auto hit = collisions->Cast(from, p.position);
    if (!hit) {
        return;
    }
    ParticleHit report;
    report.point = hit->first.point;
    report.normal = hit->first.normal;
    report.uv = hit->first.uv;
    report.hitObject = hit->second->gameObject();
    report.emitter = this;
    p.position = report.point;
    // Marks the particle for Simulate's sweep; erasing it here would break the loop that holds
    // `p`.
    p.remainingLifetime = 0;
    hits.push_back(report);
}

void ParticleEmitter::Report(const std::vector<ParticleHit>& hits) {
    for (const ParticleHit& hit : hits) {
        const Ref<GameObject> object = hit.hitObject;
        if (!object) {
            continue;
        }
        for (auto* receiver : object->GetComponents<ParticleCollisionReceiver>()) {
            // Checked before each call, because an earlier receiver may have disabled this one.
            if (receiver->isActiveAndEnabled() && !receiver->IsDestroyRequested()) {
                receiver->OnParticleCollision(hit);
            }
        }
    }
}

void ParticleEmitter::Simulate(float dt) {
    if (emitting) {
        // Carries the fraction between steps: at 30 per second and 0.02 s, the debt goes 0.6, then
        // 1.2, which emits one and keeps 0.2.
        emitDebt_ += emissionRate * dt;
        const int whole = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(whole);
        Emit(whole);
    }
    std::vector<ParticleHit> hits;
    for (Particle& p : particles_) {
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0) {
            continue;
        }
        const glm::vec3 from = p.position;
        // Velocity changes before position, so a particle at rest already falls in its first step.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        const float age = 1.0f - p.remainingLifetime / p.startLifetime;
        // Size and colour come from the emitter's current settings, so changing those also alters
        // particles in flight.
        p.size = startSize + (endSize - startSize) * age;
        p.color = startColor + (endColor - startColor) * age;
        if (collide) {
            Collide(p, from, hits);
        }
    }
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });
    // Receivers hear of the hits once the particles are settled, so they may touch emitters.
    Report(hits);
}

}  // namespace engine
