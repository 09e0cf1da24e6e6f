/*
 * Covers rigid bodies from single motions to whole levels: gravity, drag, forces and constraints,
 * kinematic turns, colliders joining and leaving a body, centre of mass, rejected input, and
 * repeatable results. The tests build bodies through the scene helpers, step the world by 0.02 s
 * at a time and compare transforms or velocities with values worked out from that step length. Ray
 * casts serve to find out which colliders a body currently has. The last tests load scenes and
 * reset the engine, and look at the physics world itself to see what is left of it.
 */
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cstring>

#include "tests/platform/physics/PhysicsScene.h"

using namespace engine;
using namespace physics_test;

namespace {

class RigidbodyTest : public PhysicsFixture {};

TEST_F(RigidbodyTest, FallsUnderGravityAndWritesItsPoseBack) {
    Rigidbody* rb = Body(Box("Ball", {0, 10, 0}, {1, 1, 1}));
    Steps(50);
    // Semi-implicit Euler over 50 steps of 0.02 s: v = g t, y = y0 + g dt² n(n+1)/2.
    EXPECT_NEAR(rb->velocity().y, -9.81f, 1e-3f);
    // The sum is 9.81 * 0.0004 * 1275, about 5.003, so the body ends near y = 4.997. The
    // continuous formula gives a fall of 4.905 and would miss by far more than the tolerance.
    EXPECT_NEAR(rb->transform()->position().y, 10.0f - 9.81f * 0.0004f * 50 * 51 / 2, 1e-3f);
    EXPECT_EQ(rb->position(), rb->transform()->position());

    Physics::SetGravity({0, 0, 0});
    Vector3 v = rb->velocity();
    Steps(5);
    EXPECT_EQ(rb->velocity(), v);
    EXPECT_EQ(Physics::gravity(), Vector3(0, 0, 0));
}

TEST_F(RigidbodyTest, SettingsThatShapeTheMotion) {
    // The set function runs on a fresh body of mass 2 at y = 5 before its first step, and check
    // runs after 50 steps, one second later.
    struct Case {
        const char* name;
        std::function<void(Rigidbody*)> set;
        std::function<void(Rigidbody*)> check;
    };
    const Case cases[] = {
        {"no gravity", [](Rigidbody* rb) { rb->SetUseGravity(false); },
         [](Rigidbody* rb) { EXPECT_EQ(rb->transform()->position().y, 5.0f); }},
        {"drag slows",
         [](Rigidbody* rb) {
             rb->SetUseGravity(false);
             rb->SetDrag(1.0f);
             rb->SetVelocity({10, 0, 0});
         },
         [](Rigidbody* rb) {
             // Each step keeps 1 - 1.0 * 0.02 = 0.98 of the speed, which after 50 steps leaves
             // about 3.64.
             EXPECT_NEAR(rb->velocity().x, 10.0f * std::pow(0.98f, 50.0f), 0.05f);
         }},
        {"frozen height",
         [](Rigidbody* rb) { rb->SetConstraints(RigidbodyConstraints::FreezePositionY); },
         [](Rigidbody* rb) { EXPECT_EQ(rb->transform()->position().y, 5.0f); }},
        {"frozen spin",
         [](Rigidbody* rb) {
             rb->SetUseGravity(false);
             rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
             rb->AddTorque({0, 10, 0}, ForceMode::Impulse);
         },
         [](Rigidbody* rb) {
             EXPECT_EQ(Quaternion::Angle(rb->transform()->rotation(), Quaternion::identity()),
                       0.0f);
         }},
        {"impulse",
         [](Rigidbody* rb) {
             rb->SetUseGravity(false);
             rb->AddForce({4, 0, 0}, ForceMode::Impulse);
         },
         [](Rigidbody* rb) { EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-4f); }},  // mass 2
        {"velocity change",
         [](Rigidbody* rb) {
             rb->SetUseGravity(false);
             rb->AddForce({4, 0, 0}, ForceMode::VelocityChange);
         },
         [](Rigidbody* rb) { EXPECT_NEAR(rb->velocity().x, 4.0f, 1e-4f); }},
        {"force acts one step",
         [](Rigidbody* rb) {
             rb->SetUseGravity(false);
             // The force lasts for one step: 100 / 2 * 0.02 = 1 m/s. If it stayed on, 50 steps
             // would give 50 m/s.
             rb->AddForce({100, 0, 0});
         },
         [](Rigidbody* rb) { EXPECT_NEAR(rb->velocity().x, 100.0f / 2.0f * 0.02f, 1e-4f); }},
        {"angular velocity",
         [](Rigidbody* rb) {
             rb->SetUseGravity(false);
             rb->SetAngularDrag(0);
             rb->SetAngularVelocity({0, 1, 0});
         },
         [](Rigidbody* rb) {
             EXPECT_NEAR(rb->angularVelocity().y, 1.0f, 1e-4f);
             // One second at 1 rad/s is 57.3 degrees; the drag was set to 0 so that the rate
             // holds.
             EXPECT_NEAR(Quaternion::Angle(rb->transform()->rotation(), Quaternion::identity()),
                         57.3f, 0.5f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        Rigidbody* rb = Body(Box("Body", {0, 5, 0}, {1, 1, 1}), 2.0f);
        c.set(rb);
        Steps(50);
        c.check(rb);
    }
}

TEST_F(RigidbodyTest, MoveRotationTurnsAKinematicBodyAndItsTransformFollowsAfterTheStep) {
    auto* go = Box("Gate", {0, 0, 0}, {4, 1, 0.2f});
    Rigidbody* rb = Body(go);
    rb->SetIsKinematic(true);
    Quaternion target = Quaternion::Euler(0, 90, 0);
    rb->MoveRotation(target);
    EXPECT_EQ(go->transform()->rotation(), Quaternion::identity()) << "not before the step";
    Steps(1);
    EXPECT_LT(Quaternion::Angle(go->transform()->rotation(), target), 0.01f);
    // A kinematic body's velocity is derived from the move it made: a quarter turn in one step of
    // 0.02 s is about 78.5 rad/s.
    EXPECT_NEAR(rb->angularVelocity().y, Mathf::PI / 2 / 0.02f, 0.1f);
}

TEST_F(RigidbodyTest, CollidersAddedOrRemovedLaterRebuildTheCompound) {
    auto* car = GameObject::Create("Car");
    Body(car, 1.0f, false);
    BoxCollider* front = ChildBox(car, "Front", {1, 0, 0}, {1, 1, 1}, "FrontTag");
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, 20, &hit));
    EXPECT_EQ(hit.collider, front);

    BoxCollider* rear = ChildBox(car, "Rear", {-1, 0, 0}, {1, 1, 1}, "RearTag");
    // No step has run since the child was added, so the cast itself must find the body's shape up
    // to date. The rear box's near face is at -1.5, 3.5 from the start at -5.
    ASSERT_TRUE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, 20, &hit));
    EXPECT_EQ(hit.collider, rear) << "the new child is part of the body at once";
    EXPECT_EQ(hit.rigidbody(), car->GetComponent<Rigidbody>());
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);

    rear->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, 20, &hit));
    EXPECT_EQ(hit.collider, front);
    rear->SetEnabled(true);
    DestroyImmediate(front->gameObject());
    // Cast from the other side, where the front box would be met first if it were still there. The
    // remaining box must be reported as rear even though the child added before it has gone.
    ASSERT_TRUE(Physics::Raycast({5, 0, 0}, {-1, 0, 0}, 20, &hit));
    EXPECT_EQ(hit.collider, rear);
    Steps(3);
}

