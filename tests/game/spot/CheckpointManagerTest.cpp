// Checkpoints in order, the parking spot after the last, trailer levels waiting for the scene,
// and the survival rotation of spots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "game/Scripts/Small/Checkpoint.h"
#include "game/Scripts/Small/CheckpointManager.h"
#include "game/Scripts/Small/ParkingSpot.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/EngineFixture.h"

namespace velbrook::spot_test {
namespace {

using namespace engine;

// Plays checkpoint levels and survival levels against the manager and reads the outcome from which
// objects are active. The helpers build the scene and a frame step lets the manager start. The
// tests then report progress themselves, mostly by calling OnTriggerEnter or ParkingSpotReached
// directly, so order and timing stay under their control. The fixtures keep raw pointers into the
// scene, so a test that builds a second level must destroy the first manager and drop stale
// pointers before reading state again.
class CheckpointTest : public testing_support::EngineFixture {
protected:
    static GameObject* Hidden(const std::string& name, GameObject* parent) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    }

    /// "ParkingSpotManager" with `count` checkpoints, each with its two markers, and a parking
    /// spot elsewhere in the scene. The manager starts on the next frame.
    void MakeCheckpointLevel(int count, bool trailer = false) {
        spotObject = GameObject::Create("ParkingSpot");
        // The spot needs its box: a ParkingSpot without one logs an error, which would upset the
        // error count checked later.
        spotObject->AddComponent<BoxCollider>()->SetIsTrigger(true);
        spotObject->AddComponent<ParkingSpot>();
        GameObject* go = GameObject::Create("ParkingSpotManager");
        // Kept inactive until the mode flag is set and the children are attached, so the manager
        // does not run on a half-built level.
        go->SetActive(false);
        manager = go->AddComponent<CheckpointManager>();
        manager->_trailerMode = trailer;
        for (int i = 0; i < count; ++i) {
            GameObject* c = GameObject::Create("Checkpoint" + std::to_string(i));
            c->transform()->SetParent(go->transform(), false);
            auto* checkpoint = c->AddComponent<Checkpoint>();
            checkpoint->_activeState = Hidden("Active", c);
            checkpoint->_reachedState = Hidden("Reached", c);
            // The index here is also the child order under the manager, which the tests take as
            // the order of driving.
            checkpoints.push_back(checkpoint);
        }
        go->SetActive(true);
    }

    /// A collider that stands for the vehicle passing through.
    Collider* Vehicle(const std::string& tag = Checkpoint::VEHICLE_TAG) {
        GameObject* go = GameObject::Create("Vehicle_" + tag);
        go->SetTag(tag);
        auto* box = go->AddComponent<BoxCollider>();
        // Switched off so that physics reports nothing for it. Its box would otherwise overlap the
        // spot's trigger at the origin; the tests hand it to OnTriggerEnter instead.
        box->SetEnabled(false);
        return box;
    }

    /// Which checkpoints show their active marker, as a string of 0 and 1.
    std::string Shown() const {
        std::string s;
        // Position i is checkpoint i, so "010" means that just the second of three is waiting for
        // the vehicle.
        for (Checkpoint* c : checkpoints) s += c->_activeState->activeSelf() ? '1' : '0';
        return s;
    }

