/*
 * Gives a box its world-space size, bounds, nearest point and Bullet shape. The stored size is
 * combined with the object's scale whenever it is needed, so queries follow the current transform,
 * while a new size is reported through ShapeChanged.
 */
#include "platform/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BulletMath.h"

namespace engine {

namespace {
// Bullet's box needs some thickness; a zero size becomes this half size (0.1 mm).
constexpr float kMinHalfExtent = 1e-4f;

Vector3 Abs(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
}  // namespace

void BoxCollider::SetSize(const Vector3& size) {
    Vector3 s = size;
    if (!std::isfinite(s.x) || !std::isfinite(s.y) || !std::isfinite(s.z)) {
        Log::Error("BoxCollider on '" + gameObject()->name() +
                   "': the size must be finite; keeping the old size.");
        return;
    }
    if (s == size_) return;
    // The sign is stored as given; the code that uses the size applies Abs after scaling, which
    // also covers negative scales.
    size_ = s;
    ShapeChanged();
}

Vector3 BoxCollider::worldHalfExtents() const {
    return Abs(Vector3::Scale(size_, transform()->lossyScale())) * 0.5f;
}

Bounds BoxCollider::bounds() const {
    Vector3 h = worldHalfExtents();
    Quaternion q = transform()->rotation();
    // Each world axis takes the absolute projections of the three turned half axes.
    Vector3 ax = q * Vector3(h.x, 0, 0), ay = q * Vector3(0, h.y, 0), az = q * Vector3(0, 0, h.z);
    // A box with half sizes of 1, turned 45 degrees about Y, reaches 0.707 + 0.707 = 1.414 along
    // X.
    Vector3 e = Abs(ax) + Abs(ay) + Abs(az);
    Bounds b;
    b.center = worldCenter();
    b.extents = e;
    return b;
}

Vector3 BoxCollider::ClosestPoint(const Vector3& p) const {
    Vector3 h = worldHalfExtents();
    Vector3 c = worldCenter();
    Quaternion q = transform()->rotation();
    Vector3 local = Quaternion::Inverse(q) * (p - c);
    // In the box's own frame the inside test is one comparison per axis. Returning p itself avoids
    // the rounding of a trip there and back.
    if (std::fabs(local.x) <= h.x && std::fabs(local.y) <= h.y && std::fabs(local.z) <= h.z)
        return p;
    Vector3 clamped{std::clamp(local.x, -h.x, h.x), std::clamp(local.y, -h.y, h.y),
                    std::clamp(local.z, -h.z, h.z)};
    return c + q * clamped;
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vector3& lossyScale) const {
    Vector3 h = Abs(Vector3::Scale(size_, lossyScale)) * 0.5f;
    // The minimum applies only to the Bullet shape; bounds, ClosestPoint and Volume keep the real
    // size, so a flat box has zero volume.
    h = Vector3::Max(h, {kMinHalfExtent, kMinHalfExtent, kMinHalfExtent});
    return std::make_unique<btBoxShape>(bt::ToBt(h));
}

float BoxCollider::Volume(const Vector3& lossyScale) const {
    Vector3 s = Abs(Vector3::Scale(size_, lossyScale));
    return s.x * s.y * s.z;
}

}  // namespace engine