TEST_F(RigidbodyTest, ABodyAddedAfterItsCollidersTakesThemAndGivesThemBackWhenItGoes) {
    auto* crate = Box("Crate", {0, 3, 0}, {1, 1, 1});
    Collider* box = crate->GetComponent<Collider>();
    Steps(2);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    EXPECT_EQ(crate->transform()->position().y, 3.0f) << "static";

    Rigidbody* rb = Body(crate);
    EXPECT_EQ(box->attachedRigidbody(), rb);
    Steps(10);
    EXPECT_LT(crate->transform()->position().y, 3.0f);

    rb->SetEnabled(false);
    float y = crate->transform()->position().y;
    Steps(10);
    EXPECT_EQ(crate->transform()->position().y, y) << "a disabled body leaves a static collider";
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20));
}

TEST_F(RigidbodyTest, CentreOfMassIsTheSolidsCentreUnlessSet) {
    auto* go = GameObject::Create("Body");
    Rigidbody* rb = Body(go, 1.0f, false);
    ChildBox(go, "A", {1, 0, 0}, {1, 1, 1});
    ChildBox(go, "B", {3, 0, 0}, {1, 1, 1});
    ChildBox(go, "Sensor", {-10, 0, 0}, {1, 1, 1}, "Untagged", true);
    Steps(1);
    // Equal boxes at 1 and 3 average to 2. Counting the trigger at -10 as well would give -2.
    EXPECT_NEAR(rb->centerOfMass().x, 2.0f, 1e-5f) << "triggers carry no mass";
    EXPECT_NEAR(rb->worldCenterOfMass().x, 2.0f, 1e-5f);

    rb->SetCenterOfMass({0, -0.5f, 0});
    Steps(1);
    EXPECT_EQ(rb->centerOfMass(), Vector3(0, -0.5f, 0));
    // Spinning about the centre of mass moves the origin around it.
    rb->SetAngularDrag(0);
    rb->SetAngularVelocity({0, 0, Mathf::PI});  // half a turn per second
    Steps(50);
    // The origin starts 0.5 above the centre of mass at y = -0.5, so half a turn puts it 0.5
    // below, at -1, while the centre stays where it was.
    EXPECT_NEAR(go->transform()->position().y, -1.0f, 0.01f);
    EXPECT_NEAR(rb->worldCenterOfMass().y, -0.5f, 1e-4f);
    rb->ResetCenterOfMass();
    Steps(1);
    EXPECT_NEAR(rb->centerOfMass().x, 2.0f, 1e-5f);
}

