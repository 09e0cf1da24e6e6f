#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

namespace engine {

class VehicleController;

/// Notices a vehicle that lies on its side or roof and puts it back on its wheels, at once or
/// over a second. On the vehicle's root object beside its VehicleController.
///
/// Every `checkInterval` seconds it looks at the vehicle: flipped means its up axis points less
/// than `upThreshold` upward, no wheel touches the ground and it moves slower than `maxSpeed`.
/// Once that has held for `flipTime` seconds, the vehicle is righted (the game's
/// VehicleHooks::flipOverInstantRighting takes the place of the instant righting).
class FlipOverCheck : public Behaviour {
public:
    /// Seconds between checks (read when the check is enabled).
    float checkInterval = 0.5f;
    /// Seconds the vehicle must stay flipped before it is righted.
    float flipTime = 1.0f;
    /// World Y of the vehicle's up axis below which it counts as flipped.
    float upThreshold = 0.3f;
    /// m/s.
    float maxSpeed = 1.0f;
    /// Right the vehicle at once; otherwise over rightingDuration.
    bool instantRighting = true;
    float rightingDuration = 1.0f;
    /// Metres the vehicle is lifted when righted.
    float liftHeight = 1.0f;
    /// Game slot: an instant flip-over ends the level instead of righting the vehicle.
    bool finishLevelOnFlip = false;
    /// The vehicle watched; the one on this object when not set.
    Ref<VehicleController> vehicle;

    /// The last check found the vehicle flipped.
    bool isFlipped() const { return flipped_; }
    /// Seconds it has been found flipped without a break.
    float flippedTime() const { return flippedTime_; }
    bool isRighting() const { return righting_; }

    /// Is the vehicle flipped now (the test of each check)?
    bool IsVehicleFlipped() const;
    /// Upright where it lies, lifted by liftHeight, heading kept, motion stopped.
    void RightInstantly();
    /// Starts turning the vehicle upright over rightingDuration.
    void StartGradualRighting();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    void Check();
    /// The upright rotation that keeps the vehicle's heading.
    Quaternion UprightRotation() const;

    float interval_ = 0.5f;  // the check interval in use since OnEnable
    bool flipped_ = false;
    bool timing_ = false;
    float flippedTime_ = 0.0f;
    bool righting_ = false;
    float rightingTime_ = 0.0f;
    Vector3 fromPosition_;
    Quaternion fromRotation_;
    Vector3 toPosition_;
    Quaternion toRotation_;
};

}  // namespace engine
