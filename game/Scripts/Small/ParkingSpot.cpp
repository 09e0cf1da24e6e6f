/*
 * Decides whether a vehicle is properly parked in a box and starts or stops the HUD's countdown
 * accordingly. Enter and exit reports maintain the collider list, and each stay report runs a test
 * chosen by its length: SingleTest for one, MultiTest for two or three, none otherwise. Both tests
 * share the same conditions and the same green and countdown state, which TurnYellowAndStop takes
 * back. Nothing is tested until the spot is live and both the box collider and the HUD have been
 * found.
 */
#include "game/Scripts/Small/ParkingSpot.h"

#include <algorithm>
#include <cmath>

#include "game/Scripts/UIManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace velbrook {

namespace {

/// Stillness limit on the body's speed.
constexpr float STILL_SPEED = 0.01f;

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.get()) go->SetActive(shown);
}

}  // namespace

void ParkingSpot::Start() {
    _myCollider = GetComponent<engine::BoxCollider>();
    if (!_myCollider)
        engine::Log::Error("ParkingSpot '" + gameObject()->name() +
                           "' has no box collider; it tests nothing.");
    if (_active) Activate();
}

void ParkingSpot::OnEnable() {
    if (_active) Activate();
}

void ParkingSpot::Update() {
    if (_active && !_activated && !_deactivated) Activate();
    if (!_uiManager)
        if (engine::GameObject* hud = engine::GameObject::Find("UIManager"))
            _uiManager = hud->GetComponent<UIManager>();
}

void ParkingSpot::Activate() {
    SetShown(_greenColor, false);
    SetShown(_greenFx, false);
    SetShown(_yellowColor, true);
    SetShown(_yellowFx, true);
    _activated = true;
    _deactivated = false;
    // Refilled so that wrong-way time gathered before this activation does not count towards the
    // next report.
    _parkedWrongWayTimer = _parkedWrongWayTimerBase;
}

void ParkingSpot::Deactivate() {
    SetShown(_greenColor, false);
    SetShown(_greenFx, false);
    SetShown(_yellowColor, false);
    SetShown(_yellowFx, false);
    _activated = false;
    _deactivated = true;
}

void ParkingSpot::PlayerParkedCorrectly() {
    SetShown(_greenColor, true);
    SetShown(_greenFx, true);
    SetShown(_yellowColor, false);
    SetShown(_yellowFx, false);
    _parkedCorrectly = true;
}

void ParkingSpot::PlayerParkedIncorrectly() {
    SetShown(_yellowColor, true);
    SetShown(_yellowFx, true);
    SetShown(_greenColor, false);
    SetShown(_greenFx, false);
    _parkedCorrectly = false;
}

// ---- trigger reports ----

void ParkingSpot::OnTriggerEnter(engine::Collider& other) {
    if (!_activated || IsListed(other) || !IsParkingCollider(other)) return;
    colliders.emplace_back(&other);
}

void ParkingSpot::OnTriggerExit(engine::Collider& other) {
    // Also while inactive, so a hidden spot does not keep colliders that drove off.
    if (!IsParkingCollider(other)) return;
    const auto it =
        std::find_if(colliders.begin(), colliders.end(),
                     [&](const engine::Ref<engine::Collider>& c) { return c == &other; });
    // Erasing keeps the order of the rest, so colliders behind the removed one move forward a
    // position.
    if (it != colliders.end()) colliders.erase(it);
}

void ParkingSpot::OnTriggerStay(engine::Collider& other) {
    if (!_activated || !_uiManager || !_myCollider) return;
    // A vehicle destroyed while the spot was hidden never sent us its exit.
    std::erase_if(colliders, [](const engine::Ref<engine::Collider>& c) { return !c; });

    // Counted after dead entries are dropped: the length picks the test, and MultiTest
    // dereferences every entry without checking it.
    const size_t n = colliders.size();
    if (n == 1) {
        // With one entry, the reporting collider itself is tested, and only if it has this tag, so
        // a trailer collider alone never turns the spot green.
        if (other.CompareTag(PARKING_COLLIDER_TAG)) SingleTest(other);
    } else if (n == 2 || n == 3) {
        MultiTest();
    }
}

// ---- the tests ----

void ParkingSpot::SingleTest(engine::Collider& c) {
    if (!Inside(c)) {
        if (_parkedCorrectly) TurnYellowAndStop();
        _parkedWrongWayTimer = _parkedWrongWayTimerBase;
        return;
    }
    if (Aligned(c)) {
        // Stillness is needed only to turn green. A car that rolls a little inside the box
        // afterwards keeps its green, and the flag below keeps later reports from starting the
        // countdown again.
        if (!_parkedCorrectly && Still(c)) PlayerParkedCorrectly();
        if (!_parkedCorrectly) return;
        if (!_startedCountdown) {
            _startedCountdown = true;
            _uiManager->StartCountdown();
        }
        return;
    }
    // With the default tolerance, turns under 40 degrees are aligned and turns over 140 are
    // reversed. Anything from 40 to 140 changes neither the colour nor the timer.
    if (Reversed(c)) {
        // Nose-out counts whether or not the car still rolls; only leaving the box resets.
        _parkedWrongWayTimer -= engine::Time::deltaTime();
        if (_parkedWrongWayTimer <= 0.0f) _uiManager->OnParkWrongDirection();
    }
}

