#include "engine/render/mesh_renderer.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

namespace engine {
namespace {

TEST(MeshRendererTest, OwnMaterialChangesOneObjectOnly) {
    EngineOptions o;
    o.logToStderr = false;
    Engine e(o);
    auto shared = std::make_shared<Material>();
    shared->SetFloat("_FoamFiller", 0.25f);
    auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    a->material().SetFloat("_FoamFiller", 0.75f);

    EXPECT_EQ(a->drawMaterial()->GetFloat("_FoamFiller"), 0.75f);
    EXPECT_EQ(b->drawMaterial()->GetFloat("_FoamFiller"), 0.25f);
    EXPECT_EQ(shared->GetFloat("_FoamFiller"), 0.25f);
    // The copy is made once and kept.
    a->material().SetFloat("_CleartxtrFiller", 1);
    EXPECT_EQ(a->drawMaterial()->GetFloat("_FoamFiller"), 0.75f);
    // A new shared material drops the copy.
    a->SetSharedMaterial(shared);
    EXPECT_EQ(a->drawMaterial(), shared.get());
}

TEST(MeshTest, AppendKeepsIndicesPointingAtTheirOwnVertices) {
    Mesh a;
    a.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    a.indices = {0, 1, 2};
    Mesh b = a;
    b.colors.assign(3, glm::vec4(1, 0, 0, 1));
    a.Append(b, {5, 0, 0});
    ASSERT_EQ(a.vertexCount(), 6);
    EXPECT_EQ(a.indices, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(a.positions[4], glm::vec3(6, 0, 0));
    // The first part had no colours: it reads white, the appended part keeps its red.
    ASSERT_EQ(a.colors.size(), 6u);
    EXPECT_EQ(a.colors[0], glm::vec4(1));
    EXPECT_EQ(a.colors[3], glm::vec4(1, 0, 0, 1));
}

}  // namespace
}  // namespace engine
