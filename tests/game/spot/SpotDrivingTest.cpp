// The spot with the physics layer's own trigger reports and the HUD's car.
#include <gtest/gtest.h>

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
