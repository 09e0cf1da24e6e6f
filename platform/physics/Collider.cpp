/*
 * Connects a collider to the physics world through its record. Attaching registers it; while the
 * record names a world, shape edits and activation changes are passed on to that world, and
 * detaching unregisters it.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/physics/ColliderRecord.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

// The record exists from construction on with a null world, so the methods below need to test only
// the world.
Collider::Collider() : record_(std::make_unique<ColliderRecord>()) {}

// Defined here because the header only declares ColliderRecord, and unique_ptr needs the full type
// to delete it.
Collider::~Collider() {
    // Normally unregistered by OnDetached; this covers a component freed without it.
    if (record_->world) record_->world->UnregisterCollider(this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const Vector3& center) {
    if (center_ == center) return;
    center_ = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (record_->world) record_->world->ColliderChanged(this);
}

Vector3 Collider::worldCenter() const {
    return transform()->TransformPoint(center_);
}

Rigidbody* Collider::attachedRigidbody() const {
    // The stored body counts only while the collider is registered, active and not dirty.
    if (record_->world && record_->active && !record_->dirty) return record_->body;
    // Not resolved yet (or out of the simulation): answer from the hierarchy as it stands.
    PhysicsWorld* world = record_->world ? record_->world : PhysicsWorld::Find();
    return world ? world->TopmostBody(gameObject()) : nullptr;
}

void Collider::OnAttached() {
    PhysicsWorld::Get().RegisterCollider(this);
}

void Collider::OnActivationChanged() {
    if (record_->world) record_->world->ColliderActivationChanged(this);
}

void Collider::OnDetached() {
    if (record_->world) record_->world->UnregisterCollider(this);
}

}  // namespace engine
