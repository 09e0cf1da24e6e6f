/*
 * Checks the world-space geometry of box, sphere and capsule colliders: their bounds, their
 * closest points, and where rays find static ones after a transform changes. Expected values come
 * either from pushing local points through the object's own transform or from figures worked out
 * by hand. Bounds and closest points are read straight after the setters with no step in between,
 * so they have to reflect the current transform. The static collider tests step first, so that the
 * collider is already in the physics world when its object or a parent moves.
 */
#include <gtest/gtest.h>

#include "tests/platform/physics/PhysicsScene.h"

using namespace engine;
using namespace physics_test;

namespace {

class ColliderGeometryTest : public PhysicsFixture {};

// The tolerance applies to each axis separately, not to the distance between the points, and a
// miss is reported without ending the test.
void ExpectNear(const Vector3& a, const Vector3& b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST_F(ColliderGeometryTest, BoundsOfATurnedBoxAreTheTightestWorldBoxAroundItsCorners) {
    struct Case {
        Vector3 euler;
        Vector3 scale;
    };
    const Case cases[] = {
        {{0, 45, 0}, {1, 1, 1}},
        {{30, 45, 10}, {1, 1, 1}},
        {{0, 0, 90}, {2, 1, 0.5f}},
        {{0, 0, 0}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        Engine::Reset();
        auto* go = Box("Box", {1, 2, 3}, {2, 1, 4});
        go->transform()->SetEulerAngles(c.euler);
        go->transform()->SetLocalScale(c.scale);
        auto* box = go->GetComponent<BoxCollider>();
        box->SetCenter({0.5f, 0, 0});
        Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (int i = 0; i < 8; ++i) {
            // The three low bits of i pick the side on x, y and z: i = 5 gives {1.5, -0.5, 2}. The
            // limits are the centre 0.5, 0, 0 plus or minus half of the size 2, 1, 4, before
            // scale.
            Vector3 corner{i & 1 ? 1.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 2.0f : -2.0f};
            Vector3 w = go->transform()->TransformPoint(corner);
            lo = Vector3::Min(lo, w);
            hi = Vector3::Max(hi, w);
        }
        Bounds b = box->bounds();
        ExpectNear(b.min(), lo, 1e-4f, "min");
        ExpectNear(b.max(), hi, 1e-4f, "max");
    }
    // 45 degrees about Y: a 2 x 4 footprint becomes 3·√2 wide on both axes.
    Engine::Reset();
    auto* go = Box("Box", {0, 0, 0}, {2, 1, 4});
    go->transform()->SetEulerAngles({0, 45, 0});
    Bounds b = go->GetComponent<Collider>()->bounds();
    EXPECT_NEAR(b.size().x, 3.0f * std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(b.size().z, 3.0f * std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(b.size().y, 1.0f, 1e-5f);
}

TEST_F(ColliderGeometryTest, ClosestPointOnATurnedBox) {
    auto* go = Box("Box", {1, 2, 3}, {2, 2, 2});
    go->transform()->SetEulerAngles({0, 30, 0});
    auto* box = go->GetComponent<BoxCollider>();
    Transform* t = go->transform();
    // Query and answer are written in the box's local space, where its faces lie at 1 and -1. With
    // unit scale the transform only turns and shifts, which keeps distances, so the nearest local
    // point is also the nearest world point.
    struct Case {
        const char* name;
        Vector3 localQuery;
        Vector3 localExpected;
    };
    const Case cases[] = {
        {"facing a face", {3, 0.2f, -0.3f}, {1, 0.2f, -0.3f}},
        {"beyond an edge", {2, 5, 0}, {1, 1, 0}},
        {"beyond a corner", {-4, -4, 4}, {-1, -1, 1}},
        {"on the surface", {1, 0.5f, 0.5f}, {1, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(box->ClosestPoint(t->TransformPoint(c.localQuery)),
                   t->TransformPoint(c.localExpected), 1e-4f, "closest");
    }
    Vector3 inside = t->TransformPoint({0.9f, -0.2f, 0.3f});
    EXPECT_EQ(box->ClosestPoint(inside), inside) << "a point inside is its own answer";
}

TEST_F(ColliderGeometryTest, SpheresAndCapsules) {
    auto* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({0, 1, 0});
    ball->transform()->SetLocalScale({1, 3, 2});
    auto* sphere = ball->AddComponent<SphereCollider>();
    sphere->SetRadius(0.5f);
    EXPECT_EQ(sphere->worldRadius(), 1.5f) << "the largest scale axis";
    EXPECT_EQ(sphere->bounds().size(), Vector3(3, 3, 3));
    ExpectNear(sphere->ClosestPoint({10, 1, 0}), {1.5f, 1, 0}, 1e-5f, "sphere");
    EXPECT_EQ(sphere->ClosestPoint({0.1f, 1.2f, 0}), Vector3(0.1f, 1.2f, 0));

    auto* pill = GameObject::Create("Pill");
    pill->transform()->SetEulerAngles({0, 0, 90});  // its Y axis along world -X
    auto* capsule = pill->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(3.0f);
    // The height includes both caps: 3 long and 1 wide leaves a straight part of 2, from x = -1 to
    // 1. A query at x = 0.3 is therefore answered from the side, and one at x = 5 from the cap
    // centred at 1, giving 1 + 0.5.
    Bounds b = capsule->bounds();
    ExpectNear(b.size(), {3, 1, 1}, 1e-5f, "capsule bounds");
    ExpectNear(capsule->ClosestPoint({0.3f, 4, 0}), {0.3f, 0.5f, 0}, 1e-5f, "beside the cylinder");
    ExpectNear(capsule->ClosestPoint({5, 0, 0}), {1.5f, 0, 0}, 1e-5f, "beyond a cap");
    // An axis index outside the known ones is logged as an error and leaves the direction at 1,
    // the Y axis.
    capsule->SetDirection(7);
    EXPECT_EQ(capsule->direction(), 1);
    EXPECT_EQ(Log::Count(LogLevel::Error, "direction 7 is not an axis"), 1);

    // A capsule shorter than its width is a ball.
    capsule->SetHeight(0.2f);
    ExpectNear(capsule->bounds().size(), {1, 1, 1}, 1e-5f, "short capsule");
}

TEST_F(ColliderGeometryTest, BoundsHelpers) {
    Bounds a({0, 0, 0}, {2, 2, 2});
    EXPECT_EQ(a.min(), Vector3(-1, -1, -1));
    EXPECT_TRUE(a.Contains({1, 1, 1})) << "faces count";
    EXPECT_FALSE(a.Contains({1.01f, 0, 0}));
    EXPECT_TRUE(a.Intersects(Bounds({2, 0, 0}, {2, 2, 2}))) << "touching";
    EXPECT_FALSE(a.Intersects(Bounds({2.1f, 0, 0}, {2, 2, 2})));
    a.Encapsulate({3, 0, 0});
    EXPECT_EQ(a.max(), Vector3(3, 1, 1));
}

TEST_F(ColliderGeometryTest, AStaticColliderFollowsItsTransformAndScale) {
    auto* wall = Box("Wall", {0, 0, 0}, {1, 1, 1});
    Steps(1);
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10));
    wall->transform()->SetPosition({10, 0, 0});
    // No step runs between the move and this ray, so the query itself must see the new position.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10));
    RaycastHit hit;
    wall->transform()->SetLocalScale({1, 4, 1});
    ASSERT_TRUE(Physics::Raycast({10, 5, 0}, {0, -1, 0}, 10, &hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f) << "the shape grew with the scale";
}

TEST_F(ColliderGeometryTest, AStaticColliderFollowsTheObjectsAboveIt) {
    GameObject* site = GameObject::Create("Site");
    GameObject* other = GameObject::Create("Other");
    GameObject* wall = Box("Wall", {0, 0, 0}, {1, 1, 1});
    wall->transform()->SetParent(site->transform());
    Steps(1);
    auto hitsAt = [](float x) { return Physics::Raycast({x, 5, 0}, {0, -1, 0}, 10); };
    site->transform()->SetPosition({10, 0, 0});
    Steps(1);
    EXPECT_FALSE(hitsAt(0));
    EXPECT_TRUE(hitsAt(10)) << "moved with its parent";

    wall->transform()->SetParent(other->transform());  // the world place stays
    Steps(1);
    site->transform()->SetPosition({0, 0, 0});
    // The wall stood at x = 10 when it changed parents, so moving the new parent by {10, 0, 20}
    // carries it to {20, 0, 20}. Had it still followed the old one, it would be back at x = 0.
    other->transform()->SetPosition({10, 0, 20});
    Steps(1);
    EXPECT_FALSE(hitsAt(10));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({20, 5, 20}, {0, -1, 0}, 10, &hit)) << "follows its new parent";
    EXPECT_EQ(hit.collider->gameObject(), wall);
}

}  // namespace
