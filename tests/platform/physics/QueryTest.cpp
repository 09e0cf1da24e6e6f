/*
 * Checks raycasts and overlap queries against expected colliders, distances and filters. Scenes
 * are laid out so that the answers follow from simple box edges, and some are queried before any
 * step has run. Overlap results are compared as ordered lists, so the order of the colliders
 * counts as well as which ones are found.
 */
#include <gtest/gtest.h>

#include "tests/platform/physics/PhysicsScene.h"

using namespace engine;
using namespace physics_test;

namespace {

class QueryTest : public PhysicsFixture {};

TEST_F(QueryTest, RaycastFindsTheNearestColliderItMayHit) {
    // The faces towards the origin lie at z = 2.5 for Near, 5.5 for Far and 0.5 for Zone, which
    // gives the distances in the table.
    auto* near = Box("Near", {0, 0, 3}, {1, 1, 1});
    auto* far = Box("Far", {0, 0, 6}, {1, 1, 1});
    auto* zone = Box("Zone", {0, 0, 1}, {1, 1, 1}, true);
    far->SetLayer(4);
    struct Case {
        const char* name;
        int mask;
        QueryTriggerInteraction triggers;
        GameObject* expected;
        float distance;
    };
    const Case cases[] = {
        {"everything", Physics::AllLayers, QueryTriggerInteraction::Collide, zone, 0.5f},
        {"no triggers", Physics::AllLayers, QueryTriggerInteraction::Ignore, near, 2.5f},
        {"layer 4 only", 1 << 4, QueryTriggerInteraction::Ignore, far, 5.5f},
        {"layer 3 only", 1 << 3, QueryTriggerInteraction::Collide, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        // The direction has length 2 on purpose: the distance must come out in world units, not in
        // multiples of the direction.
        bool any = Physics::Raycast({0, 0, 0}, {0, 0, 2}, 100, &hit, c.mask, c.triggers);
        ASSERT_EQ(any, c.expected != nullptr);
        if (!any) continue;
        EXPECT_EQ(hit.collider->gameObject(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // The ray starts at the origin and runs along +Z, so the hit's z equals its distance.
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    }
    // Near's face is at 2.5, just 0.1 beyond the ray. Triggers are ignored, since Zone would
    // otherwise be hit at 0.5.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 2.4f, nullptr, Physics::AllLayers,
                                  QueryTriggerInteraction::Ignore))
        << "too short";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100)) << "no direction";
}

TEST_F(QueryTest, QueriesNameTheChildColliderOfACompound) {
    auto* car = GameObject::Create("Car");
    car->transform()->SetPosition({0, 0, 0});
    car->transform()->SetEulerAngles({0, 90, 0});  // local +X is world -Z
    Rigidbody* rb = Body(car, 1.0f, false);
    BoxCollider* front = ChildBox(car, "Front", {1, 0, 0}, {1, 1, 1});
    BoxCollider* rear = ChildBox(car, "Rear", {-1, 0, 0}, {1, 1, 1});
    Steps(2);
    RaycastHit hit;
    // After the turn Front is centred at z = -1 and Rear at z = 1, so each downward ray passes
    // through just one of them.
    ASSERT_TRUE(Physics::Raycast({0, 5, -1}, {0, -1, 0}, 10, &hit));
    EXPECT_EQ(hit.collider, front);
    EXPECT_EQ(hit.rigidbody(), rb);
    ASSERT_TRUE(Physics::Raycast({0, 5, 1}, {0, -1, 0}, 10, &hit));
    EXPECT_EQ(hit.collider, rear);

    // The sphere reaches from z = -1.8 to -1.4 and Front's outer face is at -1.5, so they overlap
    // by 0.1.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, -1.6f}, 0.2f), std::vector<Collider*>{front});
    EXPECT_EQ(Physics::OverlapBox({0, 0, 0}, {0.1f, 0.1f, 2}),
              (std::vector<Collider*>{front, rear}));
    // The children leave z = -0.5 to 0.5 free, so a reach of 0.4 to either side touches neither.
    EXPECT_TRUE(Physics::OverlapBox({0, 0, 0}, {0.1f, 0.1f, 0.4f}).empty())
        << "the gap between them";
    EXPECT_TRUE(Physics::OverlapSphere({5, 5, 5}, 1).empty());
}

TEST_F(QueryTest, OverlapsFilterTriggersAndLayersAndSeeMovedBodies) {
    auto* wall = Box("Wall", {0, 0, 0}, {1, 1, 1});
    auto* zone = Box("Zone", {0, 0, 0}, {3, 3, 3}, true);
    Collider* wallC = wall->GetComponent<Collider>();
    Collider* zoneC = zone->GetComponent<Collider>();
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.1f), (std::vector<Collider*>{wallC, zoneC}));
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.1f, Physics::AllLayers,
                                     QueryTriggerInteraction::Ignore),
              std::vector<Collider*>{wallC});
    // No step follows, so the new layer must count for the very next query.
    zone->SetLayer(2);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.1f, 1 << 2), std::vector<Collider*>{zoneC});

    // A falling body is found where the last step left it, not where it started.
    Rigidbody* rb = Body(Box("Crate", {10, 0, 0}, {1, 1, 1}));
    Steps(30);
    float y = rb->transform()->position().y;
    // Thirty steps drop the crate by about 1.82. Anything below -1 puts its top under -0.5, clear
    // of the sphere later placed at the starting point.
    ASSERT_LT(y, -1.0f);
    EXPECT_EQ(Physics::OverlapSphere({10, y, 0}, 0.1f).size(), 1u);
    EXPECT_TRUE(Physics::OverlapSphere({10, 0, 0}, 0.1f).empty());
}

}  // namespace
