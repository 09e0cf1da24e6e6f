#pragma once

// A parking spot beside the HUD of tests/game/hud, and stand-ins for the vehicle's parking
// colliders: a body without gravity holding one trigger box with a parking tag.

#include <gtest/gtest.h>

#include <string>

#include "game/Scripts/Small/ParkingSpot.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/game/hud/HudFixture.h"

namespace velbrook::spot_test {

using namespace engine;

/// Counts how often its object is shown and hidden.
class ShowCounter : public Behaviour {
public:
    int shown = 0;
    int hidden = 0;
    void OnEnable() override { ++shown; }
    void OnDisable() override { ++hidden; }
};

/// A parking collider on its own body.
struct Probe {
    GameObject* root = nullptr;
    Rigidbody* body = nullptr;
    BoxCollider* box = nullptr;

    void Place(const Vector3& position, const Vector3& euler = {}) const {
        root->transform()->SetPositionAndRotation(position, Quaternion::Euler(euler));
    }
    void Speed(const Vector3& velocity) const { body->SetVelocity(velocity); }
};

class SpotTest : public hud_test::HudTest {
protected:
    /// The HUD with its countdown display, counted.
    void MakeSpotHud() {
        MakeHud();
        WireCountdown();
    }
    void WireCountdown() {
        countdown = Panel("Countdown");
        countdownShows = countdown->AddComponent<ShowCounter>();
        ui->_countdownObject = countdown;
    }

    /// A spot whose box is `size` (centred on the object). Without `physics` its box reports
    /// nothing by itself and the tests send the trigger reports.
    ParkingSpot* MakeSpot(const Vector3& position = {}, float yaw = 0.0f,
                          const Vector3& size = {3, 2, 6}, bool physics = false,
                          bool visuals = true) {
        GameObject* go = GameObject::Create("ParkingSpot");
        go->SetActive(false);
        go->transform()->SetPositionAndRotation(position, Quaternion::Euler(0, yaw, 0));
        auto* box = go->AddComponent<BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize(size);
        if (!physics) box->SetEnabled(false);
        spot = go->AddComponent<ParkingSpot>();
        if (visuals) {
            auto child = [&](const char* name) {
                GameObject* v = Panel(name);
                v->transform()->SetParent(go->transform(), false);
                return v;
            };
            spot->_greenColor = green = child("Green");
            spot->_yellowColor = yellow = child("Yellow");
            spot->_greenFx = greenFx = child("GreenFx");
            spot->_yellowFx = yellowFx = child("YellowFx");
        }
        go->SetActive(true);
        return spot;
    }

    /// A 1.7 x 0.4 x 4.1 parking collider at rest.
    static Probe MakeProbe(const std::string& tag, const Vector3& position = {},
                           const Vector3& euler = {}) {
        Probe p;
        p.root = GameObject::Create(tag + "Vehicle");
        p.body = p.root->AddComponent<Rigidbody>();
        p.body->SetUseGravity(false);
        GameObject* child = GameObject::Create(tag);
        child->SetTag(tag);
        child->transform()->SetParent(p.root->transform(), false);
        p.box = child->AddComponent<BoxCollider>();
        p.box->SetIsTrigger(true);
        p.box->SetSize({1.7f, 0.4f, 4.1f});
        p.Place(position, euler);
        return p;
    }
    static Probe Car(const Vector3& position = {}, const Vector3& euler = {}) {
        return MakeProbe(ParkingSpot::PARKING_COLLIDER_TAG, position, euler);
    }
    static Probe Trailer(const Vector3& position = {}, const Vector3& euler = {}) {
        return MakeProbe(ParkingSpot::TRAILER_PARKING_COLLIDER_TAG, position, euler);
    }

    void Enter(const Probe& p) { spot->OnTriggerEnter(*p.box); }
    void Stay(const Probe& p) { spot->OnTriggerStay(*p.box); }
    void Exit(const Probe& p) { spot->OnTriggerExit(*p.box); }

    bool Green() const { return spot->_parkedCorrectly; }
    bool CountdownRunning() const { return ui->IsRoutineRunning("Countdown"); }
    static int WrongWayReports() { return Log::Count(LogLevel::Info, "Parked wrong way!"); }
    /// Which markings show: "green", "yellow", "none" or "mixed".
    std::string Marking() const {
        const bool g = green->activeSelf() && greenFx->activeSelf();
        const bool y = yellow->activeSelf() && yellowFx->activeSelf();
        const bool anyG = green->activeSelf() || greenFx->activeSelf();
        const bool anyY = yellow->activeSelf() || yellowFx->activeSelf();
        if (g && !anyY) return "green";
        if (y && !anyG) return "yellow";
        if (!anyG && !anyY) return "none";
        return "mixed";
    }

    ParkingSpot* spot = nullptr;
    GameObject* green = nullptr;
    GameObject* yellow = nullptr;
    GameObject* greenFx = nullptr;
    GameObject* yellowFx = nullptr;
    GameObject* countdown = nullptr;
    ShowCounter* countdownShows = nullptr;
};

}  // namespace velbrook::spot_test
