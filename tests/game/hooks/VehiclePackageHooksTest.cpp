/*
 * Runs the functions that InstallVehiclePackageHooks puts into the shared VehicleHooks inside
 * small live scenes, and checks what they do to the level, the cameras and the sound. HooksTest
 * installs them before a scene is built; each fixture below adds a builder for its own scene. The
 * tests then set the player record, let frames pass and read the result from the scene objects, so
 * the record's values must be in place before the frame that reads them. The electric volume tests
 * need no frames, as the bridge acts within the call.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "game/Scripts/Small/VehiclePackageHooks.h"
#include "platform/vehicle/CameraSwitcher.h"
#include "platform/vehicle/ElectricEngineSoundBridge.h"
#include "platform/vehicle/EngineSound.h"
#include "platform/vehicle/FlipOverCheck.h"
#include "platform/vehicle/VehicleSwitcher.h"
#include "tests/game/failure/FailureScene.h"

namespace hooks_test {
namespace {

using namespace failure_test;
using velbrook::InstallVehiclePackageHooks;

class HooksTest : public FailureFixture {
protected:
    // The hooks go in once the base fixture is up and before a test builds its scene, so a
    // component that starts in the first frame already finds them.
    void SetUp() override {
        FailureFixture::SetUp();
        InstallVehiclePackageHooks();
    }
};

TEST_F(HooksTest, InstallingFillsEveryHookOfThePackage) {
    // Only tests that a function is set in each slot; the suites below show what the functions do.
    VehicleHooks& hooks = VehicleHooks::Get();
    EXPECT_TRUE(hooks.flipOverInstantRighting);
    EXPECT_TRUE(hooks.switcherStart);
    EXPECT_TRUE(hooks.switcherActivated);
    EXPECT_TRUE(hooks.cameraSwitcherUpdate);
    EXPECT_TRUE(hooks.electricVehicleVolume);
}

// ---- flip-over ----

class FlipOverTest : public HooksTest {
protected:
    /// A level whose car lands on its roof.
    FlipOverCheck* MakeUpsideDownLevel(bool finishLevelOnFlip, bool withHud = true) {
        // The session is written before the level loader and the HUD exist, because both take
        // their mode from the record.
        SetSession(kCarMode);
        MakeLevelManager();
        vehicle_test::MakeGround()->SetTag("Road");
        // The roll of 180 degrees points the roof at the ground, so up().y starts at -1; the yaw
        // of 30 does not change that. From a height of 2 the car first has to fall before it can
        // be found lying still.
        vehicle = vehicle_test::MakeCar({3, 2.0f, 4}, false, Quaternion::Euler(0, 30, 180));
        auto* flip = vehicle->gameObject()->AddComponent<FlipOverCheck>();
        flip->finishLevelOnFlip = finishLevelOnFlip;
        if (withHud) MakeHud();
        return flip;
    }
    // The height of the car's up axis: 1 when upright, 0 on its side, -1 on its roof.
    float UpY() const { return vehicle->transform()->up().y; }
};

TEST_F(FlipOverTest, WithTheFlagAFlipOverEndsTheAttemptAndTheCarStaysOnItsRoof) {
    MakeUpsideDownLevel(true);
    StepSeconds(1.6f);  // lands, is found and lies there a second
    ASSERT_TRUE(ui->_levelFinished);
    EXPECT_EQ(ui->collisionCount, 1);
    EXPECT_FALSE(rig->followTargetPitchAndYaw);
    // The limit of -0.9 allows about 26 degrees of tilt for a car that rests unevenly on its roof.
    EXPECT_LT(UpY(), -0.9f);
    // Found again while it lies there: the ended level takes no notice.
    StepSeconds(3.0f);
    EXPECT_LT(UpY(), -0.9f);
    // A count still at 1 shows that the later finds did not go through as further collisions.
    EXPECT_EQ(ui->collisionCount, 1);
    EXPECT_TRUE(ui->_failedScreen->activeSelf());
}

TEST_F(FlipOverTest, WithoutTheFlagTheCarIsRightedAndTheLevelGoesOn) {
    MakeUpsideDownLevel(false);
    StepSeconds(1.6f);
    // Stricter than the roof check: 0.99 allows only about 8 degrees off upright, so a car that
    // merely tipped onto its side fails here.
    EXPECT_GT(UpY(), 0.99f);
    EXPECT_FALSE(ui->_levelFinished);
    EXPECT_EQ(ui->collisionCount, 0);
}

TEST_F(FlipOverTest, WithTheFlagButNoHudNothingHappens) {
    MakeUpsideDownLevel(true, /*withHud=*/false);
    StepSeconds(3.0f);
    // The flag alone keeps the car from being righted, even when there is no HUD to end the
    // attempt. The error check then shows that the absent HUD is passed over quietly.
    EXPECT_LT(UpY(), -0.9f);
    EXPECT_EQ(ErrorCount(), 0) << testing::PrintToString(Lines(LogLevel::Error));
}

