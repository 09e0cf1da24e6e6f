/*
 * Builds small physics scenes and logs the messages their objects receive. Free functions create
 * boxes, bodies and child colliders, the fixture advances the world one fixed step per frame, and
 * a recorder attached to an object stores each message with the world's step number. Tests then
 * query the log by count or as a text timeline. Log queries identify the other side by its tag, so
 * colliders that must be told apart need different tags.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/EngineFixture.h"

namespace physics_test {

/// One physics message as a receiver saw it.
struct Heard {
    // The first step's messages carry 1. A message sent between steps carries the number of the
    // last step done, so an exit caused by a call after step 2 reads Exit@2.
    std::int64_t step;
    std::string what;   // "Enter", "Stay", "Exit", "Collision"
    std::string other;  // the other collider's tag
    std::string otherObject;
    // Sampled while a trigger message is being delivered; collision entries simply store true.
    bool otherAlive = true;
};

/// Records the physics messages of its object, with the step they came in.
class PhysicsRecorder : public engine::Behaviour {
public:
    std::vector<Heard> heard;
    // Grows together with the "Collision" entries in heard and in the same order, so the first
    // element here belongs to the first such entry.
    std::vector<engine::Collision> collisions;

    void OnTriggerEnter(engine::Collider& c) override { Add("Enter", c); }
    void OnTriggerStay(engine::Collider& c) override { Add("Stay", c); }
    void OnTriggerExit(engine::Collider& c) override { Add("Exit", c); }
    void OnCollisionEnter(const engine::Collision& c) override {
        heard.push_back({Now(), "Collision", c.collider()->tag(), c.gameObject()->name(), true});
        collisions.push_back(c);
    }

    // An empty `other` matches any tag, so Count("Stay") adds up the stays of all the colliders
    // heard.
    int Count(const std::string& what, const std::string& other = {}) const {
        int n = 0;
        for (auto& h : heard)
            if (h.what == what && (other.empty() || h.other == other)) ++n;
        return n;
    }
    /// "Enter@3 Stay@4 ..." for the messages about one other collider.
    std::string Timeline(const std::string& other) const {
        std::string out;
        for (auto& h : heard) {
            if (h.other != other) continue;
            if (!out.empty()) out += ' ';
            out += h.what + "@" + std::to_string(h.step);
        }
        return out;
    }

    // Asks for the world each time rather than keeping a pointer, because an engine reset removes
    // it. Without a world the step is 0.
    static std::int64_t Now() {
        auto* w = engine::PhysicsWorld::Find();
        return w ? w->stepCount() : 0;
    }

private:
    void Add(const char* what, engine::Collider& c) {
        heard.push_back({Now(), what, c.tag(), c.gameObject()->name(), c.alive()});
    }
};

// Makes a static collider; pass the result to Body to have it simulated.
inline engine::GameObject* Box(const std::string& name, const engine::Vector3& position,
                               const engine::Vector3& size, bool trigger = false,
                               const std::string& tag = "Untagged") {
    auto* go = engine::GameObject::Create(name);
    go->SetTag(tag);
    go->transform()->SetPosition(position);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return go;
}

// The mass must be above 0, otherwise SetMass logs an error and keeps the old value.
inline engine::Rigidbody* Body(engine::GameObject* go, float mass = 1.0f, bool gravity = true) {
    auto* rb = go->AddComponent<engine::Rigidbody>();
    rb->SetMass(mass);
    rb->SetUseGravity(gravity);
    return rb;
}

/// A child object with a box collider at `local` under `parent`.
inline engine::BoxCollider* ChildBox(engine::GameObject* parent, const std::string& name,
                                     const engine::Vector3& local, const engine::Vector3& size,
                                     const std::string& tag = "Untagged", bool trigger = false) {
    auto* go = engine::GameObject::Create(name);
    go->SetTag(tag);
    // Parenting comes before the local position, so `local` is measured from the parent, and
    // before the collider, which therefore starts out below the parent's body.
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition(local);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return box;
}

/// Frames of exactly one fixed step each.
class PhysicsFixture : public testing_support::EngineFixture {
protected:
    // One step per frame lets tests count messages exactly, and objects passed to Destroy go at
    // the end of that same step's frame.
    void Steps(int n) { Step(n, engine::PhysicsWorld::kStep); }
};

}  // namespace physics_test
