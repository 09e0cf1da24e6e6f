/*
 * Treats a capsule as a line segment with a radius around it. RadiusAt and HeightAt apply the
 * scale, WorldSegment places the segment in the world, and bounds and ClosestPoint work from that
 * segment. CreateShape and Volume use the scale passed to them instead of reading the transform.
 * The setters refuse bad input and call ShapeChanged only when a value really differs.
 */
#include "platform/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"

namespace engine {

namespace {
// Lower limit for the radius given to Bullet; the geometric queries and Volume use the unclamped
// one.
constexpr float kMinRadius = 1e-4f;

float Axis(const Vector3& v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}
Vector3 UnitAxis(int i) {
    return i == 0 ? Vector3::right() : (i == 1 ? Vector3::up() : Vector3::forward());
}
}  // namespace

void CapsuleCollider::SetRadius(float radius) {
    if (!std::isfinite(radius)) {
        Log::Error("CapsuleCollider on '" + gameObject()->name() +
                   "': the radius must be finite; keeping the old radius.");
        return;
    }
    // Taking the absolute value before comparing makes -0.5 no change when the radius is already
    // 0.5.
    radius = std::fabs(radius);
    if (radius == radius_) return;
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!std::isfinite(height)) {
        Log::Error("CapsuleCollider on '" + gameObject()->name() +
                   "': the height must be finite; keeping the old height.");
        return;
    }
    height = std::fabs(height);
    if (height == height_) return;
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    if (direction < 0 || direction > 2) {
        Log::Error("CapsuleCollider on '" + gameObject()->name() + "': direction " +
                   std::to_string(direction) + " is not an axis (0 = X, 1 = Y, 2 = Z).");
        return;
    }
    if (direction == direction_) return;
    direction_ = direction;
    ShapeChanged();
}

float CapsuleCollider::RadiusAt(const Vector3& s) const {
    // The two axes across the capsule scale its radius.
    float m = 0.0f;
    // The larger of the two scales wins, so the cross-section stays round: scale (2, 1, 3) with
    // direction 1 multiplies the radius by 3.
    for (int i = 0; i < 3; ++i)
        if (i != direction_) m = std::max(m, std::fabs(Axis(s, i)));
    return radius_ * m;
}

float CapsuleCollider::HeightAt(const Vector3& s) const {
    return height_ * std::fabs(Axis(s, direction_));
}

float CapsuleCollider::worldRadius() const {
    return RadiusAt(transform()->lossyScale());
}

void CapsuleCollider::WorldSegment(Vector3& a, Vector3& b) const {
    Vector3 s = transform()->lossyScale();
    float r = RadiusAt(s);
    // Distance from the centre to each cap's centre: height 2 and radius 0.5 give 1 - 0.5 = 0.5.
    // When the height is below twice the radius it stops at 0, and both ends meet in the centre of
    // a ball.
    float half = std::max(0.0f, HeightAt(s) * 0.5f - r);
    Vector3 axis = transform()->rotation() * UnitAxis(direction_);
    Vector3 c = worldCenter();
    a = c - axis * half;
    b = c + axis * half;
}

Bounds CapsuleCollider::bounds() const {
    Vector3 a, b;
    WorldSegment(a, b);
    float r = worldRadius();
    Bounds out;
    // The capsule is a ball swept along the segment, so the segment's box grown by the radius fits
    // it tightly at any rotation.
    out.SetMinMax(Vector3::Min(a, b) - Vector3(r, r, r), Vector3::Max(a, b) + Vector3(r, r, r));
    return out;
}

Vector3 CapsuleCollider::ClosestPoint(const Vector3& p) const {
    Vector3 a, b;
    WorldSegment(a, b);
    float r = worldRadius();
    Vector3 ab = b - a;
    float len2 = ab.sqrMagnitude();
    // For a ball the segment has no length; t = 0 avoids dividing by zero and uses the common
    // centre.
    float t = len2 > 0.0f ? Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2) : 0.0f;
    Vector3 onAxis = a + ab * t;
    Vector3 d = p - onAxis;
    float len = d.magnitude();
    // This return also covers a point exactly on the axis, so len is above zero in the division
    // below.
    if (len <= r) return p;
    return onAxis + d * (r / len);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vector3& lossyScale) const {
    float r = std::max(kMinRadius, RadiusAt(lossyScale));
    // Bullet takes the length of the cylinder between the caps.
    float cylinder = std::max(0.0f, HeightAt(lossyScale) - 2.0f * r);
    switch (direction_) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        // Direction 1 ends here, since the plain btCapsuleShape lies along Y.
        default:
            return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

float CapsuleCollider::Volume(const Vector3& lossyScale) const {
    float r = RadiusAt(lossyScale);
    float cylinder = std::max(0.0f, HeightAt(lossyScale) - 2.0f * r);
    // Cylinder plus one full ball for the two caps: radius 0.5 and height 2 give about 0.785 +
    // 0.524 = 1.309.
    return Mathf::PI * r * r * cylinder + 4.0f / 3.0f * Mathf::PI * r * r * r;
}

}  // namespace engine
