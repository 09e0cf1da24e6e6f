#pragma once

// A small flat-ground world with a car (and optionally a trailer) for the vehicle tests.

#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/FlipOverCheck.h"
#include "platform/vehicle/PlayerDrivingInput.h"
#include "platform/vehicle/Trailer.h"
#include "platform/vehicle/TrailerHitch.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleHooks.h"
#include "tests/support/EngineFixture.h"

namespace vehicle_test {

using namespace engine;

/// Counts the collisions its object's body reports.
class CollisionCounter : public Behaviour {
public:
    std::vector<std::string> hits;
    void OnCollisionEnter(const Collision& c) override { hits.push_back(c.gameObject()->name()); }
};

inline GameObject* MakeBox(const std::string& name, const Vector3& pos, const Vector3& size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
}

/// Ground whose top is at y = 0.
inline GameObject* MakeGround() { return MakeBox("Ground", {0, -0.5f, 0}, {400, 1, 400}); }

/// A 1200 kg car, 1.8 m wide and 4.2 m long, with its wheels at ±0.8 m and ±1.3 m, rear drive;
/// a hitch behind it when asked.
inline VehicleController* MakeCar(const Vector3& pos = {0, 0.1f, 0}, bool hitch = false,
                                  const Quaternion& rot = Quaternion::identity()) {
    GameObject* car = GameObject::Create("Car");
    car->transform()->SetPositionAndRotation(pos, rot);
    auto* rb = car->AddComponent<Rigidbody>();
    rb->SetMass(1200.0f);
    auto* body = car->AddComponent<BoxCollider>();
    body->SetSize({1.8f, 0.7f, 4.2f});
    body->SetCenter({0, 0.85f, 0});
    rb->SetCenterOfMass({0, 0.55f, 0});
    auto* vc = car->AddComponent<VehicleController>();
    const float x = 0.8f, z = 1.3f, y = 0.55f;
    const char* names[] = {"FL", "FR", "RL", "RR"};
    const Vector3 at[] = {{-x, y, z}, {x, y, z}, {-x, y, -z}, {x, y, -z}};
    for (int i = 0; i < 4; ++i) {
        VehicleWheel w;
        w.name = names[i];
        w.position = at[i];
        w.steer = i < 2;
        w.handbrake = i >= 2;
        vc->wheels.push_back(w);
    }
    car->AddComponent<CollisionCounter>();
    if (hitch) {
        GameObject* h = GameObject::Create("Hitch");
        h->transform()->SetParent(car->transform(), false);
        h->transform()->SetLocalPosition({0, 0.5f, -2.4f});
        auto* trigger = h->AddComponent<BoxCollider>();
        trigger->SetIsTrigger(true);
        // Tall enough to reach a drawbar resting on the ground.
        trigger->SetSize({0.8f, 1.0f, 0.8f});
        h->AddComponent<TrailerHitch>();
    }
    return vc;
}

/// A 400 kg two-wheel trailer whose drawbar ends at its attachment point, `gap` metres behind
/// the hitch of a car at the origin. Unhitched, it rests on its wheels and the drawbar's end.
inline Trailer* MakeTrailer(float gap = 0.1f) {
    // The trailer's axle 3 m behind its point; the point on the hitch at z = -2.4 - gap.
    const float pointZ = -2.4f - gap;
    GameObject* tr = GameObject::Create("Trailer");
    tr->transform()->SetPosition({0, 0.1f, pointZ - 3.0f});
    auto* rb = tr->AddComponent<Rigidbody>();
    rb->SetMass(400.0f);
    auto* box = tr->AddComponent<BoxCollider>();
    box->SetSize({1.6f, 0.6f, 2.4f});
    box->SetCenter({0, 0.9f, 0});
    rb->SetCenterOfMass({0, 0.6f, 0.2f});
    GameObject* point = GameObject::Create("AttachPoint");
    point->SetTag(TrailerHitch::ATTACHMENT_TAG);
    point->transform()->SetParent(tr->transform(), false);
    point->transform()->SetLocalPosition({0, 0.4f, 3.0f});
    point->AddComponent<BoxCollider>()->SetSize({0.1f, 0.1f, 0.1f});
    auto* trailer = tr->AddComponent<Trailer>();
    for (float x : {-0.7f, 0.7f}) {
        VehicleWheel w;
        w.position = {x, 0.55f, 0.0f};
        trailer->wheels.push_back(w);
    }
    return trailer;
}

inline Vector3 HorizontalVelocity(const VehicleController* vc) {
    Vector3 v = vc->rigidbody->velocity();
    return {v.x, 0.0f, v.z};
}

}  // namespace vehicle_test
