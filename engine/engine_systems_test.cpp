/*
 * Checks that a new engine has its systems installed and hooked, and that they run in the right
 * phases. One test counts services and hooks, then runs a frame with a component that notes its
 * tween step and its LateUpdate. The other seeds the shared draw lists by hand and follows who may
 * replace or empty them as a canvas and an emitter come and go.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/tween_system.h"
#include "engine/particles/particle_emitter.h"
#include "engine/render/renderer.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

class EngineSystemsTest : public testing::EngineTest {};

// A tween that notes when it ran, to see the phases' order.
class Noting : public Behaviour, public Tweened {
public:
    explicit Noting(std::vector<std::string>& journal) : journal_(journal) {}
    void StepTween(const TimeState& /*time*/) override { journal_.push_back("tween"); }

protected:
    // Registration follows the live state: OnDisable takes the pointer out again, so the tween
    // system does not keep stepping a behaviour that is off or gone.
    void OnEnable() override { Engine::Get().Service<TweenSystem>().Add(this); }
    void OnDisable() override { Engine::Get().Service<TweenSystem>().Remove(this); }
    void LateUpdate() override { journal_.push_back("late update"); }

private:
    std::vector<std::string>& journal_;
};

TEST_F(EngineSystemsTest, EverySystemIsThereAndHookedBeforeAnythingUsesIt) {
    EXPECT_TRUE(engine.FindService<TweenSystem>());
    EXPECT_TRUE(engine.FindService<ParticleSystem>());
    EXPECT_TRUE(engine.FindService<CollisionWorld>());
    EXPECT_TRUE(engine.FindService<ui::UiSystem>());
    ASSERT_TRUE(engine.FindService<Renderer>());
    EXPECT_FALSE(engine.FindService<Renderer>()->drawsPixels());
    // Exactly one entry per phase: a system hooked twice would do its work twice a frame. The
    // collision set has no count here because it adds no hook of its own.
    EXPECT_EQ(engine.hooks.physicsStep.size(), 1u);
    EXPECT_EQ(engine.hooks.tweens.size(), 1u);
    EXPECT_EQ(engine.hooks.particles.size(), 1u);
    EXPECT_EQ(engine.hooks.ui.size(), 1u);
    EXPECT_EQ(engine.hooks.render.size(), 1u);

    // The UI phase runs from the first frame, canvas or not, and tweens before LateUpdate.
    std::vector<std::string> journal;
    GameObject::Create("Host")->AddComponent<Noting>(journal);
    Frames(1);
    EXPECT_EQ(engine.Service<ui::UiSystem>().phasesRun(), 1);
    // The exact match also shows that each of the two calls came once in the frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"tween", "late update"}));
}

TEST_F(EngineSystemsTest, DrawListsAreLeftAloneUntilTheirSystemsHaveSomethingToDraw) {
    engine.screen.width = 1080;
    engine.screen.height = 1920;
    // Stand for what other code put in the lists. The batch has a single position, so it can be
    // told from the emitter's output later.
    engine.Service<UiDrawList>().items.emplace_back();
    engine.Service<ParticleDrawList>().batches.emplace_back().positions = {{0, 0, 1}};
    Frames(2);
    EXPECT_EQ(engine.Service<UiDrawList>().items.size(), 1u) << "no UI: the list is someone else's";
    EXPECT_EQ(engine.Service<ParticleDrawList>().batches.size(), 1u);

    GameObject* canvas = GameObject::CreateWith<ui::RectTransform>("Canvas");
    canvas->AddComponent<ui::Canvas>();
    GameObject* picture = GameObject::CreateWith<ui::RectTransform>("Picture", canvas->transform());
    static_cast<ui::RectTransform*>(picture->transform())->Pin({0.5f, 0.5f}, {100, 100});
    picture->AddComponent<ui::Image>();
    auto* emitter = GameObject::Create("Spray")->AddComponent<ParticleEmitter>();
    emitter->emissionRate = 600;
    Frames(3);
    // Still one item, but now the picture: had the seeded one been kept, there would be two. Its
    // extent matches the 100 by 100 given to Pin.
    ASSERT_EQ(engine.Service<UiDrawList>().items.size(), 1u);
    EXPECT_EQ(engine.Service<UiDrawList>().items[0].max - engine.Service<UiDrawList>().items[0].min,
              glm::vec2(100, 100));
    ASSERT_EQ(engine.Service<ParticleDrawList>().batches.size(), 1u);
    // More than one position means that this is the emitter's batch and not the seeded one.
    EXPECT_GT(engine.Service<ParticleDrawList>().batches[0].positions.size(), 1u);

    // Once they have drawn, what they drew goes with what made it.
    canvas->SetActive(false);
    emitter->SetEnabled(false);
    // The lists are brought up to date by the phases, so a frame has to run before they are empty.
    Frames(1);
    EXPECT_TRUE(engine.Service<UiDrawList>().items.empty());
    EXPECT_TRUE(engine.Service<ParticleDrawList>().batches.empty());
}

}  // namespace
}  // namespace engine
