// A survival level played through: real spots under "ParkingSpotManager", the HUD's car parked
// in whichever spot shows, the physics layer's own trigger reports.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/Scripts/Small/ParkingSpot.h"
#include "platform/physics/BoxCollider.h"
#include "tests/game/countdown/CountdownScene.h"

namespace velbrook::countdown_test {
namespace {

// Unlike the other countdown tests, nothing here calls StartCountdown(): the car's collider inside
// a spot's trigger has to bring it about.
class SurvivalRoadTest : public CountdownTest {
protected:
    /// Three live spots 15 m apart as the manager's children.
    void MakeRealSpots() {
        GameObject* go = GameObject::Create("ParkingSpotManager");
        // Built while inactive and switched on last, so the manager starts with its three children
        // in place.
        go->SetActive(false);
        spotManager = go->AddComponent<CheckpointManager>();
        spotManager->_survivalMode = true;
        for (int i = 0; i < 3; ++i) {
            GameObject* s = GameObject::Create("Spot" + std::to_string(i));
            s->transform()->SetParent(go->transform(), false);
            // Gives x = -15, 0 and 15. The boxes are 3 m wide, so the car can never touch two
            // spots at once.
            s->transform()->SetLocalPosition({-15.0f + 15.0f * static_cast<float>(i), 0, 0});
            auto* box = s->AddComponent<BoxCollider>();
            box->SetIsTrigger(true);
            box->SetSize({3, 2, 6});
            s->AddComponent<ParkingSpot>();
        }
        go->SetActive(true);
    }
    void AddParkingCollider() {
        GameObject* p = GameObject::Create("ParkingCollider");
        p->SetTag(ParkingSpot::PARKING_COLLIDER_TAG);
        // As a child of the vehicle the collider follows MoveCarTo() without further work.
        p->transform()->SetParent(vehicle->transform(), false);
        p->transform()->SetLocalPosition({0, 0.6f, 0});
        auto* box = p->AddComponent<BoxCollider>();
        box->SetIsTrigger(true);
        // Smaller than a spot's 3 by 6 m: centred, it leaves 0.65 m on each side and 0.95 m at
        // each end, so it can lie wholly inside.
        box->SetSize({1.7f, 0.4f, 4.1f});
    }
    void MoveCarTo(const Vector3& p) {
        // The car keeps its own height; the y of the given point is ignored.
        const float y = vehicle->transform()->position().y;
        vehicle->transform()->SetPosition({p.x, y, p.z});
    }
};

TEST_F(SurvivalRoadTest, FiveParkingsOnRandomSpotsWinLevel10) {
    Survival(10);  // quota 5, 90 s, 45 s a parking
    MakeRealSpots();
    Begin();
    AddParkingCollider();

    std::set<std::string> used;
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        GameObject* spot = spotManager->_curParkingSpot.get();
        ASSERT_NE(spot, nullptr);
        ASSERT_TRUE(spot->activeSelf());
        used.insert(spot->name());
        // Drive in: first reaching past the spot's end, then wholly inside.
        const Vector3 at = spot->transform()->position();
        // Moved 2 m along, the collider ends 2 + 2.05 = 4.05 m from the spot's centre, past the
        // spot's 3 m half-length, so it overlaps without being inside.
        MoveCarTo({at.x, 0, at.z + 2.0f});
        Step(5);
        MoveCarTo(at);
        ASSERT_TRUE(StepUntil([&] { return ui->_parkingCurrentCount == k; }, 400));
        if (k < 5) {
            EXPECT_FALSE(spot->activeSelf()) << "a used spot goes";
        }
    }
    EXPECT_TRUE(ui->_levelFinished);
    // Five parkings on three spots must repeat some, but none may be left out.
    EXPECT_EQ(used.size(), 3u) << "every spot in turn";
    EXPECT_EQ(count->text(), "4/5");
    // The fifth parking wins and adds nothing, so four bonuses count: 90 + 180 = 270 s. The car is
    // placed rather than driven, without a shift, so the clock has not run.
    EXPECT_FLOAT_EQ(ui->survivaltimer, 90.0f + 4 * 45.0f);
}

}  // namespace
}  // namespace velbrook::countdown_test
