/*
 * Runs small scenes through the solver and checks which collision messages reach which objects, in
 * what order, and with which contact points, normals and velocities. The tests attach a recorder
 * or a small behaviour to the objects, step the world, then read what was collected. A contact is
 * reported to both sides, each with the normal and relative velocity seen from its own end. Later
 * tests cover touches found after a static collider is moved, reports from child colliders, and
 * handlers that destroy objects while touches are being handed out.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/platform/physics/PhysicsScene.h"

using namespace engine;
using namespace physics_test;

namespace {

class CollisionTest : public PhysicsFixture {
protected:
    // The top face lies at y = 0, so a unit box at rest has its centre at 0.5. Tests that use it
    // rely on that height.
    GameObject* Floor() { return Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, false, "Ground"); }
};

TEST_F(CollisionTest, ABoxDroppedOnTheFloorComesToRest) {
    Floor();
    Rigidbody* rb = Body(Box("Crate", {0, 0.55f, 0}, {1, 1, 1}));
    Steps(50);  // one second
    EXPECT_LT(rb->velocity().magnitude(), 0.01f);
    EXPECT_NEAR(rb->transform()->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(rb->transform()->position().x, 0.0f, 1e-3f);
}

TEST_F(CollisionTest, EnterFiresOncePerContactStartWithPointsOnTheTouchingFaces) {
    auto* floor = Floor();
    auto* floorLog = floor->AddComponent<PhysicsRecorder>();
    auto* crate = Box("Crate", {0, 1.5f, 0}, {1, 1, 1}, false, "Prop");
    Rigidbody* rb = Body(crate);
    auto* crateLog = crate->AddComponent<PhysicsRecorder>();
    Steps(100);
    ASSERT_EQ(crateLog->Count("Collision"), 1) << "resting on the floor is one touch";
    ASSERT_EQ(floorLog->Count("Collision"), 1);

    const Collision& seenByCrate = crateLog->collisions.front();
    EXPECT_EQ(seenByCrate.gameObject()->name(), "Floor");
    EXPECT_EQ(seenByCrate.collider()->tag(), "Ground");
    EXPECT_EQ(seenByCrate.rigidbody(), nullptr);
    ASSERT_GT(seenByCrate.contactCount(), 0);
    for (const ContactPoint& p : seenByCrate.contacts()) {
        // Landing at 4.4 m/s sinks in by up to a step's travel before the solver pushes back.
        EXPECT_NEAR(p.point.y, p.separation * 0.5f, 0.01f) << "between the touching faces";
        EXPECT_LE(p.separation, 0.0f);
        EXPECT_LE(std::fabs(p.point.x), 0.5f + 1e-3f);
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f) << "from the floor towards the crate";
        EXPECT_EQ(p.thisCollider, crate->GetComponent<Collider>());
        EXPECT_EQ(p.otherCollider, floor->GetComponent<Collider>());
    }
    // Falling 1 m gives about 4.4 m/s; the floor's velocity minus the crate's points up.
    EXPECT_NEAR(seenByCrate.relativeVelocity().y, 4.4f, 0.3f);

    const Collision& seenByFloor = floorLog->collisions.front();
    EXPECT_EQ(seenByFloor.gameObject()->name(), "Crate");
    EXPECT_EQ(seenByFloor.collider()->tag(), "Prop");
    EXPECT_EQ(seenByFloor.rigidbody(), rb);
    EXPECT_NEAR(seenByFloor.GetContact(0).normal.y, -1.0f, 1e-3f);
    EXPECT_EQ(seenByFloor.GetContact(0).point, seenByCrate.GetContact(0).point);
    EXPECT_NEAR(seenByFloor.relativeVelocity().y, -4.4f, 0.3f);

    // Lifted and dropped again: a new touch.
    crate->transform()->SetPosition({0, 1.5f, 0});
    Steps(100);
    EXPECT_EQ(crateLog->Count("Collision"), 2);
}

TEST_F(CollisionTest, AMovingBoxPushesAnother) {
    Floor();
    Rigidbody* pusher = Body(Box("Pusher", {-2, 0.5f, 0}, {1, 1, 1}), 5.0f);
    Rigidbody* pushed = Body(Box("Pushed", {0, 0.5f, 0}, {1, 1, 1}), 1.0f);
    auto* pushedLog = pushed->gameObject()->AddComponent<PhysicsRecorder>();
    // Lets the pushed box settle on the floor first, so its first report is the floor and its
    // second the pusher.
    Steps(5);
    pusher->SetVelocity({4, 0, 0});
    Steps(40);
    EXPECT_GT(pushed->transform()->position().x, 0.5f);
    EXPECT_EQ(pushedLog->Count("Collision"), 2) << "the floor, then the pusher";
    EXPECT_EQ(pushedLog->collisions.back().gameObject()->name(), "Pusher");
    EXPECT_NEAR(pushedLog->collisions.back().GetContact(0).normal.x, 1.0f, 0.05f);
}

// Static colliders sleep in the world; moving one must still move its bounds.
TEST_F(CollisionTest, AStaticWallMovedAcrossABodysPathStopsItAtItsNewPlace) {
    auto* wall = Box("Wall", {0, 0, 10}, {1, 4, 4});
    Rigidbody* ball = Body(Box("Ball", {-4, 0, 0}, {1, 1, 1}), 1.0f, false);
    auto* ballLog = ball->gameObject()->AddComponent<PhysicsRecorder>();
    Steps(5);
    wall->transform()->SetPosition({0, 0, 0});
    Steps(1);
    ball->SetVelocity({4, 0, 0});
    // At 4 m/s fifty steps cover 4 m, which would take the ball to x = 0. The wall stops it near
    // -1, where two half widths of 0.5 meet.
    Steps(50);
    EXPECT_EQ(ballLog->Count("Collision"), 1);
    EXPECT_LT(ball->transform()->position().x, -0.9f) << "stopped by the wall";
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, &hit));
    EXPECT_EQ(hit.collider->gameObject(), wall);
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
}

TEST_F(CollisionTest, AStaticBoxMovedOntoASleepingBodyTouchesIt) {
    Floor();
    auto* slab = Box("Slab", {5, 0.5f, 5}, {1, 1, 1});
    Rigidbody* crate = Body(Box("Crate", {0, 0.5f, 0}, {1, 1, 1}));
    auto* crateLog = crate->gameObject()->AddComponent<PhysicsRecorder>();
    Steps(250);
    ASSERT_TRUE(crate->IsSleeping());
    ASSERT_EQ(crateLog->Count("Collision"), 1) << "the floor";
    slab->transform()->SetPosition({0.9f, 0.5f, 0});
    // Bullet does not test a pair in which both objects are inactive, so the crate has to be woken
    // by the slab's arrival for this touch to be found. The slab at 0.9 overlaps the crate by 0.1.
    Steps(5);
    EXPECT_EQ(crateLog->Count("Collision"), 2);
    EXPECT_EQ(crateLog->collisions.back().gameObject(), slab);
}

TEST_F(CollisionTest, AKinematicBodyPushesADynamicOneAndStaticsDoNotCollideWithIt) {
    Floor();
    auto* ram = Box("Ram", {-2, 0.5f, 0}, {1, 1, 1});
    Rigidbody* kin = Body(ram);
    kin->SetIsKinematic(true);
    auto* ramLog = ram->AddComponent<PhysicsRecorder>();
    Rigidbody* crate = Body(Box("Crate", {0, 0.5f, 0}, {1, 1, 1}));
    for (int i = 1; i <= 30; ++i) {
        // Each target is 0.05 further, which is 2.5 m/s, and is meant for the one step that
        // follows. The ram ends at x = -0.5, so its front face is at 0 and the crate's centre must
        // be pushed to about 0.5.
        kin->MovePosition({-2.0f + 0.05f * static_cast<float>(i), 0.5f, 0});
        Steps(1);
    }
    EXPECT_GT(crate->transform()->position().x, 0.3f);
    EXPECT_EQ(ramLog->Count("Collision"), 1)
        << "the crate only: kinematic against static is no contact";
    EXPECT_NEAR(ram->transform()->position().x, -0.5f, 1e-4f);
}

TEST_F(CollisionTest, AChildColliderReportsItselfAndItsBodyHearsToo) {
    Floor();
    auto* car = GameObject::Create("Car");
    car->transform()->SetPosition({0, 0.3f, 0});
    Body(car, 10.0f);
    // The chassis has its underside at 0.3 and the skid at 0.2. When the skid stands on the floor
    // the chassis is still 0.1 above it, so only the skid can make contact.
    ChildBox(car, "Chassis", {0, 0.25f, 0}, {2, 0.5f, 1}, "ChassisTag");
    auto* wheel = ChildBox(car, "Skid", {0, 0, 0}, {0.4f, 0.2f, 0.4f}, "SkidTag");
    auto* carLog = car->AddComponent<PhysicsRecorder>();
    auto* wheelLog = wheel->gameObject()->AddComponent<PhysicsRecorder>();
    auto* floorLog = GameObject::Find("Floor")->AddComponent<PhysicsRecorder>();
    Steps(60);
    // The skid lands first; the chassis never touches.
    ASSERT_EQ(wheelLog->Count("Collision"), 1);
    EXPECT_EQ(carLog->Count("Collision"), 1);
    EXPECT_EQ(floorLog->Count("Collision", "SkidTag"), 1);
    EXPECT_EQ(floorLog->Count("Collision", "ChassisTag"), 0);
    // The body's object hears of a touch made by its child, and the contact names the child
    // collider. The other side also sees the child, not the object that carries the rigid body.
    EXPECT_EQ(carLog->collisions[0].GetContact(0).thisCollider, wheel);
    EXPECT_EQ(floorLog->collisions[0].collider(), wheel);
    EXPECT_EQ(floorLog->collisions[0].gameObject()->name(), "Skid");
}

TEST_F(CollisionTest, DestroyingABodyFromInsideOnCollisionEnterIsSafe) {
    struct Breaker : Behaviour {
        std::function<void(const Collision&)> onHit;
        void OnCollisionEnter(const Collision& c) override { onHit(c); }
    };
    struct Case {
        const char* name;
        bool immediate;
        bool destroyOther;
    };
    for (Case c :
         {Case{"Destroy self", false, false}, Case{"DestroyImmediate self", true, false},
          Case{"Destroy other", false, true}, Case{"DestroyImmediate other", true, true}}) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        auto* floor = Floor();
        auto* floorLog = floor->AddComponent<PhysicsRecorder>();
        // Two crates land in the same step; the first one's handler destroys.
        auto* a = Box("A", {-1, 0.6f, 0}, {1, 1, 1});
        auto* b = Box("B", {1, 0.6f, 0}, {1, 1, 1});
        Body(a);
        Body(b);
        auto* breaker = a->AddComponent<Breaker>();
        // The pointer a is copied into the handler while c is taken by reference, which holds
        // because the steps that call the handler run within this pass of the loop.
        breaker->onHit = [&, a](const Collision& hit) {
            GameObject* victim = c.destroyOther ? hit.gameObject() : a;
            if (c.immediate)
                DestroyImmediate(victim);
            else
                Destroy(victim);
            // After an immediate destroy the collider may be gone, so its pointer is compared but
            // not followed.
            EXPECT_NE(hit.collider(), nullptr);
        };
        Steps(30);
        EXPECT_EQ(ErrorCount(), 0) << ::testing::PrintToString(Lines(LogLevel::Error));
        if (!c.destroyOther) {
            EXPECT_FALSE(GameObject::Find("A"));
            EXPECT_EQ(floorLog->Count("Collision"), 2)
                << "the floor heard of A before A's handler ran";
            EXPECT_NEAR(b->transform()->position().y, 0.5f, 0.02f) << "the rest goes on";
        } else {
            // The floor's recorder went with the floor, so floorLog must not be read in this
            // branch.
            EXPECT_FALSE(GameObject::Find("Floor"));
            EXPECT_LT(b->transform()->position().y, 0.0f) << "nothing holds B up any more";
        }
    }
}

// Touches that begin in the same step come by the pair's colliders in creation order, the
// first collider's side first, each with the points of its own pair only.
TEST_F(CollisionTest, TouchesBegunInOneStepComeInColliderOrder) {
    struct SharedLog : Behaviour {
        // One list shared by the instances, which makes the order across objects visible. It
        // outlives the scene, so the test clears it first.
        static std::vector<std::string>& Lines() {
            static std::vector<std::string> lines;
            return lines;
        }
        void OnCollisionEnter(const Collision& c) override {
            // A single point whose own side is another object drops the whole entry, and the
            // missing line then fails the comparison.
            for (const ContactPoint& p : c.contacts())
                if (p.thisCollider->gameObject() != gameObject()) return;  // not its own point
            Lines().push_back(gameObject()->name() + "<" + c.gameObject()->name());
        }
    };
    SharedLog::Lines().clear();
    Floor()->AddComponent<SharedLog>();
    // Made in one order, side by side in another, all landing in the same step.
    for (const char* name : {"C3", "C1", "C4", "C2"}) {
        // Odd digits go right and even ones left, 1.5 per count: C3 at 4.5, C1 at 1.5, C4 at -6,
        // C2 at -3. Order by position thus differs from order of creation, and the crates are too
        // far apart to touch each other.
        float x = static_cast<float>(name[1] - '0') * 1.5f * (name[1] % 2 ? 1.0f : -1.0f);
        auto* crate = Box(name, {x, 0.6f, 0}, {1, 1, 1});
        Body(crate);
        crate->AddComponent<SharedLog>();
    }
    Steps(30);
    const std::vector<std::string> expected = {"Floor<C3", "C3<Floor", "Floor<C1", "C1<Floor",
                                               "Floor<C4", "C4<Floor", "Floor<C2", "C2<Floor"};
    EXPECT_EQ(SharedLog::Lines(), expected);
}

}  // namespace