    GameObject* spotObject = nullptr;
    CheckpointManager* manager = nullptr;
    std::vector<Checkpoint*> checkpoints;
};

TEST_F(CheckpointTest, CheckpointsAreReachedInOrderAndTheSpotShowsAfterTheLast) {
    MakeCheckpointLevel(3);
    Step();
    EXPECT_EQ(Shown(), "100");
    // The spot was created active, so being hidden here is the manager's doing.
    EXPECT_FALSE(spotObject->activeSelf());
    EXPECT_EQ(manager->ParkingSpot.get(), spotObject) << "found in the scene";
    Collider* car = Vehicle();

    checkpoints[1]->OnTriggerEnter(*car);  // out of order: nothing
    EXPECT_EQ(Shown(), "100");
    EXPECT_EQ(manager->_currentCheckpoint, 0);

    checkpoints[0]->OnTriggerEnter(*car);
    EXPECT_EQ(Shown(), "010");
    EXPECT_TRUE(checkpoints[0]->_reachedState->activeSelf());
    checkpoints[0]->OnTriggerEnter(*car);  // again: counts once
    EXPECT_EQ(manager->_currentCheckpoint, 1);

    checkpoints[1]->OnTriggerEnter(*car);
    EXPECT_EQ(Shown(), "001");
    EXPECT_FALSE(spotObject->activeSelf());
    checkpoints[2]->OnTriggerEnter(*car);
    EXPECT_EQ(Shown(), "000");
    EXPECT_TRUE(spotObject->activeSelf());
    EXPECT_TRUE(spotObject->GetComponent<ParkingSpot>()->_activated) << "shown spots go live";

    // Reached markers go after 1.5 s of game time, and wait while paused.
    StepSeconds(1.0f);
    EXPECT_TRUE(checkpoints[0]->_reachedState->activeSelf());
    // If paused time counted, this second would bring the total to 2.0 s and the marker would
    // already be gone at the next check.
    Time::SetTimeScale(0.0f);
    StepSeconds(1.0f);
    EXPECT_TRUE(checkpoints[0]->_reachedState->activeSelf());
    Time::SetTimeScale(1.0f);
    // Game time is now 1.0 + 0.6 = 1.6 s, just past the 1.5 s limit.
    StepSeconds(0.6f);
    EXPECT_FALSE(checkpoints[0]->_reachedState->activeSelf());
    // No frame passed between the three entries, so the last marker runs out together with the
    // first.
    EXPECT_FALSE(checkpoints[2]->_reachedState->activeSelf());
    EXPECT_EQ(ErrorCount(), 0) << testing::PrintToString(Lines(LogLevel::Error));
}

TEST_F(CheckpointTest, OnlyTheVehiclesRedLightColliderReachesACheckpoint) {
    MakeCheckpointLevel(2);
    Step();
    // Checkpoint 0 is the one waiting, so the tag is the sole reason left to refuse these
    // colliders.
    for (const char* tag : {"ParkingCollider", "VehicleColliders", "Untagged"})
        checkpoints[0]->OnTriggerEnter(*Vehicle(tag));
    EXPECT_EQ(Shown(), "10");
    EXPECT_FALSE(checkpoints[0]->_reachedState->activeSelf());
}

TEST_F(CheckpointTest, ThroughItsTriggerWhenTheVehicleDrivesIn) {
    MakeCheckpointLevel(2);
    // Only the first checkpoint gets a collider. Both stand at the same place, so a box on the
    // second could let the car reach it too and spoil the "01" below.
    checkpoints[0]->gameObject()->AddComponent<BoxCollider>()->SetIsTrigger(true);
    Step();
    GameObject* car = GameObject::Create("Car");
    car->transform()->SetPosition({0, 0, -5});
    auto* body = car->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    GameObject* probe = GameObject::Create("Probe");
    probe->SetTag(Checkpoint::VEHICLE_TAG);
    // The tag sits on the child while the Rigidbody sits on the parent, so the checkpoint has to
    // judge the collider that entered, not the body that carries it.
    probe->transform()->SetParent(car->transform(), false);
    probe->AddComponent<BoxCollider>()->SetIsTrigger(true);
    body->SetVelocity({0, 0, 5});
    // From z = -5 at 5 units a second the car is at the checkpoint within about a second. The
    // limit makes a missed trigger fail instead of looping on.
    ASSERT_TRUE(StepUntil([&] { return manager->_currentCheckpoint == 1; }, 120));
    EXPECT_EQ(Shown(), "01");
}

TEST_F(CheckpointTest, NoCheckpointsShowsTheSpotAtOnceEvenInTrailerLevels) {
    for (bool trailer : {false, true}) {
        SCOPED_TRACE(trailer);
        MakeCheckpointLevel(0, trailer);
        // Hidden by hand first, so the check below proves that the manager showed it.
        spotObject->SetActive(false);
        Step();
        EXPECT_TRUE(spotObject->activeSelf());
        // Manager and spot both go before the next pass, because the manager finds its spot by
        // searching the scene and could pick up the old one.
        DestroyImmediate(manager->gameObject());
        DestroyImmediate(spotObject);
        Step();
    }
}

TEST_F(CheckpointTest, TrailerLevelsShowNothingUntilTheSceneActivatesTheFirst) {
    MakeCheckpointLevel(2, /*trailer=*/true);
    Step(5);
    EXPECT_EQ(Shown(), "00");
    Collider* car = Vehicle();
    checkpoints[0]->OnTriggerEnter(*car);
    EXPECT_EQ(manager->_currentCheckpoint, 0) << "not reachable yet";

    // Stands in for the scene's own call. After it the chain runs by itself: reaching the first
    // checkpoint activates the second.
    checkpoints[0]->Activate();
    EXPECT_EQ(Shown(), "10");
    checkpoints[0]->OnTriggerEnter(*car);
    EXPECT_EQ(Shown(), "01");
    checkpoints[1]->OnTriggerEnter(*car);
    EXPECT_TRUE(spotObject->activeSelf());
}

TEST_F(CheckpointTest, ACheckpointWithoutAManagerOnlyMarksItselfReached) {
    GameObject* go = GameObject::Create("LoneCheckpoint");
    auto* checkpoint = go->AddComponent<Checkpoint>();
    checkpoint->_reachedState = Hidden("Reached", go);
    // Neither a frame nor a call to Activate came before this, so a lone checkpoint is reachable
    // from the start. It has no active marker either, and reaching it must cope with that.
    checkpoint->OnTriggerEnter(*Vehicle());
    EXPECT_FALSE(checkpoint->_enabled);
    EXPECT_TRUE(checkpoint->_reachedState->activeSelf());
    StepSeconds(1.6f);
    EXPECT_FALSE(checkpoint->_reachedState->activeSelf());
}

// ---- survival ----

class SurvivalSpotsTest : public testing_support::EngineFixture {
protected:
    /// "ParkingSpotManager" in survival with the named spots as children, all shown at first.
    void MakeSurvival(const std::vector<std::string>& names, bool trailer = false) {
        GameObject* go = GameObject::Create("ParkingSpotManager");
        go->SetActive(false);
        manager = go->AddComponent<CheckpointManager>();
        manager->_survivalMode = true;
        manager->_trailerMode = trailer;
        for (const std::string& name : names) {
            GameObject* s = GameObject::Create(name);
            s->transform()->SetParent(go->transform(), false);
            // The list only grows here, so a test that builds another level clears it first;
            // otherwise ShownSpot would read destroyed objects.
            spots.push_back(s);
        }
        go->SetActive(true);
        Step();
    }
    /// The one spot shown, "" for none, "several" for more.
    std::string ShownSpot() const {
        std::string shown;
        // Once two spots are active the result stays "several", however many more follow.
        for (GameObject* s : spots)
            if (s->activeSelf()) shown = shown.empty() ? s->name() : "several";
        return shown;
    }
    std::string Current() const {
        return manager->_curParkingSpot ? manager->_curParkingSpot->name() : "";
    }