// ---- electric engine sound ----

/// The volume handed over, and the interior and exterior volumes it gives.
class ElectricVolumeTest : public HooksTest,
                           public testing::WithParamInterface<std::tuple<float, float, float>> {};

TEST_P(ElectricVolumeTest, InteriorTakesAThirdAndExteriorTheVolumeItself) {
    const auto [volume, interior, exterior] = GetParam();
    GameObject* go = GameObject::Create("ElectricSound");
    auto* bridge = go->AddComponent<ElectricEngineSoundBridge>();
    bridge->interior = GameObject::Create("Interior")->AddComponent<EngineSound>();
    bridge->exterior = GameObject::Create("Exterior")->AddComponent<EngineSound>();
    bridge->SetElectricVehicleVolume(volume);
    EXPECT_FLOAT_EQ(bridge->interior->overallVolume, interior);
    EXPECT_FLOAT_EQ(bridge->exterior->overallVolume, exterior);
}

// The negative row tells the two sides apart: a third of -0.3 would be -0.1, but the interior
// stops at 0 while the exterior takes -0.3 as given. The 1.5 row shows that the exterior is not
// capped at 1.
INSTANTIATE_TEST_SUITE_P(Volumes, ElectricVolumeTest,
                         testing::Values(std::make_tuple(0.6f, 0.2f, 0.6f),
                                         std::make_tuple(0.0f, 0.0f, 0.0f),
                                         std::make_tuple(-0.3f, 0.0f, -0.3f),
                                         std::make_tuple(1.5f, 0.5f, 1.5f)));

TEST_F(HooksTest, AMissingEngineSoundSideIsSkipped) {
    auto* bridge = GameObject::Create("ElectricSound")->AddComponent<ElectricEngineSoundBridge>();
    bridge->exterior = GameObject::Create("Exterior")->AddComponent<EngineSound>();
    bridge->SetElectricVehicleVolume(0.9f);
    EXPECT_FLOAT_EQ(bridge->exterior->overallVolume, 0.9f);
    // The same bridge with the other side missing: the interior still gets its third, 0.3 / 3 =
    // 0.1.
    bridge->exterior = nullptr;
    bridge->interior = GameObject::Create("Interior")->AddComponent<EngineSound>();
    bridge->SetElectricVehicleVolume(0.3f);
    EXPECT_FLOAT_EQ(bridge->interior->overallVolume, 0.1f);
}

// ---- mirror cameras ----

struct MirrorCase {
    bool rear, side;           // the record's flags
    bool wasRear, wasSide;     // the cameras before
};

