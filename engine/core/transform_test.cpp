/*
 * Checks the space conventions first, as plain maths without an engine, then the transform
 * hierarchy inside the engine fixture. Rotations are judged by where they send vectors and not by
 * their components, because q and -q are the same rotation.
 */
#include "engine/core/transform.h"

#include <glm/gtc/epsilon.hpp>

#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

// An absolute limit for each component, since float trigonometry and matrix inverses seldom give
// exact results.
constexpr float kTolerance = 1e-4f;

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, kTolerance)))
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}

TEST(SpaceTest, EulerAnglesTurnTheAxesTheLeftHandedWay) {
    // Left-handed, y up: a positive turn about y swings forward towards the right.
    ExpectNear(EulerToQuaternion({0, 90, 0}) * kVectorForward, kVectorRight);
    // About x: forward tips down.
    ExpectNear(EulerToQuaternion({90, 0, 0}) * kVectorForward, -kVectorUp);
    // About z: right turns up.
    ExpectNear(EulerToQuaternion({0, 0, 90}) * kVectorRight, kVectorUp);
}

TEST(SpaceTest, EulerOrderIsZThenXThenY) {
    // Three different angles and an uneven vector, so that another order of turns would give a
    // visibly different result.
    const glm::vec3 angles{30, 40, 50};
    const glm::quat expected =
        AngleAxis(40, kVectorUp) * AngleAxis(30, kVectorRight) * AngleAxis(50, kVectorForward);
    ExpectNear(EulerToQuaternion(angles) * glm::vec3(1, 2, 3), expected * glm::vec3(1, 2, 3));
}

TEST(SpaceTest, EulerAnglesSurviveARoundTrip) {
    const glm::vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 200, 5}, {80, 270, 181}};
    for (glm::vec3 angles : cases) {
        const glm::quat q = EulerToQuaternion(angles);
        // The angles are turned back into a rotation before comparing, because several sets of
        // angles can describe the same rotation.
        const glm::quat back = EulerToQuaternion(QuaternionToEuler(q));
        ExpectNear(back * glm::vec3(1, 2, 3), q * glm::vec3(1, 2, 3));
    }
    // -10 and 350 are the same turn; the result is wrapped into [0, 360).
    ExpectNear(QuaternionToEuler(EulerToQuaternion({-10, 0, 0})), {350, 0, 0});
}

TEST(SpaceTest, LookRotationPointsForwardAndKeepsUpClose) {
    const glm::vec3 forward = glm::normalize(glm::vec3(1, 0.5f, 2));
    const glm::quat q = LookRotation(forward, kVectorUp);
    ExpectNear(q * kVectorForward, forward);
    // The new up is at right angles to forward and leans neither left nor right of world up.
    const glm::vec3 up = q * kVectorUp;
    EXPECT_NEAR(glm::dot(up, forward), 0, kTolerance);
    EXPECT_NEAR(glm::dot(up, glm::cross(kVectorUp, forward)), 0, kTolerance);
    // Forward has length 2.29 and so climbs 0.5 / 2.29 = 0.22, which puts up.y near 0.98. The two
    // checks above would also pass for an up that points down; this one would not.
    EXPECT_GT(up.y, 0.8f);
    // With forward parallel to up the cross product is zero, so LookRotation takes another up; its
    // z axis must still follow forward.
    ExpectNear(LookRotation(kVectorUp, kVectorUp) * kVectorForward, kVectorUp);
    ExpectNear(LookRotation(glm::vec3(0)) * kVectorForward, kVectorForward);
}

TEST(SpaceTest, AngleIsUnsignedDegrees) {
    EXPECT_NEAR(Angle(kVectorRight, kVectorUp), 90, kTolerance);
    EXPECT_NEAR(Angle(kVectorUp, kVectorRight), 90, kTolerance);
    EXPECT_NEAR(Angle(kVectorRight, -kVectorRight), 180, kTolerance);
    // The lengths are 2 and 1.41, so this also checks the division by them: 2 / 2.83 = 0.71, the
    // cosine of 45 degrees.
    EXPECT_NEAR(Angle(glm::vec3(2, 0, 0), glm::vec3(1, 1, 0)), 45, kTolerance);
    EXPECT_EQ(Angle(glm::vec3(0), kVectorUp), 0);
}

