/*
 * Places an orbit camera around a bare target object and checks where it stands after a step of
 * the engine. The fixture puts the rig on an object of its own and links it to the target, so the
 * camera moves only through the rig. Position tests change a field or turn the target, step once
 * and measure from the pivot; the limits of Rotate and Zoom are read straight from the fields.
 */
#include "platform/vehicle/OrbitCameraRig.h"

#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

class OrbitCameraRigTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        target = GameObject::Create("Target");
        target->transform()->SetPosition({10, 0, 5});
        rig = GameObject::Create("Camera")->AddComponent<OrbitCameraRig>();
        rig->target = target->transform();
        rig->targetOffset = {0, 1, 0};
        rig->pitch = 20.0f;
        rig->yaw = 0.0f;
    }
    // The offset added here has to equal the targetOffset given in SetUp, or the distances are
    // measured from the wrong point.
    Vector3 Pivot() const { return target->transform()->position() + Vector3(0, 1, 0); }
    Vector3 CameraPos() const { return rig->transform()->position(); }

    GameObject* target = nullptr;
    OrbitCameraRig* rig = nullptr;
};

TEST_F(OrbitCameraRigTest, StandsAtTheDistancePlusTheCorrectionLookingAtTheTarget) {
    rig->distance = 6.0f;
    rig->distanceCorrection = 2.5f;
    Step();
    EXPECT_NEAR(Vector3::Distance(CameraPos(), Pivot()), 8.5f, 1e-3f);
    Vector3 toPivot = (Pivot() - CameraPos()).normalized();
    EXPECT_GT(Vector3::Dot(rig->transform()->forward(), toPivot), 0.9999f);
    // Behind (-z) and above the target.
    EXPECT_LT(CameraPos().z, Pivot().z);
    EXPECT_GT(CameraPos().y, Pivot().y);

    rig->distanceCorrection = 0.0f;
    Step();
    EXPECT_NEAR(Vector3::Distance(CameraPos(), Pivot()), 6.0f, 1e-3f);
}

TEST_F(OrbitCameraRigTest, RotationOnlyWhenAllowedAndZoomStaysInRange) {
    rig->Rotate(30.0f, 100.0f);
    EXPECT_FLOAT_EQ(rig->yaw, 30.0f);
    // 20 + 100 = 120 degrees is asked for, and the pitch ends at its upper limit.
    EXPECT_FLOAT_EQ(rig->pitch, rig->maxPitch);
    rig->allowRotation = false;
    rig->Rotate(30.0f, -10.0f);
    EXPECT_FLOAT_EQ(rig->yaw, 30.0f);
    EXPECT_FLOAT_EQ(rig->pitch, rig->maxPitch);

    rig->distance = 6.0f;
    rig->Zoom(-100.0f);
    EXPECT_FLOAT_EQ(rig->distance, rig->minDistance);
    rig->Zoom(100.0f);
    EXPECT_FLOAT_EQ(rig->distance, rig->maxDistance);
}

TEST_F(OrbitCameraRigTest, FollowsTheTargetsHeadingOnlyWhenAskedAndDoesNotJumpWhenTheFlagChanges) {
    Step();
    // The target turns round: a following camera goes round with it.
    target->transform()->SetEulerAngles({0, 180, 0});
    Step();
    EXPECT_GT(CameraPos().z, Pivot().z);

    rig->followTargetPitchAndYaw = false;
    // The camera is now on the +z side, because the target faces backwards. Clearing the flag must
    // keep it there instead of dropping the target's 180 degrees from the orbit.
    Vector3 before = CameraPos();
    Step();
    EXPECT_NEAR(Vector3::Distance(CameraPos(), before), 0.0f, 1e-3f);
    // Now the target's turns leave the camera where it is.
    target->transform()->SetEulerAngles({10, 90, 0});
    Step();
    EXPECT_NEAR(Vector3::Distance(CameraPos(), before), 0.0f, 1e-3f);

    rig->followTargetPitchAndYaw = true;
    Step();
    EXPECT_NEAR(Vector3::Distance(CameraPos(), before), 0.0f, 1e-3f);
}
