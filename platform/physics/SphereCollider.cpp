/*
 * Implements a ball-shaped collider sized by the largest absolute axis of the object's scale.
 * SetRadius stores the unscaled radius and calls ShapeChanged only when the value differs. The
 * world-space queries work out radius and centre afresh on each call, while CreateShape and Volume
 * use the scale passed to them.
 */
#include "platform/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"

namespace engine {

namespace {
constexpr float kMinRadius = 1e-4f;

// The sign of an axis is ignored: radius 0.5 with scale (1, -3, 2) gives a world radius of 1.5.
float MaxAbs(const Vector3& s) {
    return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}
}  // namespace

void SphereCollider::SetRadius(float radius) {
    if (!std::isfinite(radius)) {
        Log::Error("SphereCollider on '" + gameObject()->name() +
                   "': the radius must be finite; keeping the old radius.");
        return;
    }
    radius = std::fabs(radius);
    if (radius == radius_) return;
    radius_ = radius;
    ShapeChanged();
}

float SphereCollider::worldRadius() const {
    return radius_ * MaxAbs(transform()->lossyScale());
}

Bounds SphereCollider::bounds() const {
    float r = worldRadius();
    Bounds b;
    b.center = worldCenter();
    b.extents = {r, r, r};
    return b;
}

Vector3 SphereCollider::ClosestPoint(const Vector3& p) const {
    Vector3 c = worldCenter();
    float r = worldRadius();
    Vector3 d = p - c;
    float len = d.magnitude();
    // Returning here for points within the ball also keeps a zero length out of the division
    // below.
    if (len <= r) return p;
    return c + d * (r / len);
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vector3& lossyScale) const {
    // The floor keeps the Bullet sphere from having zero size when radius or scale is 0; Volume
    // gives 0 in that case.
    return std::make_unique<btSphereShape>(std::max(kMinRadius, radius_ * MaxAbs(lossyScale)));
}

float SphereCollider::Volume(const Vector3& lossyScale) const {
    float r = radius_ * MaxAbs(lossyScale);
    return 4.0f / 3.0f * Mathf::PI * r * r * r;
}

}  // namespace engine