TEST_F(RigidbodyTest, SceneErrorsAreLoggedAndAnsweredSafely) {
    auto* outer = Box("Truck", {0, 5, 0}, {2, 1, 1});
    Rigidbody* truck = Body(outer, 10.0f, false);

    // The mass must be above 0, so a rejected value leaves the old 10 in place; 0 is rejected just
    // like -1.
    truck->SetMass(-1.0f);
    EXPECT_EQ(truck->mass(), 10.0f);
    EXPECT_EQ(Log::Count(LogLevel::Error, "mass must be above 0 (got -1"), 1)
        << ::testing::PrintToString(Lines(LogLevel::Error));
    truck->SetMass(0.0f);
    EXPECT_EQ(truck->mass(), 10.0f);

    auto* inner = GameObject::Create("Trailer");
    inner->transform()->SetParent(outer->transform(), false);
    inner->transform()->SetLocalPosition({-3, 0, 0});
    Rigidbody* nested = Body(inner);
    auto* trailerBox = inner->AddComponent<BoxCollider>();
    Steps(2);
    EXPECT_EQ(
        Log::Count(LogLevel::Error, "Rigidbody on 'Trailer' is inside the rigid body of 'Truck'"),
        1)
        << ::testing::PrintToString(Lines(LogLevel::Error));
    EXPECT_FALSE(nested->isSimulated());
    EXPECT_EQ(trailerBox->attachedRigidbody(), truck) << "its collider joins the outer body";
    Steps(5);
    EXPECT_EQ(Log::Count(LogLevel::Error, "inside the rigid body"), 1) << "said once";

    // Taking the nested body out of the truck makes it a body of its own.
    inner->transform()->SetParent(nullptr, true);
    Steps(2);
    EXPECT_TRUE(nested->isSimulated());
    EXPECT_EQ(trailerBox->attachedRigidbody(), nested);
}

TEST_F(RigidbodyTest, BadShapesAndStaticCollidersStepWithoutTrouble) {
    Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    auto* flat = Box("Flat", {0, 2, 0}, {0, 0, 0});
    Rigidbody* rb = Body(flat);
    auto* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({2, 2, 0});
    ball->AddComponent<SphereCollider>()->SetRadius(0);
    Body(ball);
    auto* lonely = Box("Lonely", {5, 5, 5}, {-1, 2, 0});  // static, negative and zero sizes
    Steps(60);
    // Half of no height is 0, so the box rests with its centre at the floor's face rather than 0.5
    // above it.
    EXPECT_NEAR(rb->transform()->position().y, 0.0f, 0.05f) << "a paper-thin box still lands";
    EXPECT_EQ(flat->GetComponent<Collider>()->bounds().size(), Vector3(0, 0, 0));
    // A negative size counts by its magnitude, and the bounds report a zero size as zero.
    EXPECT_EQ(lonely->GetComponent<Collider>()->bounds().size(), Vector3(1, 2, 0));
    EXPECT_EQ(ErrorCount(), 0) << ::testing::PrintToString(Lines(LogLevel::Error));

    // A body without colliders falls freely.
    Rigidbody* ghost = Body(GameObject::Create("Ghost"));
    Steps(10);
    // Ten steps drop it by 9.81 * 0.0004 * 55, about 0.22 m; without a collider the floor cannot
    // hold it.
    EXPECT_LT(ghost->transform()->position().y, -0.1f);
}

