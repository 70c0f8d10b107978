#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/random.h"
#include "engine/engine.h"
#include "engine/particles/particle_emitter.h"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace content {

class CameraFraming;

// The rewards of a finished phase. When the foam has covered the building: a burst of popping
// bubbles over its front, the pop and the success chime. When it is clean: a band of shine
// sweeping across it, sparkles twinkling on it, a short praise that pops up above it and a small
// push of the camera towards it, with the chime. All of it is over within kDuration, before the
// sale's offers appear (0.8 s after the clean state), and none of it takes pointer input.
class FinishEffects : public engine::Behaviour {
public:
    static constexpr float kDuration = 0.75f;
    // The praises, taken in turn, one per clean building.
    static const std::vector<std::string>& Praises();

    // Where the praise is shown (set before the first frame) and the camera to nudge.
    engine::Ref<engine::ui::RectTransform> canvasRoot;
    engine::Ref<CameraFraming> framing;

    // For tests and the driver: the praise label, shown while it is up.
    engine::ui::Text* praise() const { return praise_.get(); }
    bool celebrating() const { return clear_ >= 0; }
    int sparkleCount() const;
    int bubbleCount() const { return static_cast<int>(bubbles_.size()); }

    void OnFoamComplete();
    void OnClearComplete();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    struct Bit {
        glm::vec3 position{0};
        glm::vec3 velocity{0};
        float delay = 0;
        float age = 0;
        float life = 1;
        float size = 0.1f;
    };
    void OnNewBuilding(engine::GameObject* building);
    bool MeasureBuilding();
    glm::vec3 OnFront(float inset);
    void ShowPraise(float t);
    // The praise's anchored height (reference units below the canvas's top, negative) just
    // above the building's top as the camera sees it now.
    float PraisePlace() const;

    engine::RandomSource random_{2412};
    engine::Ref<engine::GameObject> building_;
    glm::vec3 low_{0}, high_{0};  // the building's world bounds when last measured
    std::vector<Bit> bubbles_, sparkles_;
    float clear_ = -1;  // seconds since the clean state; negative when nothing shows
    int praiseIndex_ = 0;
    float praiseY_ = 0;
    engine::Ref<engine::ParticleEmitter> bubbleLook_, sparkleLook_, shineLook_;
    engine::Ref<engine::ui::Text> praise_;
    std::vector<engine::Subscription> subscriptions_;
};

// Builds the finish's effects and sounds in the game scene; the praise goes under `canvasRoot`.
FinishEffects* BuildFinish(engine::ui::RectTransform* canvasRoot);

}  // namespace content