class MirrorSyncTest : public HooksTest, public testing::WithParamInterface<MirrorCase> {
protected:
    // The outside camera goes into the ordinary list, while the mirror cameras sit in fields of
    // their own. One flag sets both side mirrors, as the record has a single flag for the pair.
    CameraSwitcher* MakeSwitcher(bool rearOn, bool sideOn) {
        auto* switcher = GameObject::Create("Cameras")->AddComponent<CameraSwitcher>();
        switcher->cameras.push_back(Panel("Outside", true));
        reverse = Panel("Reverse", rearOn);
        left = Panel("LeftMirror", sideOn);
        right = Panel("RightMirror", sideOn);
        switcher->_reverseCamera = reverse;
        switcher->_leftMirrorCamera = left;
        switcher->_rightMirrorCamera = right;
        return switcher;
    }
    GameObject* reverse = nullptr;
    GameObject* left = nullptr;
    GameObject* right = nullptr;
};

TEST_P(MirrorSyncTest, TheMirrorCamerasFollowTheRecordsFlagsWhateverTheyWere) {
    const MirrorCase c = GetParam();
    MakeSwitcher(c.wasRear, c.wasSide);
    // The flags change only after the cameras have their old state, so the single frame that
    // follows has to do all the switching.
    Record()._showingRearMirror = c.rear;
    Record()._showingSideMirrors = c.side;
    Step(1);
    EXPECT_EQ(reverse->activeSelf(), c.rear);
    EXPECT_EQ(left->activeSelf(), c.side);
    EXPECT_EQ(right->activeSelf(), c.side);
}

// Between them the rows turn the rear camera on, off and leave it on, and do the same for the
// sides or leave them off. The third row swaps both at once, which a mix-up of the two flags would
// fail.
INSTANTIATE_TEST_SUITE_P(Flags, MirrorSyncTest,
                         testing::Values(MirrorCase{true, false, false, false},
                                         MirrorCase{true, false, true, true},
                                         MirrorCase{false, true, true, false},
                                         MirrorCase{false, false, true, true},
                                         MirrorCase{true, true, false, false}));

TEST_F(MirrorSyncTest, AParkedVehiclesCamerasAndMissingOnesAreLeftAlone) {
    vehicle_test::MakeGround();
    VehicleController* parked = vehicle_test::MakeCar();
    CameraSwitcher* switcher = MakeSwitcher(false, false);
    switcher->transform()->SetParent(parked->transform(), false);
    switcher->vehicle = parked;
    // Only the switcher's reference is cleared. The object stays in the fixture's left pointer, so
    // the last check can show that nobody reached it.
    switcher->_leftMirrorCamera = nullptr;
    Record()._showingRearMirror = true;
    Record()._showingSideMirrors = true;
    // Disabling the controller is what parks the vehicle: the record asks for both mirrors, yet
    // the cameras stay off until it is enabled again.
    parked->SetEnabled(false);
    Step(2);
    EXPECT_FALSE(reverse->activeSelf());
    EXPECT_FALSE(right->activeSelf());
    parked->SetEnabled(true);
    Step(1);
    EXPECT_TRUE(reverse->activeSelf());
    EXPECT_TRUE(right->activeSelf());
    EXPECT_FALSE(left->activeSelf());
}

// ---- vehicle switcher ----

class SwitcherTest : public HooksTest {
protected:
    /// A showroom of eight vehicles side by side, with an orbit camera at distance 6.
    VehicleSwitcher* MakeShowroom(bool deactivateInactive, std::vector<float> zoom) {
        vehicle_test::MakeGround();
        GameObject* go = GameObject::Create("Switcher");
        // Inactive while it is wired, so the switcher does not start on an empty vehicle list. It
        // starts in the first frame a test steps, which leaves room to change its fields after
        // this call.
        go->SetActive(false);
        auto* switcher = go->AddComponent<VehicleSwitcher>();
        for (int i = 0; i < 8; ++i)
            switcher->vehicles.push_back(vehicle_test::MakeCar({i * 5.0f, 0.1f, 0}));
        switcher->deactivateInactiveVehicles = deactivateInactive;
        camera = GameObject::Create("Main Camera")->AddComponent<OrbitCameraRig>();
        camera->distance = 6.0f;
        switcher->_vehicleOrbitCamera = camera;
        switcher->cameraZoom = std::move(zoom);
        go->SetActive(true);
        return switcher;
    }
    OrbitCameraRig* camera = nullptr;
    // Indexed like the vehicles: vehicle 2 has distance 7 and vehicle 7 has 14.
    const std::vector<float> zoom{4, 5, 7, 8, 9, 10, 11, 14};
};

