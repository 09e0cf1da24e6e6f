#pragma once

#include "platform/physics/Collider.h"

namespace engine {

/// A capsule along one local axis (`direction` 0 = X, 1 = Y, 2 = Z): `height` is the whole
/// length, end caps included; a height below twice the radius gives a ball.
class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    /// 0, 1 or 2; anything else is refused with an error line.
    void SetDirection(int direction);

    float worldRadius() const;
    /// The two centres of the end caps, in world space.
    void WorldSegment(Vector3& a, Vector3& b) const;

    Bounds bounds() const override;
    Vector3 ClosestPoint(const Vector3& worldPoint) const override;

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& lossyScale) const override;
    float Volume(const Vector3& lossyScale) const override;

private:
    // World sizes at a given scale.
    float RadiusAt(const Vector3& s) const;
    float HeightAt(const Vector3& s) const;

    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
