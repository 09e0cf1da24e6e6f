/*
 * Exercises how a switcher keeps one of several vehicles in use while the rest are put away. Most
 * tests build three vehicles with MakeSwitcher, set options, then call Step so the switcher
 * starts, and check the outcome through ExpectActive. Options and hooks therefore have to be set
 * before that first Step. The last test uses no switcher and looks at the active vehicle that
 * VehicleController tracks by itself.
 */
#include "platform/vehicle/VehicleSwitcher.h"

#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/vehicle/OrbitCameraRig.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleHooks.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

class VehicleSwitcherTest : public testing_support::EngineFixture {
protected:
    void TearDown() override {
        // Hooks set by a test may capture its locals by reference, and those are gone once the
        // test body returns, so the hooks are dropped before the engine is torn down.
        VehicleHooks::Reset();
        EngineFixture::TearDown();
    }
    /// Three vehicles (no physics needed for switching) under a switcher that has not started.
    VehicleSwitcher* MakeSwitcher(bool deactivate) {
        GameObject* root = GameObject::Create("Showroom");
        auto* sw = root->AddComponent<VehicleSwitcher>();
        sw->deactivateInactiveVehicles = deactivate;
        for (int i = 0; i < 3; ++i) {
            GameObject* v = GameObject::Create("V" + std::to_string(i));
            v->transform()->SetParent(root->transform(), false);
            sw->vehicles.push_back(v->AddComponent<VehicleController>());
        }
        return sw;
    }
    // Checks every vehicle, not just the chosen one, so a vehicle left half switched fails too.
    // The index must be 0 to 2, as it is also used to look up the expected active vehicle.
    static void ExpectActive(VehicleSwitcher* sw, int index, bool deactivate) {
        for (int i = 0; i < 3; ++i) {
            VehicleController* v = sw->vehicles[static_cast<size_t>(i)].get();
            SCOPED_TRACE(i);
            EXPECT_EQ(v->enabled(), i == index);
            EXPECT_EQ(v->gameObject()->tag(), i == index ? "Vehicle" : "InactiveVehicle");
            // With deactivate false all three objects stay active and only the enabled flag and
            // tag differ; with true, index 1 leaves just V1 active.
            EXPECT_EQ(v->gameObject()->activeSelf(), i == index || !deactivate);
        }
        EXPECT_EQ(VehicleController::ActiveVehicle(), sw->vehicles[static_cast<size_t>(index)].get());
        EXPECT_EQ(sw->activeVehicle(), VehicleController::ActiveVehicle());
    }
};

TEST_F(VehicleSwitcherTest, StartBringsOutTheActiveVehicleAndPutsTheOthersAway) {
    for (bool deactivate : {false, true}) {
        SCOPED_TRACE(deactivate);
        // The second pass needs a new engine, or the first pass's vehicles would still be around.
        Engine::Reset();
        VehicleSwitcher* sw = MakeSwitcher(deactivate);
        sw->activeVehicleIndex = 1;
        Step();
        ExpectActive(sw, 1, deactivate);

        sw->ChangeVehicle(2);
        ExpectActive(sw, 2, deactivate);
        // Stepping wraps at both ends: next from 2 gives 0, and previous from 0 gives 2.
        sw->NextVehicle();
        ExpectActive(sw, 0, deactivate);
        sw->PreviousVehicle();
        ExpectActive(sw, 2, deactivate);
    }
}

TEST_F(VehicleSwitcherTest, AnIndexOutOfRangeChangesNothing) {
    VehicleSwitcher* sw = MakeSwitcher(true);
    Step();
    // Valid indices are 0 to 2, so these two calls lie just past each end and each logs one
    // warning.
    sw->ChangeVehicle(3);
    sw->ChangeVehicle(-1);
    EXPECT_EQ(WarningCount(), 2);
    ExpectActive(sw, 0, true);
}

TEST_F(VehicleSwitcherTest, NotStartingInAVehiclePutsEveryVehicleAway) {
    VehicleSwitcher* sw = MakeSwitcher(true);
    sw->startInVehicle = false;
    Step();
    for (auto& v : sw->vehicles) {
        EXPECT_FALSE(v->enabled());
        EXPECT_FALSE(v->gameObject()->activeSelf());
    }
    EXPECT_EQ(VehicleController::ActiveVehicle(), nullptr);
    // Having put everything away, the switcher can still bring a vehicle out later.
    sw->ChangeVehicle(1);
    ExpectActive(sw, 1, true);
}

TEST_F(VehicleSwitcherTest, HooksRunAtTheStartBeforeActivationAndAfterEachActivation) {
    std::vector<std::string> calls;
    VehicleHooks::Get().switcherStart = [&](VehicleSwitcher& sw) {
        calls.push_back("start");
        sw.activeVehicleIndex = 2;  // the game picks the player's vehicle here
    };
    VehicleHooks::Get().switcherActivated = [&](VehicleSwitcher& sw, int index) {
        // By now the vehicle is out and the others are away.
        VehicleController* v = sw.vehicles[static_cast<size_t>(index)].get();
        EXPECT_TRUE(v->enabled());
        EXPECT_EQ(v->gameObject()->tag(), "Vehicle");
        EXPECT_TRUE(v->gameObject()->activeSelf());
        // Vehicle 0 is never chosen here, so it must be away in both calls, for index 2 and for
        // index 1.
        EXPECT_EQ(sw.vehicles[0]->gameObject()->tag(), "InactiveVehicle");
        calls.push_back("activated " + std::to_string(index));
    };
    VehicleSwitcher* sw = MakeSwitcher(true);
    Step();
    ExpectActive(sw, 2, true);
    sw->ChangeVehicle(1);
    sw->ChangeVehicle(7);  // refused: no hook call
    // The index set in the start hook decides the first activation, hence 2 and not the default 0.
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "activated 2", "activated 1"}));
}

TEST_F(VehicleSwitcherTest, TheActiveVehicleIsClearedWhenItGoesAway) {
    VehicleSwitcher* sw = MakeSwitcher(false);
    Step();
    ASSERT_EQ(VehicleController::ActiveVehicle(), sw->vehicles[0].get());
    Destroy(sw->vehicles[0]->gameObject());
    Step();
    EXPECT_EQ(VehicleController::ActiveVehicle(), nullptr);
}

TEST_F(VehicleSwitcherTest, ALoneVehicleBecomesTheActiveOne) {
    auto* first = GameObject::Create("A")->AddComponent<VehicleController>();
    auto* second = GameObject::Create("B")->AddComponent<VehicleController>();
    EXPECT_EQ(VehicleController::ActiveVehicle(), first);
    // Disabling the active vehicle leaves none active, even though the second is still enabled;
    // the second takes over only when it is enabled again.
    first->SetEnabled(false);
    EXPECT_EQ(VehicleController::ActiveVehicle(), nullptr);
    second->SetEnabled(false);
    second->SetEnabled(true);
    EXPECT_EQ(VehicleController::ActiveVehicle(), second);
}
