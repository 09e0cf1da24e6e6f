#pragma once

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

class btRigidBody;

namespace engine {

struct BodyRecord;

enum class ForceMode {
    Force,           ///< newtons, over the step, scaled by 1/mass
    Acceleration,    ///< m/s², over the step, whatever the mass
    Impulse,         ///< N·s, at once, scaled by 1/mass
    VelocityChange,  ///< m/s, at once, whatever the mass
};

/// Axes a body may not move along or turn about (world axes), as flags.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

/// Makes its object (and the colliders of its children) one moving body. Dynamic bodies are
/// moved by the simulation and write their pose back to the Transform after each step; kinematic
/// ones follow their Transform or MovePosition and push dynamic bodies out of the way.
///
/// A Rigidbody is meant for an object that has no Rigidbody above it; one inside another body is
/// ignored with an error line, and its colliders join the outer body. A disabled Rigidbody counts
/// as absent: its colliders become static.
class Rigidbody : public Behaviour {
public:
    Rigidbody();
    ~Rigidbody() override;

    /// Kilograms, above 0 (other values are refused with an error line). Default 1.
    float mass() const { return mass_; }
    void SetMass(float mass);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    /// Linear damping per second (0 = none). Default 0.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    /// Angular damping per second. Default 0.05.
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);

    /// Linear velocity (m/s, world). A kinematic body reports how it moved in the last step.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    /// Radians per second about world axes.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);

    /// Centre of mass relative to the object's position and rotation (metres, unscaled). By
    /// default the volume-weighted centre of the solid colliders; setting it fixes it.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(const Vector3& localPoint);
    /// Goes back to the automatic centre of mass.
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    /// The body's pose (the object's world pose as the simulation sees it).
    Vector3 position() const;
    Quaternion rotation() const;
    /// Kinematic: moves there during the next step, pushing what is in the way, and the
    /// Transform follows after it. Dynamic: put there at the next step, keeping its velocity.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    /// Acts during the next step. Ignored by kinematic bodies.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    /// Velocity of the body at a world point (m/s).
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    /// The Bullet body, the same object for the life of this component (vehicles and
    /// constraints hold it). It is in the world only while the component is simulated; the
    /// layer owns its shape, flags, mass and user pointer.
    btRigidBody* btBody() const;
    /// True while the body is part of the simulation (enabled, active, not nested).
    bool isSimulated() const;

protected:
    void OnAttached() override;
    void OnActivationChanged() override;
    void OnDetached() override;

private:
    friend class PhysicsWorld;
    void ApplyDamping();
    void ApplyFactors();
    void ApplyGravityFlag();

    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    bool autoCenterOfMass_ = true;
    Vector3 userCenterOfMass_;
    std::unique_ptr<BodyRecord> record_;
};

}  // namespace engine
