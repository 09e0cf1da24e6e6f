#pragma once

#include "platform/core/Vector3.h"

namespace engine {

/// A box aligned with the world axes, as a centre and half sizes (metres).
struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    /// From a centre and a whole size (not half sizes).
    constexpr Bounds(const Vector3& center_, const Vector3& size)
        : center(center_), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    void SetMinMax(const Vector3& min, const Vector3& max);
    /// Grows the box to take in the point.
    void Encapsulate(const Vector3& point);

    /// Points on the faces count as inside.
    bool Contains(const Vector3& point) const;
    /// Boxes that only touch intersect.
    bool Intersects(const Bounds& other) const;

    constexpr bool operator==(const Bounds& o) const = default;
};

}  // namespace engine