    CheckpointManager* manager = nullptr;
    std::vector<GameObject*> spots;
};

TEST_F(SurvivalSpotsTest, EachCycleUsesEverySpotOnceAndNoSpotComesTwiceInARow) {
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        // Seeded before the level is built, because the first spot is already drawn in the frame
        // that MakeSurvival steps.
        Random::InitState(seed);
        spots.clear();
        MakeSurvival({"A", "B", "C", "D"});
        std::vector<std::string> order{ShownSpot()};
        for (int i = 0; i < 13; ++i) {
            manager->ParkingSpotReached();
            order.push_back(ShownSpot());
            // Compares the scene with the manager's own record, which also rules out "several" and
            // an empty screen.
            ASSERT_EQ(order.back(), Current());
        }
        // The first cycle holds all four; every later one the three not used last.
        std::set<std::string> first(order.begin(), order.begin() + 4);
        EXPECT_EQ(first.size(), 4u);
        // The 14 entries split into indices 0 to 3, then cycles at 4, 7 and 10. Index 13 is left
        // over and is covered by the neighbour check below.
        for (size_t start = 4; start + 3 <= order.size(); start += 3) {
            std::set<std::string> cycle(order.begin() + static_cast<long>(start),
                                        order.begin() + static_cast<long>(start) + 3);
            EXPECT_EQ(cycle.size(), 3u);
            EXPECT_EQ(cycle.count(order[start - 1]), 0u) << "the spot just used";
        }
        for (size_t i = 1; i < order.size(); ++i) EXPECT_NE(order[i], order[i - 1]);
        DestroyImmediate(manager->gameObject());
    }
}

