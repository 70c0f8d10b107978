#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/particles/particle_emitter.h"

namespace game {
class BuildingControl;
class BuildingModel;
}  // namespace game

namespace paint {
class PaintableSurface;
}

namespace content {

// The small win of each part of a building coming clean. When a part's own painted share passes
// the building's threshold in the foam phase, and again in the wash, a short "ding" rises (a step
// higher for each part of the phase), a few stars twinkle on the part and the phone ticks. The
// ding is noted as {"sound": "part-clean", "part": NAME}; it follows the audio setting and the
// tick the vibration setting. A phase that ends (the whole building past the threshold) before
// some parts did rings those in a quick run, most painted first, as the foam or the wash settles
// over them. Feedback only: the cleaning itself goes by the whole mask.
//
// Lives on the building's root beside its model, control and paintable surface, whose regions
// are the parts; reads the parts' counters each frame, which costs a few lookups.
class PartCleanFeedback : public engine::Behaviour {
public:
    struct Part {
        std::string name;
        int region = 0;       // of the paintable surface's coverage
        glm::vec3 centre{0};  // in the building's own space
    };
    // The parts that count, set by the template before the first frame.
    std::vector<Part> parts;

    // Seconds between two dings of a run at a phase's end.
    static constexpr float kRunGap = 0.07f;

    // A part's painted share of the foam (channel 0) or the water (1), 0..1.
    float Share(const Part& part, int channel) const;

protected:
    void Awake() override;
    void Update() override;

private:
    struct Twinkle {
        glm::vec3 position{0};
        float delay = 0;
        float age = 0;
        float size = 0.1f;
    };
    void FinishPhase();
    void RingPassed();
    void Ring(size_t part, int step);
    void ShowTwinkles();

    engine::Ref<game::BuildingModel> model_;
    engine::Ref<game::BuildingControl> control_;
    engine::Ref<paint::PaintableSurface> surface_;
    engine::Ref<engine::AudioSource> source_;
    engine::Ref<engine::ParticleEmitter> stars_;
    engine::RandomSource random_{907};
    int phase_ = 0;        // 0 foam, 1 wash, 2 done
    int rungInPhase_ = 0;  // and so the pitch of the next ding
    std::vector<bool> rung_;
    struct Queued {
        size_t part;
        int step;
    };
    std::deque<Queued> run_;  // parts still to ring as a phase settles
    float nextInRun_ = 0;
    std::vector<Twinkle> twinkles_;
};

}  // namespace content
