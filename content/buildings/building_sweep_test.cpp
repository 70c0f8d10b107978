// A steady sweep of the foam jet over each building, posed as the nozzle rig poses it, must
// paint every counted texel: the coverage holds only what the jets can reach.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "content/buildings/building_geometry.h"
#include "content/buildings/building_templates.h"
#include "content/content.h"
#include "content/nozzle.h"
#include "engine/particles/particle_emitter.h"
#include "game/gameplay/building_control.h"
#include "game/gameplay/building_model.h"
#include "packages/paint/paintable_surface.h"
#include "tests/support/engine_fixture.h"

namespace content {
namespace {

using engine::GameObject;
using glm::vec3;

constexpr float kRigY = 0.35f;
constexpr float kRigZ = -3.6f;
constexpr float kSpeed = 2;        // nozzle units per second
constexpr float kRowStep = 0.55f;  // between sweep rows, about the spray's width

struct SweepFigures {
    float thresholdTime = -1;  // game seconds until the share passed ptintPercent
    float fullTime = -1;       // until every counted texel but two was painted
    float share = 0;
};

class BuildingSweepTest : public engine::testing::EngineTest,
                          public ::testing::WithParamInterface<int> {
protected:
    BuildingSweepTest() { RegisterContent(engine); }

    // The nozzle with the rig's foam jet.
    GameObject* MakeNozzle() {
        GameObject* nozzle = GameObject::Create("Nozzle");
        GameObject* jet = GameObject::Create("FoamJet", nozzle->transform());
        jet->transform()->SetLocalPosition(kSpoutTip);
        AddSpray(jet, paint::Channel::Red);
        return nozzle;
    }

    // Level while within the marks, aimed at the top mark's height on the centre line above.
    static void Pose(GameObject* nozzle, glm::vec2 at, float up) {
        engine::Transform* t = nozzle->transform();
        t->SetPosition({at.x, at.y, kRigZ});
        if (at.y <= up) {
            t->SetRotation(glm::quat(1, 0, 0, 0));
        } else {
            t->LookAt({0, up, 0});
        }
    }

    // Rows from the lowest nozzle height up to the top mark and two above it, then back down
    // between the rows of the way up.
    static std::vector<glm::vec2> SweepPath(float down, float up) {
        std::vector<float> heights;
        for (float y = down + 1; y < up; y += kRowStep) {
            heights.push_back(y);
        }
        heights.push_back(up);
        heights.push_back(up + 0.8f);
        heights.push_back(up + 2.0f);
        const size_t upRows = heights.size() - 2;
        for (size_t i = upRows - 1; i > 0; --i) {
            heights.push_back((heights[i] + heights[i - 1]) * 0.5f);
        }
        std::vector<glm::vec2> path;
        float side = -2;
        for (float y : heights) {
            path.push_back({side, y});
            side = -side;
            path.push_back({side, y});
        }
        return path;
    }

    // Where the counted texels left unpainted lie on the building, a few of them.
    static void ReportUnpainted(const std::string& templatePath,
                                const paint::PaintableSurface* surface) {
        const auto text = engine::Assets::Find<engine::TextAsset>("buildings/" + templatePath);
        std::string error;
        const BuildingGeometry geometry =
            BuildBuildingGeometry(*BuildingDescriptor::Parse(text->text, error));
        const auto& tris = geometry.triangles;
        const auto& rgba = surface->mask()->image().rgba;
        int shown = 0;
        std::vector<glm::vec3> seen;
        for (const auto& t : tris) {
            for (float a = 0.05f; a < 1; a += 0.1f) {
                for (float b = 0.05f; a + b < 1; b += 0.1f) {
                    const glm::vec2 uv = t.uvA * (1 - a - b) + t.uvB * a + t.uvC * b;
                    const int x = static_cast<int>(uv.x * 512);
                    const int y = static_cast<int>((1 - uv.y) * 512);
                    const size_t texel = static_cast<size_t>(y * 512 + x);
                    if (rgba[texel * 4] >= 128 || !geometry.coverage.reachable[texel]) {
                        continue;
                    }
                    const glm::vec3 p = t.a * (1 - a - b) + t.b * a + t.c * b;
                    bool near = false;
                    for (const auto& q : seen) {
                        near = near || glm::length(p - q) < 0.3f;
                    }
                    if (!near && shown < 12) {
                        seen.push_back(p);
                        ++shown;
                        std::printf("  unpainted at (%.2f, %.2f, %.2f)\n", p.x, p.y, p.z);
                    }
                }
            }
        }
    }

    SweepFigures Sweep(const std::string& templatePath, float limit) {
        GameObject* buildingsRoot = GameObject::Create("BuildingsRoot");
        buildingsRoot->transform()->SetPosition({0, kRigY, 0});
        const auto objectTemplate = engine::Assets::Find<engine::ObjectTemplate>(templatePath);
        EXPECT_NE(objectTemplate, nullptr);
        if (!objectTemplate) {
            return {};
        }
        GameObject* building = engine::Instantiate(*objectTemplate, buildingsRoot->transform());
        // Only the paint is watched here: the cleaning state machine, which the model adds when
        // it starts, wants the game's event hub, which this engine has not got.
        building->GetComponent<game::BuildingModel>()->SetEnabled(false);
        auto* control = building->GetComponent<game::BuildingControl>();
        auto* surface = building->GetComponent<paint::PaintableSurface>();
        const float up = control->targetUp->position().y;
        const float down = control->targetDown->position().y;
        GameObject* nozzle = MakeNozzle();

        const std::vector<glm::vec2> path = SweepPath(down, up);
        size_t next = 1;
        glm::vec2 at = path[0];
        SweepFigures figures;
        const float dt = 1.0f / 60;
        const int goal = surface->ReachableTexels() - 2;
        for (float time = 0; time < limit; time += dt) {
            float step = kSpeed * dt;
            while (step > 0) {
                const glm::vec2 to = path[next];
                const float left = glm::length(to - at);
                if (left > step) {
                    at += (to - at) * (step / left);
                    break;
                }
                at = to;
                step -= left;
                next = (next + 1) % path.size();
            }
            Pose(nozzle, at, up);
            Frames(1, dt);
            if (figures.thresholdTime < 0 &&
                surface->Share(paint::Channel::Red) * 100 > control->ptintPercent) {
                figures.thresholdTime = time;
            }
            if (surface->PaintedTexels(paint::Channel::Red) >= goal) {
                figures.fullTime = time;
                break;
            }
        }
        figures.share = surface->Share(paint::Channel::Red);
        if (figures.fullTime < 0) {
            ReportUnpainted(templatePath, surface);
        }
        engine.world.Destroy(building);
        engine.world.Destroy(nozzle);
        engine.world.Destroy(buildingsRoot);
        Frames(1);
        return figures;
    }
};

TEST_P(BuildingSweepTest, SteadySweepFoamsEveryBuildingOfTheDistrictCompletely) {
    const int district = GetParam();
    float slowest = 0;
    for (int building = 1; building <= 6; ++building) {
        const std::string path = BuildingTemplatePath(district, building);
        SCOPED_TRACE(path);
        const SweepFigures f = Sweep(path, 240);
        std::printf("%s: past its threshold after %.1f s, fully foamed after %.1f s (%.4f)\n",
                    path.c_str(), f.thresholdTime, f.fullTime, f.share);
        EXPECT_GT(f.thresholdTime, 0);
        EXPECT_GT(f.fullTime, 0) << "share reached " << f.share;
        slowest = std::max(slowest, f.fullTime);
    }
    RecordProperty("slowestFullSeconds", std::to_string(slowest));
}

INSTANTIATE_TEST_SUITE_P(Districts, BuildingSweepTest, ::testing::Range(1, 13));

}  // namespace
}  // namespace content