void ParkingSpot::MultiTest() {
    const size_t n = colliders.size();
    for (size_t i = 0; i < n; ++i) {
        engine::Collider& c = *colliders[i];
        bool& passed = PassFlag(i);
        if (!Inside(c)) {
            passed = false;
        } else if (Aligned(c)) {
            // A pass is remembered: turning or rolling inside the box does not clear it, only
            // being found outside does. The colliders may therefore come to pass on different
            // reports.
            if (!_parkedCorrectly && Still(c)) passed = true;
        } else if (i == 0 && Reversed(c) && Still(c)) {
            // The test runs on the stay report of every collider inside (sensor zones
            // included), so the delay counts each physics step once, by that step's time.
            const double now = engine::Time::timeAsDouble();
            // Reports of one step read the same time, so an exact comparison finds the repeats.
            // With four reports in a 0.02 s step, 0.02 is taken off, not 0.08.
            if (now != _multiWrongWayCountedAt) {
                _multiWrongWayCountedAt = now;
                _parkedWrongWayTimer -= engine::Time::deltaTime();
                if (_parkedWrongWayTimer <= 0.0f) _uiManager->OnParkWrongDirection();
            }
        }
    }

    bool allPassed = true;
    // Only positions in use are asked, so with two colliders the third flag has no say.
    for (size_t i = 0; i < n; ++i) allPassed = allPassed && PassFlag(i);
    if (allPassed) {
        if (!_parkedCorrectly) PlayerParkedCorrectly();
        if (!_startedCountdown) {
            _startedCountdown = true;
            _uiManager->StartCountdown();
        }
    } else if (_parkedCorrectly) {
        TurnYellowAndStop();
    }
}

void ParkingSpot::TurnYellowAndStop() {
    PlayerParkedIncorrectly();
    _uiManager->StopCountdown();
    // Cleared so that the next green can start a new countdown.
    _startedCountdown = false;
}

// ---- terms ----

bool ParkingSpot::IsListed(const engine::Collider& c) const {
    return std::any_of(colliders.begin(), colliders.end(),
                       [&](const engine::Ref<engine::Collider>& listed) { return listed == &c; });
}

bool ParkingSpot::IsParkingCollider(const engine::Collider& c) {
    return c.CompareTag(PARKING_COLLIDER_TAG) || c.CompareTag(TRAILER_PARKING_COLLIDER_TAG);
}

bool ParkingSpot::Inside(const engine::Collider& c) const {
    const engine::Bounds box = _myCollider->bounds();
    const engine::Bounds b = c.bounds();
    // When both extreme corners lie in the box, everything between them does too, so two points
    // are enough.
    return box.Contains(b.min()) && box.Contains(b.max());
}

float ParkingSpot::RotationAngle(const engine::Quaternion& a, const engine::Quaternion& b) {
    // The dot product of two unit quaternions is the cosine of half the turn between them. A 90
    // degree turn gives about 0.7071, whose arc cosine is 45 degrees, doubled to 90.
    const double dot = static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y +
                       static_cast<double>(a.z) * b.z + static_cast<double>(a.w) * b.w;
    // A quaternion and its negative describe the same rotation, so the sign is dropped to get the
    // shorter turn. The cap keeps rounding noise above 1 out of acos, which would return NaN.
    const double d = std::min(std::fabs(dot), 1.0);
    // Turns below roughly 0.16 degrees count as none.
    if (d > 1.0 - 1e-6) return 0.0f;
    const double degrees = 2.0 * std::acos(d) * (180.0 / 3.14159265358979323846);
    // For example, 39.99996 becomes 40.0, which the strict comparison in Aligned then rejects.
    return static_cast<float>(std::round(degrees * 1000.0) / 1000.0);
}

float ParkingSpot::Angle(const engine::Collider& c) const {
    return RotationAngle(transform()->rotation(), c.transform()->rotation());
}

bool ParkingSpot::Aligned(const engine::Collider& c) const {
    return Angle(c) < _parklingTolerance;
}

bool ParkingSpot::Reversed(const engine::Collider& c) const {
    // Strict like Aligned, so a turn of exactly 140 degrees is not reversed at the default
    // tolerance.
    return Angle(c) > 180.0f - _parklingTolerance;
}

bool ParkingSpot::Still(const engine::Collider& c) {
    // A collider without a body cannot move.
    const engine::Rigidbody* body = c.attachedRigidbody();
    return !body || body->velocity().magnitude() < STILL_SPEED;
}

bool& ParkingSpot::PassFlag(size_t position) {
    switch (position) {
        case 0:
            return _parkedCorrectlyCollider1;
        case 1:
            return _parkedCorrectlyCollider2;
        // Serves position 2. The caller runs the multi test with at most three entries; a fourth
        // would share this flag.
        default:
            return _parkedCorrectlyCollider3;
    }
}

}  // namespace velbrook