// The same scene with the same inputs, twice in one process: identical bits.
TEST_F(RigidbodyTest, SameSceneTwiceGivesBitIdenticalPositions) {
    // Engine::Reset ends the previous scene, so the pointers in bodies last for one run only and
    // just plain floats are returned.
    auto run = [this] {
        Engine::Reset();
        Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
        std::vector<Rigidbody*> bodies;
        // Each crate starts 0.05 above the one below and is shifted by 0.13 in x and 0.07 in z, so
        // the stack has many uneven contacts to solve.
        for (int i = 0; i < 6; ++i)
            bodies.push_back(
                Body(Box("Crate" + std::to_string(i),
                         {0.13f * static_cast<float>(i), 0.5f + 1.05f * static_cast<float>(i),
                          0.07f * static_cast<float>(i)},
                         {1, 1, 1})));
        auto* ball = GameObject::Create("Ball");
        ball->transform()->SetPosition({-4, 0.5f, 0});
        ball->AddComponent<SphereCollider>();
        Rigidbody* b = Body(ball, 3.0f);
        b->SetVelocity({6, 0, 0});
        bodies.push_back(b);
        Box("Zone", {2, 1, 0}, {2, 2, 2}, true);
        Steps(150);
        std::vector<float> out;
        for (Rigidbody* rb : bodies) {
            Vector3 p = rb->transform()->position();
            Quaternion q = rb->transform()->rotation();
            out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return out;
    };
    std::vector<float> first = run();
    std::vector<float> second = run();
    ASSERT_EQ(first.size(), second.size());
    // Compares bytes, so rounding differences that a tolerance would hide are caught.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    // Here first[0] and first[2] are x and z of the first crate, which starts at 0. Having moved
    // more than 0.01 shows that the runs compared real motion.
    EXPECT_GT(first[0] * first[0] + first[2] * first[2], 1e-4f) << "the stack was knocked over";
}

// Leaving a level takes everything of it out of the world, whatever is kept across; entered
// again, the level plays as it did the first time.
TEST_F(RigidbodyTest, ALevelLeftAndEnteredAgainPlaysAsTheFirstTime) {
    std::vector<Rigidbody*> bodies;
    PhysicsRecorder* zoneLog = nullptr;
    bool beaconMade = false;
    SceneManager::Register("Level", [&] {
        // The pointers from an earlier load belong to destroyed objects.
        bodies.clear();
        Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
        for (int i = 0; i < 4; ++i) {
            bodies.push_back(Body(Box("Crate" + std::to_string(i),
                                      {0.13f * static_cast<float>(i),
                                       0.5f + 1.05f * static_cast<float>(i), 0},
                                      {1, 1, 1})));
            // Kept across levels, made the first time with ids between the level's.
            if (i == 1 && !beaconMade) {
                // At x = 30 it stands well clear of the floor, which ends at 10, so it stays out
                // of the level's contacts and only affects the order of ids in the world.
                DontDestroyOnLoad(Box("Beacon", {30, 0, 0}, {1, 1, 1}));
                beaconMade = true;
            }
        }
        zoneLog = Box("Zone", {2, 1, 0}, {2, 2, 2}, true)->AddComponent<PhysicsRecorder>();
        auto* ball = GameObject::Create("Ball");
        ball->transform()->SetPosition({-4, 0.5f, 0});
        ball->AddComponent<SphereCollider>();
        Rigidbody* b = Body(ball, 3.0f);
        b->SetVelocity({6, 0, 0});
        bodies.push_back(b);
    });
    SceneManager::Register("Menu", [] {});
    // Taken once and used after each load, so loading a scene must not replace the world.
    auto* world = PhysicsWorld::Get().dynamicsWorld();
    auto play = [&] {
        SceneManager::LoadScene("Level");
        Steps(1);
        Steps(150);
        std::vector<float> out;
        for (Rigidbody* rb : bodies) {
            Vector3 p = rb->transform()->position();
            Quaternion q = rb->transform()->rotation();
            out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return std::make_pair(out, zoneLog->heard.size());
    };
    auto first = play();
    // Includes the beacon. The second play matches this count only if the first level's objects
    // have left and the beacon was not made again.
    const int levelObjects = world->getNumCollisionObjects();
    SceneManager::LoadScene("Menu");
    Steps(2);
    const int kept = world->getNumCollisionObjects();
    EXPECT_EQ(kept, 1) << "only the kept beacon is left";
    auto second = play();
    EXPECT_EQ(world->getNumCollisionObjects(), levelObjects);
    ASSERT_EQ(first.first.size(), second.first.size());
    EXPECT_EQ(std::memcmp(first.first.data(), second.first.data(),
                          first.first.size() * sizeof(float)),
              0);
    EXPECT_EQ(first.second, second.second) << "the zone heard as much both times";
    // Equal counts of nothing would also pass above, so the zone must have heard something.
    EXPECT_GT(first.second, 0u);
}

TEST_F(RigidbodyTest, EngineResetTearsTheWorldDownAfterTheObjects) {
    auto* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    zone->AddComponent<PhysicsRecorder>();
    Body(Box("Crate", {0, 0, 0}, {1, 1, 1}), 1.0f, false);
    // Lets crate and zone overlap, so the reset happens in the middle of a trigger touch.
    Steps(2);
    ASSERT_NE(PhysicsWorld::Find(), nullptr);
    Engine::Reset();
    // Find reports the world without creating one, so it can show that neither the reset nor the
    // ray cast left one behind.
    EXPECT_EQ(PhysicsWorld::Find(), nullptr);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10)) << "no world is made for a query";
    EXPECT_EQ(PhysicsWorld::Find(), nullptr);
}

}  // namespace
