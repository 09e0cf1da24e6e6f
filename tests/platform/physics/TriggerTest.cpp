/*
 * Runs small physics scenes step by step and compares the trigger messages that recorders heard,
 * with their step numbers, against timelines worked out by hand from the shapes' sizes and speeds.
 * A scene is built with the fixture's helpers, stepped, changed by moving, disabling or destroying
 * something, and stepped again before the log is read. Tests that loop over cases reset the engine
 * at the top of each pass, so step numbers start again at 1 and pointers from the pass before must
 * not be used. Text gathered in function statics outlives that reset and is cleared by hand.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "tests/platform/physics/PhysicsScene.h"

using namespace engine;
using namespace physics_test;

namespace {

class TriggerTest : public PhysicsFixture {};

// Steps of a "Enter@N Stay@N+1 ... Exit@M" timeline: one enter, a stay in every step between,
// one exit.
void ExpectUnbrokenStay(const std::string& timeline, std::int64_t& enter, std::int64_t& exit) {
    // "Enter@7 Stay@8 Stay@9 Exit@10" gives enter 7 and exit 10. The results go out through
    // references because a failing ASSERT_GE returns from the function, which needs a void return
    // type. The references are then left unwritten, so callers start them at 0.
    std::istringstream in(timeline);
    std::string word;
    std::vector<std::pair<std::string, std::int64_t>> items;
    while (in >> word) {
        auto at = word.find('@');
        items.emplace_back(word.substr(0, at), std::stoll(word.substr(at + 1)));
    }
    // Three items are the shortest timeline with a stay between enter and exit. This has to come
    // first: front() and back() are undefined on an empty list, and size() - 2 wraps round when
    // there is one item.
    ASSERT_GE(items.size(), 3u) << timeline;
    EXPECT_EQ(items.front().first, "Enter") << timeline;
    EXPECT_EQ(items.back().first, "Exit") << timeline;
    // Each stay is compared with the item before it, so a skipped or doubled step fails: "Stay@8
    // Stay@10" breaks because 10 is not 8 + 1.
    for (size_t i = 1; i + 1 < items.size(); ++i) {
        EXPECT_EQ(items[i].first, "Stay") << timeline;
        EXPECT_EQ(items[i].second, items[i - 1].second + 1) << timeline;
    }
    // The exit belongs to the first step without overlap, so exit - enter is the number of steps
    // spent inside.
    EXPECT_EQ(items.back().second, items[items.size() - 2].second + 1) << timeline;
    enter = items.front().second;
    exit = items.back().second;
}

TEST_F(TriggerTest, CompoundChildrenCrossAStaticTriggerEachOnItsOwnTimeline) {
    auto* zone = Box("Zone", {0, 0, 0}, {1, 1, 1}, true);
    auto* zoneLog = zone->AddComponent<PhysicsRecorder>();

    auto* car = GameObject::Create("Car");
    car->transform()->SetPosition({-2.0f, 0, 0});
    Rigidbody* rb = Body(car, 100.0f, false);
    // The children's centres start at x = -1.5 and -2.5. A child overlaps the zone while its
    // centre is within 0.4 + 0.5 = 0.9 of the origin, so the front one has 0.6 m to go and the
    // rear one 1.6 m.
    ChildBox(car, "Front", {0.5f, 0, 0}, {0.8f, 0.5f, 0.5f}, "FrontTag");
    ChildBox(car, "Rear", {-0.5f, 0, 0}, {0.8f, 0.5f, 0.5f}, "RearTag");
    auto* carLog = car->AddComponent<PhysicsRecorder>();
    rb->SetVelocity({5.0f, 0, 0});

    Steps(1);
    EXPECT_TRUE(zoneLog->heard.empty()) << "nothing touches after the first step";
    // With the first step this makes 41 steps, or 4.1 m. The rear child is clear of the zone after
    // 2.5 + 0.9 = 3.4 m, so both exits fall inside the run.
    Steps(40);

    std::int64_t frontIn = 0, frontOut = 0, rearIn = 0, rearOut = 0;
    ExpectUnbrokenStay(zoneLog->Timeline("FrontTag"), frontIn, frontOut);
    ExpectUnbrokenStay(zoneLog->Timeline("RearTag"), rearIn, rearOut);
    // The rear child trails by 1 m, about ten steps, while each is inside for about 18. For some
    // steps both are inside at once, and each must still get its own stay.
    EXPECT_LT(frontIn, rearIn);
    EXPECT_LT(frontOut, rearOut);
    // 0.1 m per step: each 0.8 m child overlaps the 1 m zone for about 18 steps.
    EXPECT_NEAR(static_cast<double>(frontOut - frontIn), 18.0, 1.0);
    EXPECT_EQ(frontOut - frontIn, rearOut - rearIn);

    // The body's object hears about the zone once per child, in the same steps.
    EXPECT_EQ(carLog->Count("Enter"), 2);
    EXPECT_EQ(carLog->Count("Exit"), 2);
    // Compared with the zone's own count, not a fixed number, because rounding may shift an entry
    // or an exit by a step.
    EXPECT_EQ(carLog->Count("Stay"), zoneLog->Count("Stay"));
    for (auto& h : carLog->heard) EXPECT_EQ(h.otherObject, "Zone");

    // A trigger never pushes: the body kept its speed exactly.
    EXPECT_EQ(rb->velocity().x, 5.0f);
    EXPECT_EQ(rb->velocity().y, 0.0f);
}

TEST_F(TriggerTest, EveryColliderInsideGetsOneStayPerStep) {
    auto* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    auto* log = zone->AddComponent<PhysicsRecorder>();
    for (int i = 0; i < 2; ++i) {
        // The centres are at x = -0.5 and 0.5, which leaves a gap of 0.5 between the props: they
        // touch the zone but not each other.
        auto* prop = Box("Prop" + std::to_string(i), {i * 1.0f - 0.5f, 0, 0}, {0.5f, 0.5f, 0.5f},
                         false, "P" + std::to_string(i));
        Body(prop, 1.0f, false);
    }
    // The first step brings the enter and no stay, so eleven steps give ten stays.
    Steps(11);
    EXPECT_EQ(log->Count("Enter", "P0"), 1);
    EXPECT_EQ(log->Count("Enter", "P1"), 1);
    EXPECT_EQ(log->Count("Stay", "P0"), 10);
    EXPECT_EQ(log->Count("Stay", "P1"), 10);
}

TEST_F(TriggerTest, KinematicBodyMovedThroughATriggerEntersAndLeaves) {
    struct Case {
        const char* name;
        bool byMovePosition;
    };
    for (Case c : {Case{"Transform", false}, Case{"MovePosition", true}}) {
        SCOPED_TRACE(c.name);
        // Must come before the scene is built, since it clears away the previous case's objects.
        Engine::Reset();
        auto* zone = Box("Zone", {0, 0, 0}, {1, 1, 1}, true);
        auto* log = zone->AddComponent<PhysicsRecorder>();
        auto* mover = Box("Mover", {-2, 0, 0}, {0.5f, 0.5f, 0.5f}, false, "MoverTag");
        Rigidbody* rb = Body(mover);
        rb->SetIsKinematic(true);
        for (int i = 1; i <= 40; ++i) {
            // x runs from -1.9 to 2.0 and the shapes overlap while |x| is below 0.5 + 0.25 = 0.75.
            // The mover starts and ends clear of the zone, so both the enter and the exit are in
            // the log.
            Vector3 p{-2.0f + 0.1f * static_cast<float>(i), 0, 0};
            if (c.byMovePosition)
                rb->MovePosition(p);
            else
                mover->transform()->SetPosition(p);
            Steps(1);
        }
        std::int64_t in = 0, out = 0;
        ExpectUnbrokenStay(log->Timeline("MoverTag"), in, out);
        EXPECT_NEAR(mover->transform()->position().x, 2.0f, 1e-4f);
        if (c.byMovePosition) {
            // 0.1 m in a step of 0.02 s is 5 m/s. Only MovePosition is held to this, not the case
            // that sets the transform.
            EXPECT_NEAR(rb->velocity().x, 5.0f, 1e-3f) << "a kinematic move has a velocity";
        }
    }
}

// Crossing the whole zone and leaving by the far side: the exit comes in the step the shapes
// part, not when Bullet's cached points of the pair finally expire.
TEST_F(TriggerTest, TheExitComesInTheStepTheShapesPart) {
    auto* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* log = zone->AddComponent<PhysicsRecorder>();
    // The odd start keeps every position away from the limit of 1.25, where rounding could decide
    // the result: step 19 ends at x = -1.18 and step 20 at -1.28.
    auto* crate = Box("Crate", {0.72f, 0, 0}, {0.5f, 0.5f, 0.5f}, false, "CrateTag");
    Rigidbody* rb = Body(crate);
    rb->SetIsKinematic(true);
    // The crate is inside from the start (x = 0.62 after the first move), so the enter is fixed
    // and the loop adds only what follows.
    std::string expected = "Enter@1";
    for (int n = 1; n <= 24; ++n) {
        float x = 0.72f - 0.1f * static_cast<float>(n);
        rb->MovePosition({x, 0, 0});
        Steps(1);
        // Overlapping while the centres are closer than 1.25 (half sizes 1 + 0.25).
        if (n > 1 && x > -1.25f) expected += " Stay@" + std::to_string(n);
        // The window is as wide as one move, so one step alone falls in it: n = 20 at -1.28, while
        // n = 21 is already at -1.38. The whole text is Enter@1, Stay@2 to Stay@19, Exit@20.
        if (n > 1 && x < -1.25f && x > -1.35f) expected += " Exit@" + std::to_string(n);
    }
    EXPECT_EQ(log->Timeline("CrateTag"), expected);
}

TEST_F(TriggerTest, ASensorOnABodyReportsStaticCollidersButNotItsOwnBody) {
    // The wall's near face is at x = 1.9 and the sensor's front at 1.3, 0.6 m away. The car's own
    // box ends at 0.5, another 0.8 m back, so the sensor can touch the wall without a collision.
    auto* wall = Box("Wall", {2, 0, 0}, {0.2f, 2, 2}, false, "WallTag");
    auto* wallLog = wall->AddComponent<PhysicsRecorder>();
    auto* car = Box("Car", {0, 0, 0}, {1, 0.5f, 0.5f}, false, "CarTag");
    Rigidbody* rb = Body(car, 1.0f, false);
    BoxCollider* sensor =
        ChildBox(car, "Sensor", {1.0f, 0, 0}, {0.6f, 0.6f, 0.6f}, "SensorTag", true);
    auto* sensorLog = sensor->gameObject()->AddComponent<PhysicsRecorder>();
    auto* carLog = car->AddComponent<PhysicsRecorder>();
    Steps(3);
    EXPECT_TRUE(sensorLog->heard.empty()) << "the car's own box is not reported";
    rb->SetVelocity({1.0f, 0, 0});
    // Stops at the first enter, while the car's box is still short of the wall; running on would
    // end in a collision. It is an ASSERT because front() below needs at least one message.
    ASSERT_TRUE(StepUntil([&] { return sensorLog->Count("Enter") > 0; }, 60, PhysicsWorld::kStep));
    EXPECT_EQ(sensorLog->heard.front().other, "WallTag");
    EXPECT_EQ(wallLog->Count("Enter", "SensorTag"), 1);
    EXPECT_EQ(carLog->Count("Enter", "WallTag"), 1) << "the body's object hears its sensor";
    EXPECT_EQ(carLog->Count("Collision"), 0);
}

TEST_F(TriggerTest, SensorsOfTwoBodiesFindEachOther) {
    auto* car = Box("Car", {0, 0, 0}, {2, 1, 1});
    Body(car, 1.0f, false);
    BoxCollider* hitch = ChildBox(car, "Hitch", {-1.5f, 0, 0}, {0.5f, 0.5f, 0.5f}, "Hitch", true);
    auto* hitchLog = hitch->gameObject()->AddComponent<PhysicsRecorder>();
    auto* trailer = Box("Trailer", {-4, 0, 0}, {2, 1, 1});
    Rigidbody* trailerBody = Body(trailer, 1.0f, false);
    // The point spans x = -2.8 to -2.6 and the hitch -1.75 to -1.25. Moving the trailer 1 m brings
    // the point to -1.8 to -1.6, which overlaps the hitch, while the trailer's own box ends at -2
    // and stays clear of it.
    ChildBox(trailer, "Point", {1.3f, 0, 0}, {0.2f, 0.2f, 0.2f}, "TrailerAttachementPoint", true);
    Steps(2);
    EXPECT_TRUE(hitchLog->heard.empty());
    trailer->transform()->SetPosition({-3, 0, 0});  // the point now sits inside the hitch
    Steps(2);
    // Two steps ran before the move, so the first step that can see the overlap is number 3.
    EXPECT_EQ(hitchLog->Timeline("TrailerAttachementPoint"), "Enter@3 Stay@4");
    EXPECT_EQ(trailerBody->velocity(), Vector3(0, 0, 0)) << "sensors push nothing";
}

TEST_F(TriggerTest, ABodyAsleepInsideAStaticTriggerKeepsGettingStays) {
    // The floor's top is at y = 0 and the crate's half height is 0.25, so the crate starts at rest
    // on the floor instead of dropping onto it, and can fall asleep.
    Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    auto* zone = Box("Zone", {0, 0.5f, 0}, {3, 1, 3}, true);
    auto* log = zone->AddComponent<PhysicsRecorder>();
    Rigidbody* rb = Body(Box("Crate", {0, 0.25f, 0}, {0.5f, 0.5f, 0.5f}, false, "CrateTag"));
    Steps(250);  // five seconds: long enough to fall asleep
    EXPECT_TRUE(rb->IsSleeping());
    // The total also holds the stays from before the body slept. Only the difference shows that
    // ten steps asleep bring ten stays.
    int before = log->Count("Stay");
    Steps(10);
    EXPECT_EQ(log->Count("Stay") - before, 10);
    EXPECT_EQ(log->Count("Exit"), 0);
}

TEST_F(TriggerTest, AStaticTriggerMovedOntoASleepingBodyEntersAndKeepsGettingStays) {
    Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    // The zone spans z = 3.5 to 4.5 and the crate -0.25 to 0.25, so there is no pair until the
    // zone is moved.
    auto* zone = Box("Zone", {0, 0.5f, 4}, {1, 1, 1}, true);
    auto* log = zone->AddComponent<PhysicsRecorder>();
    Rigidbody* rb = Body(Box("Crate", {0, 0.25f, 0}, {0.5f, 0.5f, 0.5f}, false, "CrateTag"));
    Steps(250);
    // Stops the test if the body is still awake, since messages for an awake body would prove
    // nothing about a sleeping one.
    ASSERT_TRUE(rb->IsSleeping());
    ASSERT_TRUE(log->heard.empty());

    zone->transform()->SetPosition({0, 0.5f, 0});
    Steps(4);
    EXPECT_TRUE(rb->IsSleeping()) << "a trigger wakes nobody";
    // Now() gives the last of the four steps, so three less is the first step after the move: 254
    // - 3 = 251, and the stays follow at 252, 253 and 254.
    const std::int64_t moved = PhysicsRecorder::Now() - 3;
    EXPECT_EQ(log->Timeline("CrateTag"),
              "Enter@" + std::to_string(moved) + " Stay@" + std::to_string(moved + 1) + " Stay@" +
                  std::to_string(moved + 2) + " Stay@" + std::to_string(moved + 3));

    zone->transform()->SetPosition({0, 0.5f, -4});
    Steps(1);
    EXPECT_EQ(log->Count("Exit"), 1);
}

// Each way a collider can leave while inside a trigger: both sides hear the exit at once,
// then nothing more.
TEST_F(TriggerTest, AColliderThatLeavesTheSimulationInsideATriggerGetsItsExit) {
    struct Case {
        const char* name;
        std::function<void(GameObject* crate, GameObject* zone)> leave;
        bool crateSideHears;      // the crate's own behaviours are still there to hear it
        bool atFrameEnd = false;  // takes effect when the next frame ends
    };
    const Case cases[] = {
        {"collider disabled",
         [](GameObject* g, GameObject*) { g->GetComponent<BoxCollider>()->SetEnabled(false); },
         true},
        {"object deactivated", [](GameObject* g, GameObject*) { g->SetActive(false); }, false},
        {"collider destroyed now",
         [](GameObject* g, GameObject*) { DestroyImmediate(g->GetComponent<BoxCollider>()); },
         true},
        {"object destroyed now", [](GameObject* g, GameObject*) { DestroyImmediate(g); }, false},
        {"object destroyed at frame end", [](GameObject* g, GameObject*) { Destroy(g); }, false,
         true},
        {"body disabled",
         [](GameObject* g, GameObject*) { g->GetComponent<Rigidbody>()->SetEnabled(false); }, true},
        {"trigger disabled",
         [](GameObject*, GameObject* z) { z->GetComponent<BoxCollider>()->SetEnabled(false); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        auto* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true, "ZoneTag");
        auto* zoneLog = zone->AddComponent<PhysicsRecorder>();
        // Some cases destroy objects, so the Ref is asked whether a recorder still exists before
        // the raw pointer beside it is used.
        Ref<PhysicsRecorder> zoneRef(zoneLog);
        auto* crate = Box("Crate", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, false, "CrateTag");
        Body(crate, 1.0f, false);
        auto* crateLog = crate->AddComponent<PhysicsRecorder>();
        Ref<PhysicsRecorder> crateRef(crateLog);
        // Gives one enter and then stays, so the pair is well established when the collider
        // leaves.
        Steps(3);
        ASSERT_EQ(zoneLog->Count("Enter"), 1);

        c.leave(crate, zone);
        // Destroy waits for the end of the frame, so this case needs one more step before the exit
        // can be checked. The others are checked with no step in between.
        if (c.atFrameEnd) Steps(1);
        ASSERT_TRUE(zoneRef);
        EXPECT_EQ(zoneLog->Count("Exit", "CrateTag"), 1) << "exit delivered by the call itself";
        // The last message is the exit. Its other collider must still have been alive on delivery,
        // so the exit has to go out before the object is torn down.
        EXPECT_TRUE(zoneLog->heard.back().otherAlive);
        // In the remaining cases the crate's recorder is inactive or gone, so its log is not read.
        if (c.crateSideHears) {
            ASSERT_TRUE(crateRef);
            EXPECT_EQ(crateLog->Count("Exit", "ZoneTag"), 1);
        }
        // Taken after the exit: three more steps must add neither a stay nor a second exit.
        int stays = zoneLog->Count("Stay");
        Steps(3);
        if (zoneRef) {
            EXPECT_EQ(zoneLog->Count("Stay"), stays);
            EXPECT_EQ(zoneLog->Count("Exit"), 1);
        }
        EXPECT_EQ(ErrorCount(), 0) << ::testing::PrintToString(Lines(LogLevel::Error));
    }
}

TEST_F(TriggerTest, AReenabledColliderEntersAgain) {
    auto* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* log = zone->AddComponent<PhysicsRecorder>();
    auto* crate = Box("Crate", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, false, "CrateTag");
    Body(crate, 1.0f, false);
    Steps(2);
    crate->SetActive(false);
    Steps(2);
    crate->SetActive(true);
    Steps(2);
    // The crate goes inactive after step 2, so its exit carries that number, and steps 3 and 4 are
    // silent. Once active again it starts with a new enter at step 5 instead of going on with
    // stays.
    EXPECT_EQ(log->Timeline("CrateTag"), "Enter@1 Stay@2 Exit@2 Enter@5 Stay@6");
}

// Destroying things from inside the messages must neither crash nor report the dead.
TEST_F(TriggerTest, ReceiversMayDestroyEitherSideDuringDelivery) {
    struct Killer : Behaviour {
        std::function<void(Collider&)> onEnter;
        void OnTriggerEnter(Collider& c) override { onEnter(c); }
    };
    struct Case {
        const char* name;
        bool immediate;
        bool killOther;
    };
    for (Case c :
         {Case{"Destroy other", false, true}, Case{"DestroyImmediate other", true, true},
          Case{"Destroy self", false, false}, Case{"DestroyImmediate self", true, false}}) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        auto* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
        auto* killer = zone->AddComponent<Killer>();
        killer->onEnter = [&, zone](Collider& other) {
            // Keep the destroy call last in this function. When the zone is the victim, its killer
            // and this very function object go with it, so nothing captured should be read
            // afterwards.
            GameObject* victim = c.killOther ? other.gameObject() : zone;
            if (c.immediate)
                DestroyImmediate(victim);
            else
                Destroy(victim);
        };
        auto* crate = Box("Crate", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
        Body(crate, 1.0f, false);
        auto* crateLog = crate->AddComponent<PhysicsRecorder>();
        Ref<PhysicsRecorder> crateRef(crateLog);
        // The enter comes in step 1; the other three steps give a wrong late message or an error
        // the chance to show.
        Steps(4);
        if (!c.killOther) {
            // The zone hears first. Gone at once, the crate never hears of the pair; gone at
            // the end of the frame, the crate hears the enter and then the exit.
            ASSERT_TRUE(crateRef);
            // The zone was given no tag, so the crate's log has it under "Untagged". The exit is
            // numbered 1 because the frame ends before step 2 begins.
            EXPECT_EQ(crateLog->Timeline("Untagged"), c.immediate ? "" : "Enter@1 Exit@1");
        }
        // Holds for all four cases. When the crate is the victim it is the only check, since the
        // crate's log may have gone with it.
        EXPECT_EQ(ErrorCount(), 0) << ::testing::PrintToString(Lines(LogLevel::Error));
    }
}

// Every receiver's messages in one list, "Enter:Self<Other", to show the order across pairs.
class SharedLog : public Behaviour {
public:
    // One list for all instances keeps the order between receivers, which a log per object would
    // lose. It is static and outlives the scene, so a test clears it before use.
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    void OnTriggerEnter(Collider& c) override { Add("Enter", c); }
    void OnTriggerStay(Collider& c) override { Add("Stay", c); }
    void OnTriggerExit(Collider& c) override { Add("Exit", c); }

private:
    // The receiver's name comes first: "Exit:West<C2" means that West heard C2 leave.
    void Add(const char* what, Collider& c) {
        Lines().push_back(std::string(what) + ":" + gameObject()->name() + "<" +
                          c.gameObject()->name());
    }
};

// One step's events in the order they come: the exits, then the enters, then the stays, each
// by the pair's colliders in creation order (the trigger side first within a pair), whatever
// order the crates were made or placed in.
TEST_F(TriggerTest, OneStepsEventsComeExitsThenEntersThenStaysEachInColliderOrder) {
    SharedLog::Lines().clear();
    auto* west = Box("West", {-3, 0, 0}, {2, 2, 2}, true);
    auto* east = Box("East", {3, 0, 0}, {2, 2, 2}, true);
    west->AddComponent<SharedLog>();
    east->AddComponent<SharedLog>();
    // Made from east to west, placed out of order.
    struct Crate {
        const char* name;
        float from, to;
    };
    // A crate is inside a zone while its centre is within 1 + 0.25 = 1.25 of the zone's: -4.25 to
    // -1.75 for West, 1.75 to 4.25 for East. Each crate jumps in a single step, so C2 leaves one
    // zone and enters the other in the same step.
    const Crate crates[] = {{"C1", 3, 3.2f},     // stays in East
                            {"C2", -3, 3},       // leaves West for East
                            {"C3", 9, -3},       // enters West
                            {"C4", -3.2f, -3},   // stays in West
                            {"C5", -9, 3.1f}};   // enters East
    std::vector<Rigidbody*> bodies;
    for (const Crate& c : crates) {
        auto* go = Box(c.name, {c.from, 0, 0}, {0.5f, 0.5f, 0.5f});
        go->AddComponent<SharedLog>();
        bodies.push_back(Body(go, 1.0f, false));
        // Several crates end up overlapping, such as C3 and C4 at x = -3. Kinematic bodies do not
        // push each other apart, so each stays where it was put.
        bodies.back()->SetIsKinematic(true);
    }
    // Settles the opening pairs, C1 in East and C2 and C4 in West. Their messages are then
    // cleared, so the list holds those of one step alone.
    Steps(2);
    SharedLog::Lines().clear();
    for (size_t i = 0; i < bodies.size(); ++i) bodies[i]->MovePosition({crates[i].to, 0, 0});
    Steps(1);
    // Within a kind the trigger decides first and the crate second: West<C3 comes before East<C2
    // although C2 is older than C3, and in East C2 comes before C5.
    const std::vector<std::string> expected = {
        "Exit:West<C2",  "Exit:C2<West",                                   // exits
        "Enter:West<C3", "Enter:C3<West", "Enter:East<C2", "Enter:C2<East",  // enters
        "Enter:East<C5", "Enter:C5<East",
        "Stay:West<C4",  "Stay:C4<West",  "Stay:East<C1",  "Stay:C1<East"};  // stays
    EXPECT_EQ(SharedLog::Lines(), expected);
}

// A behaviour hears the trigger messages its class overrides, and no others; an exit reaches a
// class that overrides nothing else.
TEST_F(TriggerTest, EachReceiverHearsTheMessagesItsClassOverrides) {
    struct Log {
        // A local struct cannot have a static data member, so the text is a static inside a member
        // function.
        static std::string& Text() {
            static std::string text;
            return text;
        }
    };
    struct EnterOnly : Behaviour {
        void OnTriggerEnter(Collider&) override { Log::Text() += "E"; }
    };
    struct StayOnly : Behaviour {
        void OnTriggerStay(Collider&) override { Log::Text() += "S"; }
    };
    struct ExitOnly : Behaviour {
        void OnTriggerExit(Collider&) override { Log::Text() += "X"; }
    };
    // The enter override comes from the base class, so a receiver's messages must include those
    // its bases override.
    struct EnterAndExit : EnterOnly {
        void OnTriggerExit(Collider&) override { Log::Text() += "X"; }
    };
    // Access is checked on the type a call is made through, so a call through Behaviour reaches an
    // override that is private here.
    class Private : public Behaviour {
        void OnTriggerExit(Collider&) override { Log::Text() += "X"; }
    };
    struct Case {
        const char* name;
        std::function<void(GameObject*)> add;
        const char* expected;  // enters, stays, exits in step order
    };
    const Case cases[] = {
        {"enter only", [](GameObject* g) { g->AddComponent<EnterOnly>(); }, "E"},
        {"stay only", [](GameObject* g) { g->AddComponent<StayOnly>(); }, "SS"},
        {"exit only", [](GameObject* g) { g->AddComponent<ExitOnly>(); }, "X"},
        {"inherited enter and own exit", [](GameObject* g) { g->AddComponent<EnterAndExit>(); },
         "EX"},
        {"private override", [](GameObject* g) { g->AddComponent<Private>(); }, "X"},
    };
    for (const Case& c : cases) {
        // Each class is tried on both sides of the pair, as the trigger's object and as the
        // body's.
        for (bool onZone : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (onZone ? " on the zone" : " on the crate"));
            Engine::Reset();
            Log::Text().clear();
            auto* zone = Box("Zone", {0, 0, 0}, {1, 1, 1}, true);
            auto* crate = Box("Crate", {-2, 0, 0}, {0.5f, 0.5f, 0.5f});
            Rigidbody* rb = Body(crate, 1.0f, false);
            rb->SetIsKinematic(true);
            c.add(onZone ? zone : crate);
            // In for three steps, then out.
            for (float x : {-2.0f, 0.0f, 0.1f, 0.2f, 2.0f, 2.0f}) {
                // The shapes overlap while |x| is below 0.5 + 0.25 = 0.75: -2 is outside, 0 brings
                // the enter, 0.1 and 0.2 a stay each, the first 2 the exit and the second 2
                // nothing.
                rb->MovePosition({x, 0, 0});
                Steps(1);
            }
            EXPECT_EQ(Log::Text(), c.expected);
        }
    }
}

// Receivers added to an object while a pair lasts hear from the next step on; removed ones,
// or ones whose destruction was asked for, hear nothing more.
TEST_F(TriggerTest, AReceiverAddedOrRemovedWhileInsideHearsFromTheNextStepOnly) {
    struct Labelled : Behaviour {
        explicit Labelled(std::string l) : label(std::move(l)) {}
        std::string label;
        static std::string& Text() {
            static std::string text;
            return text;
        }
        void OnTriggerStay(Collider&) override { Add("S"); }
        void OnTriggerExit(Collider&) override { Add("X"); }
        void Add(const char* what) {
            // Writes entries such as "late:S3 ", with label, message and step. The closing space
            // is part of the expected text.
            Text() += label + what + std::to_string(PhysicsRecorder::Now()) + " ";
        }
    };
    Labelled::Text().clear();
    auto* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* crate = Box("Crate", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    Body(crate, 1.0f, false);
    // Steps 1 and 2 pass with no receiver on the zone, so the first entry can only be from step 3.
    Steps(2);
    auto* late = zone->AddComponent<Labelled>("late:");
    auto* now = zone->AddComponent<Labelled>("now:");
    Steps(2);
    DestroyImmediate(now);
    Destroy(late);  // asked for: hears nothing more, though alive until the frame ends
    // Added between the same two steps in which the others are removed, so from step 5 on this is
    // the only receiver left.
    zone->AddComponent<Labelled>("last:");
    Steps(2);
    crate->transform()->SetPosition({5, 0, 0});
    Steps(1);
    // Within a step the receivers answer in the order they were added, "late" before "now". The
    // crate's jump to x = 5 is seen in step 7, which brings the exit.
    EXPECT_EQ(Labelled::Text(),
              "late:S3 now:S3 late:S4 now:S4 last:S5 last:S6 last:X7 ");
    EXPECT_EQ(ErrorCount(), 0) << ::testing::PrintToString(Lines(LogLevel::Error));
}

}  // namespace