TEST_F(SwitcherTest, AGarageSwitcherStartsOnTheCurrentVehicleAndZoomsToItInHalfASecond) {
    Record().SetCurrentVehicle(7);
    VehicleSwitcher* switcher = MakeShowroom(true, zoom);
    constexpr float dt = 0.0625f;  // exact in binary: 8 frames are 0.5 s
    Step(1, dt);  // the switcher starts; the tween steps from the next frame
    EXPECT_EQ(switcher->activeVehicleIndex, 7);
    EXPECT_EQ(VehicleController::ActiveVehicle(), switcher->vehicles[7].get());
    EXPECT_FALSE(switcher->vehicles[0]->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(camera->distance, 6.0f);
    // Four frames are 0.25 s, half the tween: 6 + (14 - 6) * 0.5 = 10.
    Step(4, dt);  // halfway: in-out sine is at half its way
    EXPECT_NEAR(camera->distance, 10.0f, 0.01f);
    // Seven frames are 0.4375 s, where the easing is at about 0.96 and the distance near 13.7:
    // close, but not yet there.
    Step(3, dt);
    EXPECT_LT(camera->distance, 14.0f);
    Step(1, dt);
    EXPECT_FLOAT_EQ(camera->distance, 14.0f);
}

TEST_F(SwitcherTest, ASwitcherThatKeepsEveryVehicleOutKeepsItsOwnIndex) {
    Record().SetCurrentVehicle(7);
    VehicleSwitcher* switcher = MakeShowroom(false, zoom);
    // The record asks for vehicle 7, with distance 14. Ending on index 2 and distance 7 shows that
    // the record was not consulted, while the zoom still ran.
    switcher->activeVehicleIndex = 2;
    StepSeconds(1.0f);
    EXPECT_EQ(switcher->activeVehicleIndex, 2);
    EXPECT_FLOAT_EQ(camera->distance, 7.0f);
}

TEST_F(SwitcherTest, EachChangeOfVehicleZoomsAndAnIndexWithoutAZoomKeepsTheDistance) {
    Record().SetCurrentVehicle(1);
    // Three distances for eight vehicles: index 1 gives 5, index 2 gives 7, and index 6 has no
    // entry, so the distance stays at 7 although the vehicle changes.
    VehicleSwitcher* switcher = MakeShowroom(true, {4, 5, 7});
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(camera->distance, 5.0f);
    switcher->ChangeVehicle(2);
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(camera->distance, 7.0f);
    switcher->ChangeVehicle(6);
    StepSeconds(1.0f);
    EXPECT_EQ(VehicleController::ActiveVehicle(), switcher->vehicles[6].get());
    EXPECT_FLOAT_EQ(camera->distance, 7.0f);
}

TEST_F(SwitcherTest, WithoutAnOrbitCameraTheSwitchStillHappens) {
    Record().SetCurrentVehicle(3);
    VehicleSwitcher* switcher = MakeShowroom(true, zoom);
    // Cleared before the first frame, so the start itself runs without a camera. The fixture still
    // holds the rig, whose 6 would have become 8 for vehicle 3.
    switcher->_vehicleOrbitCamera = nullptr;
    StepSeconds(1.0f);
    EXPECT_EQ(VehicleController::ActiveVehicle(), switcher->vehicles[3].get());
    EXPECT_FLOAT_EQ(camera->distance, 6.0f);
    EXPECT_EQ(ErrorCount(), 0) << testing::PrintToString(Lines(LogLevel::Error));
}

}  // namespace
}  // namespace hooks_test
