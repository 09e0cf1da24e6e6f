#pragma once

#include <vector>

#include "platform/core/Core.h"
#include "platform/physics/BoxCollider.h"

namespace engine {
class Collider;
}

namespace velbrook {

class UIManager;

/// The level's parking spot. Its object's box collider is both the trigger and the box the
/// vehicle must lie in. While live it lists the vehicle's parking colliders (tags
/// "ParkingCollider" and "TrailerParkingCollider") in the order they entered, and on every stay
/// report tests whether they lie in the box, are turned less than 40 degrees from the spot and
/// are at rest. A pass turns the spot green and starts the HUD's countdown; a tested collider
/// found outside the box turns it yellow and stops the countdown. Facing the wrong way for
/// 1.5 s makes it report wrong-way parking.
///
/// Hiding and showing the object keeps the green and countdown state: it starts over only when a
/// tested collider is found outside the box.
class ParkingSpot : public engine::Behaviour {
public:
    static constexpr const char* PARKING_COLLIDER_TAG = "ParkingCollider";
    static constexpr const char* TRAILER_PARKING_COLLIDER_TAG = "TrailerParkingCollider";

    /// Scene data: the spot takes part and activates itself (start, enable, any idle frame).
    bool _active = true;
    /// Live: lists colliders and tests.
    bool _activated = false;
    /// Set by Deactivate; stops the per-frame self-activation.
    bool _deactivated = false;
    /// The spot is green.
    bool _parkedCorrectly = false;
    /// StartCountdown has been called for the current green.
    bool _startedCountdown = false;
    engine::Ref<engine::GameObject> _greenColor;
    engine::Ref<engine::GameObject> _yellowColor;
    engine::Ref<engine::GameObject> _greenFx;
    engine::Ref<engine::GameObject> _yellowFx;
    /// The object's own box, taken at start.
    engine::Ref<engine::BoxCollider> _myCollider;
    /// The HUD, looked up by object name every frame until found.
    engine::Ref<UIManager> _uiManager;
    /// Seconds of reversed stay reports before the wrong-way report.
    float _parkedWrongWayTimerBase = 1.5f;
    float _parkedWrongWayTimer = 1.5f;
    /// Degrees.
    float _parklingTolerance = 40.0f;
    /// Listed parking colliders, in the order they entered.
    std::vector<engine::Ref<engine::Collider>> colliders;
    /// Pass flags of list positions 0, 1 and 2 (positions, not colliders).
    bool _parkedCorrectlyCollider1 = false;
    bool _parkedCorrectlyCollider2 = false;
    bool _parkedCorrectlyCollider3 = false;

    /// Shows yellow and goes live; green, countdown, flags and list stay as they are.
    void Activate();
    /// Hides all visuals and stops testing until activated again.
    void Deactivate();
    /// Turns green (visuals and state); calls nothing.
    void PlayerParkedCorrectly();
    /// Turns yellow (visuals and state); calls nothing.
    void PlayerParkedIncorrectly();

    /// Smallest rotation between two orientations, in degrees 0..180, pitch and roll included.
    /// Rounded to a thousandth of a degree so float noise cannot move a turn set in whole
    /// degrees across a limit.
    static float RotationAngle(const engine::Quaternion& a, const engine::Quaternion& b);

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    bool IsListed(const engine::Collider& c) const;
    static bool IsParkingCollider(const engine::Collider& c);
    bool Inside(const engine::Collider& c) const;
    float Angle(const engine::Collider& c) const;
    bool Aligned(const engine::Collider& c) const;
    bool Reversed(const engine::Collider& c) const;
    static bool Still(const engine::Collider& c);
    bool& PassFlag(size_t position);

    void SingleTest(engine::Collider& c);
    void MultiTest();
    /// Green to yellow, with the countdown stopped.
    void TurnYellowAndStop();

    /// Time of the step whose reports last ran the multi test's wrong-way rule.
    double _multiWrongWayCountedAt = -1.0;
};

}  // namespace velbrook
