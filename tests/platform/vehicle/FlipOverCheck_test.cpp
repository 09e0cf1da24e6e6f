#include "platform/vehicle/FlipOverCheck.h"

#include <gtest/gtest.h>

#include "tests/platform/vehicle/VehicleScene.h"

using namespace vehicle_test;

class FlipOverCheckTest : public testing_support::EngineFixture {
protected:
    void TearDown() override {
        VehicleHooks::Reset();
        EngineFixture::TearDown();
    }
    /// A car dropped onto its roof, with a flip-over check.
    FlipOverCheck* MakeUpsideDownCar() {
        MakeGround();
        car = MakeCar({3, 2.0f, 4}, false, Quaternion::Euler(0, 30, 180));
        return car->gameObject()->AddComponent<FlipOverCheck>();
    }
    float UpY() const { return car->transform()->up().y; }

    VehicleController* car = nullptr;
};

TEST_F(FlipOverCheckTest, ACarOnItsRoofIsFoundAndHandedToTheInstantRightingHook) {
    FlipOverCheck* flip = MakeUpsideDownCar();
    std::vector<double> calls;
    VehicleHooks::Get().flipOverInstantRighting = [&](FlipOverCheck& f) {
        EXPECT_EQ(&f, flip);
        calls.push_back(Time::timeAsDouble());
    };
    // Lands at about 0.4 s, is seen at the 0.5 s check, and must lie there a second.
    StepSeconds(1.4f);
    EXPECT_TRUE(flip->isFlipped());
    EXPECT_TRUE(calls.empty());
    StepSeconds(0.2f);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NEAR(calls[0], 1.5, 0.03);
    // The hook chose not to right it: it still lies there, and is found again later.
    EXPECT_LT(UpY(), -0.9f);
    StepSeconds(1.5f);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_LT(UpY(), -0.9f);
}

TEST_F(FlipOverCheckTest, WithoutAHookItRightsTheVehicleAtOnce) {
    FlipOverCheck* flip = MakeUpsideDownCar();
    StepSeconds(1.45f);
    ASSERT_LT(UpY(), -0.9f);
    Vector3 before = car->transform()->position();
    StepSeconds(0.1f);
    EXPECT_GT(UpY(), 0.99f);
    EXPECT_NEAR(car->transform()->position().x, before.x, 0.05f);
    EXPECT_NEAR(car->transform()->position().z, before.z, 0.05f);
    // Heading kept: it was turned 30 degrees.
    Vector3 f = car->transform()->forward();
    EXPECT_NEAR(std::atan2(f.x, f.z) * Mathf::Rad2Deg, 30.0f, 1.0f);
    StepSeconds(1.5f);
    EXPECT_EQ(car->groundedWheelCount(), 4);
    EXPECT_FALSE(flip->isFlipped());
}

TEST_F(FlipOverCheckTest, AHookCanAskForThePackagesRighting) {
    MakeUpsideDownCar();
    VehicleHooks::Get().flipOverInstantRighting = [](FlipOverCheck& f) { f.RightInstantly(); };
    StepSeconds(1.6f);
    EXPECT_GT(UpY(), 0.99f);
}

TEST_F(FlipOverCheckTest, GradualRightingTurnsItOverTimeWithoutTheHook) {
    FlipOverCheck* flip = MakeUpsideDownCar();
    flip->instantRighting = false;
    flip->rightingDuration = 1.0f;
    bool hooked = false;
    VehicleHooks::Get().flipOverInstantRighting = [&](FlipOverCheck&) { hooked = true; };
    StepSeconds(1.6f);
    EXPECT_TRUE(flip->isRighting());
    float halfway = 0;
    StepSeconds(0.45f);
    halfway = UpY();
    EXPECT_GT(halfway, -0.6f);
    EXPECT_LT(halfway, 0.6f);
    StepSeconds(0.7f);
    EXPECT_FALSE(flip->isRighting());
    EXPECT_GT(UpY(), 0.99f);
    StepSeconds(1.5f);
    EXPECT_EQ(car->groundedWheelCount(), 4);
    EXPECT_FALSE(hooked);
}

TEST_F(FlipOverCheckTest, AnUprightOrMovingCarIsNotFlipped) {
    MakeGround();
    VehicleController* upright = MakeCar();
    auto* a = upright->gameObject()->AddComponent<FlipOverCheck>();
    // On its side but still sliding fast: not yet.
    VehicleController* sliding = MakeCar({10, 1.0f, 0}, false, Quaternion::Euler(0, 0, 90));
    auto* b = sliding->gameObject()->AddComponent<FlipOverCheck>();
    sliding->rigidbody->SetVelocity({0, 0, 8});
    int calls = 0;
    VehicleHooks::Get().flipOverInstantRighting = [&](FlipOverCheck&) { ++calls; };
    StepSeconds(0.6f);
    EXPECT_FALSE(a->isFlipped());
    EXPECT_FALSE(b->isFlipped());
    StepSeconds(3.0f);
    EXPECT_FALSE(a->isFlipped());
    EXPECT_GE(calls, 1);  // the sliding one, once it came to rest on its side
}
