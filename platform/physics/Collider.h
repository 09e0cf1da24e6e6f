#pragma once

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/physics/Bounds.h"

class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct ColliderRecord;

/// Base of the shapes that take part in physics. A collider on an object without a rigid body
/// (itself or above it) is static; under a Rigidbody it moves with that body, as part of the
/// body's compound shape (solid) or as its own sensor that follows the body (trigger).
///
/// The collider is simulated while it is enabled and its object is active. Disabling,
/// deactivating or destroying it sends the exits of the triggers it is in at once, from that
/// call, while the collider is still alive. Shape and trigger changes take effect before the next
/// physics step or query.
class Collider : public Behaviour {
public:
    ~Collider() override;

    /// A trigger reports what enters, stays in and leaves it, and never pushes anything.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    /// Centre of the shape in the object's local space (scaled with the object).
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center);

    /// World axis-aligned box that encloses the shape as it is turned now.
    virtual Bounds bounds() const = 0;
    /// The point of the shape nearest to worldPoint; worldPoint itself when it is inside.
    virtual Vector3 ClosestPoint(const Vector3& worldPoint) const = 0;
    /// The rigid body this collider moves with, or nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;

    /// World position of the shape's centre.
    Vector3 worldCenter() const;

protected:
    Collider();

    void OnAttached() override;
    void OnActivationChanged() override;
    void OnDetached() override;

    /// A fresh, unshared shape for the object's current world scale. Bullet boxes take half
    /// sizes; the shape's own origin is the collider's centre.
    virtual std::unique_ptr<btCollisionShape> CreateShape(const Vector3& lossyScale) const = 0;
    /// Volume in cubic metres at the given world scale (weights the automatic centre of mass).
    virtual float Volume(const Vector3& lossyScale) const = 0;
    /// Subclasses call this when their size changes.
    void ShapeChanged();

private:
    friend class PhysicsWorld;

    bool isTrigger_ = false;
    Vector3 center_;
    std::unique_ptr<ColliderRecord> record_;
};

}  // namespace engine
