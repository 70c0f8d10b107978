#include "engine/core/engine.h"

#include <memory>

#include <gmock/gmock.h>

#include "engine/core/object_template.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/render_scene.h"
#include "engine/render/shader.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

EngineOptions QuietEngineOptions() {
    EngineOptions options;
    options.logToStderr = false;
    return options;
}

// Counts its updates and the routine steps it hosts.
class TickingBehaviour : public Behaviour {
public:
    int updates = 0;
    int routineSteps = 0;

protected:
    void Start() override { StartRoutine(Count()); }
    void Update() override { ++updates; }

private:
    Routine Count() {
        for (;;) {
            ++routineSteps;
            co_await NextFrame();
        }
    }
};

// What one engine made for itself: its fonts, shaders and templates.
struct MadeByEngine {
    std::shared_ptr<Font> bold;
    std::shared_ptr<Shader> lit;
    std::shared_ptr<Shader> named;
    std::shared_ptr<ObjectTemplate> kept;

    static MadeByEngine By(Engine& engine) {
        return {
            engine.Service<FontLibrary>().Bold(), engine.Service<ShaderLibrary>().Lit(),
            engine.Service<ShaderLibrary>().Named("Test",
                                                  [] {
                                                      return Shader{"Test", "", "", nullptr, {}};
                                                  }),
            engine.assets.MadeOnce<ObjectTemplate>("Templates/Test", [] {
                return std::make_shared<ObjectTemplate>(ObjectTemplate{"Test", nullptr});
            })};
    }
};

void ExpectNothingShared(const MadeByEngine& a, const MadeByEngine& b) {
    ASSERT_TRUE(a.bold && b.bold);
    EXPECT_NE(a.bold, b.bold);
    EXPECT_NE(a.bold->atlas(), b.bold->atlas());
    EXPECT_NE(a.lit, b.lit);
    EXPECT_NE(a.named, b.named);
    EXPECT_NE(a.kept, b.kept);
}

// Engines side by side, and one after another, keep their caches to themselves; within one engine
// each is made once.
TEST(EngineTest, EachEngineMakesItsOwnFontsShadersAndTemplates) {
    Engine first(QuietEngineOptions());
    const MadeByEngine fromFirst = MadeByEngine::By(first);
    const MadeByEngine again = MadeByEngine::By(first);
    EXPECT_EQ(again.bold, fromFirst.bold);
    EXPECT_EQ(again.lit, fromFirst.lit);
    EXPECT_EQ(again.named, fromFirst.named);
    EXPECT_EQ(again.kept, fromFirst.kept);
    EXPECT_FALSE(first.assets.Contains("Templates/Test"));  // kept apart from the packaged assets

    MadeByEngine fromSecond;
    {
        Engine second(QuietEngineOptions());
        fromSecond = MadeByEngine::By(second);
        ExpectNothingShared(fromFirst, fromSecond);
        // The facades read the engine made last.
        EXPECT_EQ(Shader::Lit(), fromSecond.lit);
    }
    EXPECT_EQ(Shader::Lit(), fromFirst.lit);

    // One made after another is gone (its objects are still held here, so none is reused).
    Engine third(QuietEngineOptions());
    ExpectNothingShared(fromSecond, MadeByEngine::By(third));
}

// Objects live in the world they were made in and run with its engine's frames, whichever engine
// the facades read; an engine that goes leaves the other running.
TEST(EngineTest, ObjectsRunWithTheirOwnEngineAndOutliveAnotherEngine) {
    Engine home(QuietEngineOptions());
    GameObject* root = home.world.CreateObject("Root", nullptr, std::make_unique<Transform>());
    auto* ticking = root->AddComponent<TickingBehaviour>();
    auto away = std::make_unique<Engine>(QuietEngineOptions());

    // MadeByEngine under a parent of the first engine while the second is the current one.
    GameObject* child = GameObject::Create("Child", root->transform());
    auto* camera = child->AddComponent<Camera>();
    EXPECT_EQ(&child->world(), &home.world);
    EXPECT_EQ(&camera->engine(), &home);
    EXPECT_THAT(home.Service<RenderScene>().cameras.items(), ElementsAre(camera));
    EXPECT_THAT(away->Service<RenderScene>().cameras.items(), IsEmpty());

    away->Step(1.0 / 60);
    EXPECT_EQ(ticking->updates, 0);
    home.Step(1.0 / 60);
    home.Step(1.0 / 60);
    EXPECT_EQ(ticking->updates, 2);

    away.reset();
    home.Step(1.0 / 60);
    EXPECT_EQ(ticking->updates, 3);
    EXPECT_EQ(ticking->routineSteps, 3);
    Destroy(child);
    home.Step(1.0 / 60);
    EXPECT_THAT(home.Service<RenderScene>().cameras.items(), IsEmpty());
    EXPECT_EQ(root->transform()->childCount(), 0);
}

}  // namespace
}  // namespace engine
