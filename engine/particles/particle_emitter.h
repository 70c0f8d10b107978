#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/particles/collider.h"
#include "engine/render/particle_draw_list.h"

namespace engine {

class Engine;

class ParticleEmitter;

struct Particle {
    glm::vec3 position{0};
    glm::vec3 velocity{0};
    float remainingLifetime = 0;  // seconds; the particle dies at 0
    float startLifetime = 1;
    float size = 0.1f;  // world units, now
    glm::vec4 color{1};
};

// One particle meeting a collider, as its receivers hear of it.
struct ParticleHit {
    glm::vec3 point{0};
    glm::vec3 normal{0};
    glm::vec2 uv{0};  // on triangle meshes; zero on boxes
    GameObject* hitObject = nullptr;
    ParticleEmitter* emitter = nullptr;
};

// Hears the particles that hit colliders on its own scene object, in the physics step.
class ParticleCollisionReceiver : public Behaviour {
public:
    virtual void OnParticleCollision(const ParticleHit& hit) = 0;
};

// Emits particles from its object's position along its forward axis (z) within a cone. The
// simulation runs in the physics step, 0.02 s of game time at a time: emission, gravity,
// ageing, and, with collisions on, a cast along each particle's move; a particle that hits is
// reported to the receivers on the object hit and dies.
class ParticleEmitter : public Behaviour {
public:
    float emissionRate = 50;  // particles per second while emitting
    float startSpeed = 5;     // units per second
    float coneAngle = 10;     // degrees off the forward axis, at most
    float startLifetime = 1;
    float startSize = 0.1f;
    float endSize = 0.1f;  // size at the end of life, blended linearly
    glm::vec4 startColor{1};
    glm::vec4 endColor{1};
    glm::vec3 gravity{0};  // units per second squared, world space
    int maxParticles = 1000;
    bool collide = false;
    bool emitting = true;
    // How the particles are drawn: a soft round dot unless a texture is given.
    BlendMode blend = BlendMode::Transparent;
    std::shared_ptr<Texture> texture;
    int layer = 0;

    void Play() { emitting = true; }
    void Stop() { emitting = false; }
    bool isEmitting() const { return emitting; }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    // Copies the live particles into `buffer` (resized to the count); returns the count.
    int GetParticles(std::vector<Particle>& buffer) const;
    // Replaces the live particles; particles with no lifetime left are dropped.
    void SetParticles(const std::vector<Particle>& buffer);
    const std::vector<Particle>& particles() const { return particles_; }

    // One simulation step of `dt` game seconds.
    void Simulate(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Emit(int count);
    glm::vec3 ConeDirection();
    void Collide(Particle& p, glm::vec3 from, std::vector<ParticleHit>& hits);
    static void Report(const std::vector<ParticleHit>& hits);

    std::vector<Particle> particles_;
    float emitDebt_ = 0;
};

// Runs every active emitter in the physics step (Engine::Service<ParticleSystem>(), made with the
// engine) and hands their live particles to the renderer, one batch per emitter, in the particles
// phase. While there are no emitters, the particle draw list is left as it is (for tools and
// tests that fill it themselves).
class ParticleSystem {
public:
    explicit ParticleSystem(Engine& engine);
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;
    void Add(ParticleEmitter* emitter) { emitters_.push_back(emitter); }
    void Remove(ParticleEmitter* emitter);
    const std::vector<ParticleEmitter*>& emitters() const { return emitters_; }

private:
    void Step();
    void FillDrawList();
    Engine& engine_;
    bool filledLastPhase_ = false;
    std::vector<ParticleEmitter*> emitters_;
};

}  // namespace engine
