#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Vector3.h"

namespace engine {

/// Holds one or more splines, each a list of points in the container's local space with
/// straight segments between them (repeat the first point at the end for a closed loop).
/// Components that follow or decorate the splines watch version() to notice edits.
class SplineContainer : public Behaviour {
public:
    using Points = std::vector<Vector3>;

    const std::vector<Points>& splines() const { return splines_; }
    int splineCount() const { return static_cast<int>(splines_.size()); }
    /// Adds a spline and answers its index.
    int AddSpline(Points points);
    /// Replaces spline `index`; an index out of range does nothing.
    void SetSpline(int index, Points points);
    void SetSplines(std::vector<Points> splines);
    void ClearSplines();
    /// Goes up with every change of the points.
    std::uint64_t version() const { return version_; }

    /// Spline `index` in world space (through the container's transform as it is now); empty
    /// for an index out of range.
    Points WorldPoints(int index) const;

private:
    std::vector<Points> splines_;
    std::uint64_t version_ = 0;
};

/// Distance queries along a polyline (world or local, as given).
class Polyline {
public:
    explicit Polyline(std::vector<Vector3> points);

    float length() const { return total_; }
    /// The point at a distance from the start (clamped to the line).
    Vector3 PositionAt(float distance) const;
    /// The direction of travel there; zero for a line without length.
    Vector3 TangentAt(float distance) const;
    /// The first distance past `from` whose point lies `chord` away in a straight line from
    /// the point at `from`; negative when the line ends first.
    float NextAtChord(float from, float chord) const;

private:
    size_t SegmentAt(float distance) const;

    std::vector<Vector3> points_;
    std::vector<float> starts_;  // distance at each point
    float total_ = 0.0f;
};

}  // namespace engine
