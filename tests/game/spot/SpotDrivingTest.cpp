// The spot with the physics layer's own trigger reports and the HUD's car.
#include <gtest/gtest.h>

#include <string>

#include "game/Scripts/Small/ParkingSensor.h"
#include "tests/game/spot/SpotScene.h"

namespace velbrook::spot_test {
namespace {

class SpotDrivingTest : public SpotTest {
protected:
    /// The HUD's car, with a parking collider over its footprint, standing in a spot turned
    /// `spotYaw` from it.
    void StartParked(float spotYaw) {
        StartAttempt();
        WireCountdown();
        GameObject* p = GameObject::Create("ParkingCollider");
        p->SetTag(ParkingSpot::PARKING_COLLIDER_TAG);
        p->transform()->SetParent(vehicle->transform(), false);
        p->transform()->SetLocalPosition({0, 0.6f, 0});
        parking = p->AddComponent<BoxCollider>();
        parking->SetIsTrigger(true);
        parking->SetSize({1.7f, 0.4f, 4.1f});
        MakeSpot({}, spotYaw, {3, 2, 6}, /*physics=*/true);
    }
    BoxCollider* parking = nullptr;
};

TEST_F(SpotDrivingTest, ACarComingToRestInTheSpotWinsAfterHoldingGreenFor1_8s) {
    StartParked(30.0f);
    ASSERT_TRUE(StepUntil([&] { return Green(); }, 300));
    ASSERT_EQ(spot->colliders.size(), 1u);
    EXPECT_EQ(spot->colliders[0].get(), parking) << "the car's body collider is not listed";
    EXPECT_EQ(countdownShows->shown, 1);
    EXPECT_TRUE(countdown->activeSelf());

    StepSeconds(1.7f);
    EXPECT_FALSE(ui->_levelFinished);
    EXPECT_EQ(countdownShows->shown, 1) << "one StartCountdown for the green";
    StepSeconds(0.15f);
    EXPECT_TRUE(ui->_levelFinished);
    EXPECT_FALSE(countdown->activeSelf());
}

TEST_F(SpotDrivingTest, NoseOutReportsAfter1_5sOfStayReportsUntilTheCarReachesOut) {
    StartParked(180.0f);
    StepSeconds(1.4f);
    EXPECT_EQ(WrongWayReports(), 0);
    StepSeconds(0.2f);
    const int first = WrongWayReports();
    EXPECT_GE(first, 1);
    StepSeconds(0.2f);
    EXPECT_GE(WrongWayReports(), first + 5) << "one per physics step";
    EXPECT_FALSE(Green());

    // The car's box reaches past the spot's end: the timer starts over.
    const Vector3 at = vehicle->transform()->position();
    vehicle->transform()->SetPosition({at.x, at.y, at.z + 1.5f});
    Step(3);
    EXPECT_FLOAT_EQ(spot->_parkedWrongWayTimer, 1.5f);
    const int afterReset = WrongWayReports();
    StepSeconds(0.5f);
    EXPECT_EQ(WrongWayReports(), afterReset);
}

/// Sensor zones on the car, all inside the spot's box: each is one more stay report per step.
class CarAndTrailerWrongWayTest : public SpotDrivingTest, public testing::WithParamInterface<int> {};

TEST_P(CarAndTrailerWrongWayTest, NoseOutReportsAfter1_5sWhateverElseStandsInTheBox) {
    const int zones = GetParam();
    StartAttempt();
    WireCountdown();
    GameObject* p = GameObject::Create("ParkingCollider");
    p->SetTag(ParkingSpot::PARKING_COLLIDER_TAG);
    p->transform()->SetParent(vehicle->transform(), false);
    p->transform()->SetLocalPosition({0, 0.6f, 0});
    auto* carBox = p->AddComponent<BoxCollider>();
    carBox->SetIsTrigger(true);
    carBox->SetSize({1.7f, 0.4f, 4.1f});
    for (int i = 0; i < zones; ++i) {
        GameObject* zone = GameObject::Create("Zone" + std::to_string(i));
        zone->transform()->SetParent(vehicle->transform(), false);
        zone->transform()->SetLocalPosition({0, 0.5f, i % 2 ? 1.5f : -1.5f});
        auto* box = zone->AddComponent<BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({0.5f, 0.5f, 0.5f});
        zone->AddComponent<ParkingSensor>();
    }
    // The trailer stands behind the car, facing the same way.
    Probe trailer = Trailer({0, 0.6f, -5.5f});
    // Held on its brakes, so it stands still: the rule counts only a car at rest.
    vehicle->brakes.brakeOffThrottleIntensity = 5.0f;
    vehicle->brakes.brakeWhileIdle = true;
    StepSeconds(1.0f);  // settled on its wheels

    // The spot faces the other way; the car is listed first and holds the wrong-way rule.
    MakeSpot({0, 0, -2.75f}, 180.0f, {3, 2, 12}, /*physics=*/true);
    Step(1, 0.02f);
    ASSERT_EQ(spot->colliders.size(), 2u);
    ASSERT_EQ(spot->colliders[0].get(), carBox);
    ASSERT_EQ(spot->colliders[1].get(), trailer.box);
    StepSeconds(1.4f);
    EXPECT_EQ(WrongWayReports(), 0);
    StepSeconds(0.2f);
    EXPECT_GE(WrongWayReports(), 1);
    EXPECT_FALSE(Green());
}

INSTANTIATE_TEST_SUITE_P(Sensors, CarAndTrailerWrongWayTest, testing::Values(0, 18),
                         [](const auto& info) { return std::to_string(info.param) + "Zones"; });

TEST_F(SpotDrivingTest, HidingAndShowingTheSpotKeepsTheCarListedOnce) {
    StartParked(0.0f);
    ASSERT_TRUE(StepUntil([&] { return Green(); }, 300));
    spot->gameObject()->SetActive(false);
    Step(3);
    spot->gameObject()->SetActive(true);
    Step(3);
    EXPECT_EQ(spot->colliders.size(), 1u);
    EXPECT_TRUE(Green());
    EXPECT_EQ(Marking(), "yellow") << "shows yellow, state kept";
}

}  // namespace
}  // namespace velbrook::spot_test
