#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/engine.h"
#include "engine/particles/particle_emitter.h"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace content {

// The first building teaches itself: on building 1_1 of a fresh game (nothing sold yet) a hand
// sweeps to and fro over the building with a short hint, "Drag to foam the house" while it is
// dirty and "Now drag to rinse it" once it is foamed, until the player's
// first real drag of that phase. It never takes a tap or a drag itself, and it paints nothing:
// while it shows, the jets spray only under the player's finger, so the bar stays where the
// player left it until the player sprays.
class FirstHint : public engine::Behaviour {
public:
    // The hint texts, by phase (keys for the localisation table when the game gets one).
    static constexpr const char* kFoamText = "Drag to foam the house";
    static constexpr const char* kRinseText = "Now drag to rinse it";
    // A drag counts once the finger has travelled this far with the controls on, in pixels.
    static constexpr float kRealDrag = 40;
    // Steering the nozzle with the keys counts once they have been held this long, in seconds.
    static constexpr float kRealSteer = 0.3f;
    // One to-and-fro of the hand, in seconds.
    static constexpr float kLoopSeconds = 1.8f;

    engine::Ref<engine::ui::RectTransform> canvasRoot;

    bool showing() const;
    std::string text() const;
    engine::ui::RectTransform* hand() const { return hand_.get(); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    enum class Phase { None, Foam, Rinse };
    void OnNewBuilding(engine::GameObject* building);
    void OnFoamComplete();
    void OnClearComplete();
    void Show(Phase phase);
    void ShowText();
    // Lets the jets spray while `on`; every jet of the scene (the spray's painting emitters).
    void LetJetsSpray(bool on);
    static bool SteeringKeyHeld();

    Phase phase_ = Phase::None;
    bool taught_ = false;  // this building teaches (the first of a fresh game)
    float loop_ = 0;
    float travelled_ = 0;
    float steered_ = 0;
    glm::vec2 lastPointer_{0};
    engine::Ref<engine::GameObject> root_;
    engine::Ref<engine::ui::RectTransform> hand_;
    engine::Ref<engine::ui::Text> label_;
    engine::Ref<engine::ui::RectTransform> labelRect_;
    std::vector<engine::Subscription> subscriptions_;
    std::vector<engine::Ref<engine::ParticleEmitter>> jets_;
};

FirstHint* BuildFirstHint(engine::ui::RectTransform* canvasRoot);

}  // namespace content
