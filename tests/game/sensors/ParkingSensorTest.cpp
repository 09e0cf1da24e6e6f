#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <set>

#include "game/Scripts/Small/Checkpoint.h"
#include "game/Scripts/Small/FailTrigger.h"
#include "game/Scripts/Small/ParkingSpot.h"
#include "game/Scripts/Small/RedLightTrigger.h"
#include "tests/game/sensors/SensorScene.h"
#include "tests/support/EngineFixture.h"

namespace sensor_test {
namespace {

using testing_support::EngineFixture;

class ParkingSensorTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        car = MakeCar();
    }

    /// A rear zone 2 m wide and 4 m deep (car space z -1..-5), measuring from the bumper at
    /// z = -1.
    ParkingSensor* MakeDeepZone() {
        GameObject* bumper = Child(car->transform(), "Bumper", {0, 0, -1.0f});
        return MakeZone(car->transform(), "Zone", {0, 0, -3.0f}, {2, 1, 4}, true,
                        bumper->transform());
    }

    VehicleController* car = nullptr;
};

TEST_F(ParkingSensorTest, ZoneShowsItsMarkerExactlyWhileSomethingIsInside) {
    ParkingSensor* zone = MakeZone(car->transform(), "Zone", {0, 0, -2}, {2, 1, 2}, false);
    GameObject* marker = zone->_SensorVisualToEnableWhenColliding.get();
    Step(3);
    EXPECT_FALSE(zone->_colliding);
    EXPECT_FALSE(marker->activeSelf());

    GameObject* post = MakeObstacle("Post", {0, 0, -2}, {0.2f, 0.2f, 0.2f});
    Step(3);
    EXPECT_TRUE(zone->_colliding);
    EXPECT_TRUE(marker->activeSelf());

    // A second thing inside, then the first leaves: still occupied.
    GameObject* cone = MakeObstacle("Cone", {0.5f, 0, -2.5f}, {0.2f, 0.2f, 0.2f});
    Step(3);
    post->transform()->SetPosition({0, 0, -10});
    Step(3);
    EXPECT_TRUE(zone->_colliding);

    Destroy(cone);
    Step(3);
    EXPECT_FALSE(zone->_colliding);
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_EQ(zone->GetDistance(), ParkingSensor::NO_DISTANCE);
}

TEST_F(ParkingSensorTest, TriggerBoxesAreNoObstaclesSolidCollidersCountWhateverTheirTag) {
    ParkingSensor* zone = MakeDeepZone();
    struct Case {
        const char* tag;
        bool trigger;
        bool counts;
    };
    const Case cases[] = {
        {"ParkingCollider", true, false},  // a vehicle's parking box
        {"Untagged", false, true},
        {"Road", false, true},
        {"Vehicle", false, true},
        {"ParkingCollider", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.trigger ? " trigger" : " solid"));
        GameObject* thing = MakeObstacle("Thing", {0, 0, -3.0f}, {1, 1, 0.2f});
        thing->SetTag(c.tag);
        thing->GetComponent<BoxCollider>()->SetIsTrigger(c.trigger);
        StepSeconds(1.1f);  // a measurement is due within a second
        EXPECT_EQ(zone->_colliding, c.counts);
        EXPECT_EQ(zone->GetDistance() < ParkingSensor::NO_DISTANCE, c.counts);
        Destroy(thing);
        Step(3);
        ASSERT_FALSE(zone->_colliding);
    }
}