class TransformTest : public testing::EngineTest {};

TEST_F(TransformTest, WorldPlacementFollowsTheParentChain) {
    Transform* parent = GameObject::Create("Parent")->transform();
    parent->SetPosition({10, 0, 0});
    parent->SetEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 2, 2});
    Transform* child = GameObject::Create("Child", parent)->transform();
    child->SetLocalPosition({0, 0, 1});

    // Scale 2 makes (0, 0, 1) into (0, 0, 2), the turn about y swings that to (2, 0, 0), and the
    // parent's position adds 10 to x.
    ExpectNear(child->position(), {12, 0, 0});
    ExpectNear(child->forward(), kVectorRight);
    ExpectNear(child->lossyScale(), {2, 2, 2});
    ExpectNear(parent->InverseTransformPoint(child->position()), {0, 0, 1});

    child->SetPosition({10, 4, 0});
    // The world offset (0, 4, 0) lies along the turn axis, so only the scale changes it: 4 / 2 =
    // 2.
    ExpectNear(child->localPosition(), {0, 2, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldPlacementOrLocalPlacementAsAsked) {
    Transform* parent = GameObject::Create("Parent")->transform();
    parent->SetPosition({0, 5, 0});
    parent->SetEulerAngles({0, 0, 90});
    Transform* kept = GameObject::Create("Kept")->transform();
    kept->SetPosition({1, 2, 3});
    Transform* local = GameObject::Create("Local")->transform();
    local->SetPosition({1, 2, 3});

    kept->SetParent(parent, true);
    ExpectNear(kept->position(), {1, 2, 3});
    // The parent is turned 90 degrees about z, so an unchanged up shows that the local rotation
    // made up for it.
    ExpectNear(kept->up(), kVectorUp);

    local->SetParent(parent, false);
    ExpectNear(local->localPosition(), {1, 2, 3});
    // The turn about z sends (1, 2, 3) to (-2, 1, 3), and the parent's height of 5 makes that (-2,
    // 6, 3).
    ExpectNear(local->position(), parent->TransformPoint({1, 2, 3}));

    kept->SetParent(nullptr);
    ExpectNear(kept->position(), {1, 2, 3});
    // Only Local is left: moving Kept to the top must also take it out of the old parent's list of
    // children.
    EXPECT_EQ(parent->childCount(), 1);
}

TEST_F(TransformTest, InstantiateUnderAParentKeepsTheTemplatesLocalPlacementUnlessAsked) {
    Transform* parent = GameObject::Create("Root")->transform();
    parent->SetPosition({0, 10, 0});
    const ObjectTemplate box{"Box", [](GameObject& root) {
                                 root.transform()->SetLocalPosition({1, 0, 0});
                             }};
    ExpectNear(Instantiate(box, parent)->transform()->position(), {1, 10, 0});
    // The same (1, 0, 0) now counts as the world placement, so the parent's height of 10 is not
    // added.
    ExpectNear(Instantiate(box, parent, true)->transform()->position(), {1, 0, 0});
}

TEST_F(TransformTest, RefusesToMakeAnObjectItsOwnAncestor) {
    Transform* top = GameObject::Create("Top")->transform();
    Transform* below = GameObject::Create("Below", top)->transform();
    top->SetParent(below);
    // A refused move must leave both links as they were, with Top still at the top and Below still
    // under it.
    EXPECT_EQ(top->parent(), nullptr);
    EXPECT_EQ(below->parent(), top);
    EXPECT_EQ(logged.back().type, LogType::Error);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveObjectDisablesBehaviours) {
    struct Counter : Behaviour {
        int disables = 0;
        void OnDisable() override { ++disables; }
    };
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    GameObject* object = GameObject::Create("Object");
    auto* counter = object->AddComponent<Counter>();
    // Object's own active flag is not touched here, so the single OnDisable has to come from the
    // hierarchy refresh at the end of SetParent.
    object->transform()->SetParent(hidden->transform());
    EXPECT_EQ(counter->disables, 1);
    EXPECT_FALSE(counter->isActiveAndEnabled());
}

}  // namespace
}  // namespace engine