TEST_F(SurvivalSpotsTest, StartingOnBTheNextTwoAreAAndC) {
    // Find a seed whose first draw is B.
    for (std::uint32_t seed = 1;; ++seed) {
        // Ends the search with a failure after seed 199 if B never comes first.
        ASSERT_LT(seed, 200u);
        Random::InitState(seed);
        spots.clear();
        MakeSurvival({"A", "B", "C"});
        // Leaves this level standing for the steps below; the levels of rejected seeds are
        // destroyed.
        if (ShownSpot() == "B") break;
        DestroyImmediate(manager->gameObject());
    }
    manager->ParkingSpotReached();
    const std::string second = ShownSpot();
    manager->ParkingSpotReached();
    const std::string third = ShownSpot();
    // Compared as sets, since either order of A and C is right.
    EXPECT_EQ(std::set<std::string>({second, third}), std::set<std::string>({"A", "C"}));
    manager->ParkingSpotReached();
    // A new cycle starts here and leaves out the spot just used, so one of the other two must
    // come.
    EXPECT_NE(ShownSpot(), third);
    EXPECT_NE(ShownSpot(), "several");
}

TEST_F(SurvivalSpotsTest, TwoSpotsAlternate) {
    MakeSurvival({"A", "B"});
    std::string last = ShownSpot();
    for (int i = 0; i < 6; ++i) {
        manager->ParkingSpotReached();
        // With two spots, each cycle after the first holds just the other one, so the outcome is
        // fixed and no seed is needed.
        EXPECT_NE(ShownSpot(), last);
        EXPECT_NE(ShownSpot(), "several");
        last = ShownSpot();
    }
}

TEST_F(SurvivalSpotsTest, TrailerLevelsDrawTheFirstSpotButLeaveItHidden) {
    MakeSurvival({"A", "B", "C"}, /*trailer=*/true);
    EXPECT_EQ(ShownSpot(), "");
    // The draw has been made although nothing is shown, so the later call reveals this spot.
    ASSERT_NE(Current(), "");
    manager->SurvivalTrailerShowParkingSpot();
    EXPECT_EQ(ShownSpot(), Current());
    // From then on as in any survival level.
    manager->ParkingSpotReached();
    EXPECT_EQ(ShownSpot(), Current());
}

TEST_F(SurvivalSpotsTest, ASingleSpotIsUsedAgainAndNoSpotsIsLogged) {
    MakeSurvival({"Only"});
    EXPECT_EQ(ShownSpot(), "Only");
    manager->ParkingSpotReached();
    // Leaving out the spot just used would empty the cycle, so a lone spot is exempt from that
    // rule.
    EXPECT_EQ(ShownSpot(), "Only");
    EXPECT_EQ(ErrorCount(), 0);

    DestroyImmediate(manager->gameObject());
    spots.clear();
    MakeSurvival({});
    EXPECT_EQ(ErrorCount(), 1);
    // With no spots there is nothing to move on to; the call must leave the current spot null.
    manager->ParkingSpotReached();
    EXPECT_EQ(Current(), "");
}

}  // namespace
}  // namespace velbrook::spot_test