TEST_F(ParkingSensorTest, AZoneBesideEachKindOfTriggerBoxOfALevelSeesNothing) {
    ParkingSensor* zone = MakeDeepZone();
    // Each kind stands across the zone in turn, as the physics reports it.
    auto triggerBox = [](const std::string& name) {
        GameObject* go = MakeObstacle(name, {0, 0, -3.0f}, {3, 2, 1});
        go->GetComponent<BoxCollider>()->SetIsTrigger(true);
        return go;
    };
    struct Kind {
        const char* name;
        std::function<GameObject*()> make;
    };
    const Kind kinds[] = {
        {"parking spot",
         [&] {
             GameObject* go = triggerBox("ParkingSpot");
             go->AddComponent<velbrook::ParkingSpot>();
             return go;
         }},
        {"checkpoint",
         [&] {
             GameObject* go = triggerBox("Checkpoint");
             go->AddComponent<velbrook::Checkpoint>();
             return go;
         }},
        {"fail zone",
         [&] {
             GameObject* go = triggerBox("FailZone");
             go->AddComponent<velbrook::FailTrigger>()->_bc = go->GetComponent<BoxCollider>();
             return go;
         }},
        {"red-light zone",
         [&] {
             GameObject* go = triggerBox("RedLightZone");
             go->AddComponent<velbrook::RedLightTrigger>();
             return go;
         }},
        {"another car's sensor zone",
         [&] {
             VehicleController* other = MakeCar("OtherCar", {0, 0, -6.0f});
             ParkingSensor* theirs =
                 MakeZone(other->transform(), "TheirZone", {0, 0, 3.0f}, {2, 1, 2}, true);
             return theirs->transform()->parent()->gameObject();
         }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        GameObject* thing = kind.make();
        StepSeconds(1.1f);
        EXPECT_FALSE(zone->_colliding);
        EXPECT_EQ(zone->GetDistance(), ParkingSensor::NO_DISTANCE);
        for (ParkingSensor* theirs : thing->GetComponentsInChildren<ParkingSensor>())
            EXPECT_FALSE(theirs->_colliding) << "nor does theirs see ours";
        Destroy(thing);
        Step(2);
    }
    // Something solid in the same place is seen.
    MakeObstacle("Post", {0, 0, -3.0f}, {0.3f, 1, 0.3f});
    Step(3);
    EXPECT_TRUE(zone->_colliding);
}

TEST_F(ParkingSensorTest, SwitchedOffZoneForgetsWhatWasInside) {
    ParkingSensor* zone = MakeDeepZone();
    GameObject* marker = zone->_SensorVisualToEnableWhenColliding.get();
    MakeObstacle("Wall", {0, 0, -3.0f}, {3, 1, 0.2f});
    Step(3);
    ASSERT_TRUE(zone->_colliding);
    ASSERT_LT(zone->GetDistance(), ParkingSensor::NO_DISTANCE);

    zone->gameObject()->SetActive(false);
    // Nothing reaches an inactive zone, so it must not go on reporting the wall.
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_FALSE(zone->_colliding);
    EXPECT_EQ(zone->GetDistance(), ParkingSensor::NO_DISTANCE);

    zone->gameObject()->SetActive(true);
    Step(3);  // the wall is reported again as it is still there
    EXPECT_TRUE(zone->_colliding);
    EXPECT_TRUE(marker->activeSelf());
}

TEST_F(ParkingSensorTest, DistanceToTheClosestPointOnlyFallsWhileOccupied) {
    ParkingSensor* zone = MakeDeepZone();
    // Wall face 1.5 m behind the bumper.
    GameObject* wall = MakeObstacle("Wall", {0, 0, -2.6f}, {3, 1, 0.2f});
    Step(4);  // enter, then the first stay measures at once
    EXPECT_NEAR(zone->GetDistance(), 1.5f, 1e-4f);

    // Farther away: the smaller distance stays.
    wall->transform()->SetPosition({0, 0, -3.6f});
    StepSeconds(1.5f);
    EXPECT_NEAR(zone->GetDistance(), 1.5f, 1e-4f);

    // Closer: taken at the next measurement.
    wall->transform()->SetPosition({0, 0, -1.6f});
    StepSeconds(1.1f);
    EXPECT_NEAR(zone->GetDistance(), 0.5f, 1e-4f);

    // Empty: back to nothing at once.
    wall->transform()->SetPosition({0, 0, -20.0f});
    Step(2);
    EXPECT_EQ(zone->GetDistance(), ParkingSensor::NO_DISTANCE);
}

TEST_F(ParkingSensorTest, ZoneWithoutMeasuringKeepsNoDistance) {
    ParkingSensor* zone = MakeDeepZone();
    zone->_measureDistance = false;
    MakeObstacle("Wall", {0, 0, -2.6f}, {3, 1, 0.2f});
    StepSeconds(1.5f);
    EXPECT_TRUE(zone->_colliding);
    EXPECT_EQ(zone->GetDistance(), ParkingSensor::NO_DISTANCE);
}

// Backing up slowly toward one wall or two posts the same distance away: every measurement
// lowers the distance, so the number of different values counts the measurements. The zone
// has one timer, drained by every collider inside, so two colliders measure twice as often.
struct MeasureCase {
    int obstacles;
    int measurements;
};
class MeasurementRateTest : public ParkingSensorTest,
                            public ::testing::WithParamInterface<MeasureCase> {};

TEST_P(MeasurementRateTest, SharedTimerIsDrainedByEachColliderInside) {
    ParkingSensor* zone = MakeDeepZone();
    if (GetParam().obstacles == 1) {
        MakeObstacle("Wall", {0, 0, -4.4f}, {3, 1, 0.2f});
    } else {
        MakeObstacle("PostL", {-0.6f, 0, -4.4f}, {0.2f, 1, 0.2f});
        MakeObstacle("PostR", {0.6f, 0, -4.4f}, {0.2f, 1, 0.2f});
    }
    SetSpeed(car, 0.5f);
    std::set<float> seen;
    const int frames = 135;  // 2.25 s: measurements at 0, (0.5,) 1, (1.5,) 2
    for (int i = 0; i < frames; ++i) {
        Step();
        if (zone->GetDistance() < ParkingSensor::NO_DISTANCE) seen.insert(zone->GetDistance());
    }
    EXPECT_EQ(static_cast<int>(seen.size()), GetParam().measurements);
}

INSTANTIATE_TEST_SUITE_P(Colliders, MeasurementRateTest,
                         ::testing::Values(MeasureCase{1, 3}, MeasureCase{2, 5}));

TEST_F(ParkingSensorTest, OnlyTheColliderWhoseStepRunsTheTimerOutIsMeasured) {
    ParkingSensor* zone = MakeDeepZone();
    MakeObstacle("Far", {0, 0, -4.1f}, {0.2f, 1, 0.2f});  // face 3 m behind the bumper
    Step(4);
    ASSERT_NEAR(zone->GetDistance(), 3.0f, 1e-4f);

    // A nearer post comes in: neither its arrival nor the far post's stays measure it before
    // the shared timer runs out.
    GameObject* nearPost = MakeObstacle("Near", {0.5f, 0, -20.0f}, {0.2f, 1, 0.2f});
    StepSeconds(0.2f);
    nearPost->transform()->SetPosition({0.5f, 0, -2.1f});
    Step(5);
    EXPECT_NEAR(zone->GetDistance(), 3.0f, 1e-4f);
    // Its own turn comes within a run-out or two.
    EXPECT_TRUE(StepUntil([&] { return zone->GetDistance() < 3.0f; }, 90));
    EXPECT_NEAR(zone->GetDistance(), std::sqrt(0.4f * 0.4f + 1.0f), 1e-4f);
}

}  // namespace
}  // namespace sensor_test
