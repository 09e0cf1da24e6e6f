#pragma once

#include "platform/physics/Collider.h"

namespace engine {

/// A ball of `radius` around `center`; the largest axis of the object's scale scales it.
class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

    float worldRadius() const;

    Bounds bounds() const override;
    Vector3 ClosestPoint(const Vector3& worldPoint) const override;

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& lossyScale) const override;
    float Volume(const Vector3& lossyScale) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
