/*
 * Stores splines as point lists and answers distance queries along them. SplineContainer raises
 * version_ with each edit and hands out points in world space. Polyline adds up the distance at
 * each point once, in starts_, so that its queries can find their segment by binary search. It is
 * a snapshot: later edits or a moved container do not reach it.
 */
#include "platform/feedback/SplineContainer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/core/Transform.h"

namespace engine {

int SplineContainer::AddSpline(Points points) {
    splines_.push_back(std::move(points));
    ++version_;
    return static_cast<int>(splines_.size()) - 1;
}

void SplineContainer::SetSpline(int index, Points points) {
    if (index < 0 || index >= splineCount()) return;
    splines_[static_cast<size_t>(index)] = std::move(points);
    ++version_;
}

void SplineContainer::SetSplines(std::vector<Points> splines) {
    splines_ = std::move(splines);
    // Nothing is compared, so setting equal points also counts as a change.
    ++version_;
}

void SplineContainer::ClearSplines() {
    splines_.clear();
    ++version_;
}

SplineContainer::Points SplineContainer::WorldPoints(int index) const {
    if (index < 0 || index >= splineCount()) return {};
    Points out;
    out.reserve(splines_[static_cast<size_t>(index)].size());
    for (const Vector3& p : splines_[static_cast<size_t>(index)]) out.push_back(transform()->TransformPoint(p));
    return out;
}

Polyline::Polyline(std::vector<Vector3> points) : points_(std::move(points)) {
    starts_.reserve(points_.size());
    for (size_t i = 0; i < points_.size(); ++i) {
        // Points at 0, 3 and 7 on a straight line give starts_ 0, 3, 7 and a total of 7.
        if (i > 0) total_ += Vector3::Distance(points_[i - 1], points_[i]);
        starts_.push_back(total_);
    }
}

size_t Polyline::SegmentAt(float distance) const {
    // The segment whose span holds the distance; the last one past the end.
    auto it = std::upper_bound(starts_.begin(), starts_.end(), distance);
    // Index of the first point beyond the distance. With starts 0, 3, 7, distance 3 gives 2 and so
    // segment 1; distance 7 gives 3, is capped to 2 and also ends in segment 1. The callers make
    // sure there are at least two points, since size() - 1 would wrap on an empty line.
    size_t next = static_cast<size_t>(it - starts_.begin());
    if (next == 0) next = 1;
    if (next >= points_.size()) next = points_.size() - 1;
    return next - 1;
}

Vector3 Polyline::PositionAt(float distance) const {
    if (points_.empty()) return Vector3::zero();
    if (points_.size() == 1 || !(total_ > 0.0f)) return points_.front();
    float d = std::clamp(std::isnan(distance) ? 0.0f : distance, 0.0f, total_);
    size_t s = SegmentAt(d);
    float len = starts_[s + 1] - starts_[s];
    float f = len > 0.0f ? Mathf::Clamp01((d - starts_[s]) / len) : 1.0f;
    return Vector3::Lerp(points_[s], points_[s + 1], f);
}

Vector3 Polyline::TangentAt(float distance) const {
    if (points_.size() < 2 || !(total_ > 0.0f)) return Vector3::zero();
    size_t s = SegmentAt(std::clamp(distance, 0.0f, total_));
    // Zero-length segments have no direction: take the nearest one ahead, else behind.
    for (size_t i = s; i + 1 < points_.size(); ++i) {
        Vector3 d = points_[i + 1] - points_[i];
        if (d.sqrMagnitude() > 0.0f) return d.normalized();
    }
    for (size_t i = s; i > 0; --i) {
        Vector3 d = points_[i] - points_[i - 1];
        if (d.sqrMagnitude() > 0.0f) return d.normalized();
    }
    return Vector3::zero();
}

float Polyline::NextAtChord(float from, float chord) const {
    if (points_.size() < 2 || !(chord > 0.0f) || from >= total_) return -1.0f;
    const Vector3 c = PositionAt(from);
    const float r2 = chord * chord;
    for (size_t s = SegmentAt(std::max(from, 0.0f)); s + 1 < points_.size(); ++s) {
        const Vector3 a = points_[s];
        const Vector3 d = points_[s + 1] - a;
        const float len2 = d.sqrMagnitude();
        if (!(len2 > 0.0f)) continue;
        // |a + u d - c|^2 = r^2, the larger root: the crossing on the way out of the sphere.
        const Vector3 m = a - c;
        const float b = Vector3::Dot(m, d);
        const float k = m.sqrMagnitude() - r2;
        const float disc = b * b - len2 * k;
        if (disc < 0.0f) continue;
        // From 2 with chord 3 on a segment from 0 to 10: b = -20, k = -5, disc = 900, so u = 50 /
        // 100 and the answer is 5.
        const float u = (-b + std::sqrt(disc)) / len2;
        if (u < 0.0f || u > 1.0f) continue;
        const float at = starts_[s] + u * std::sqrt(len2);
        // Strictly past `from`, so a caller that feeds the result back in keeps advancing.
        if (at > from) return at;
    }
    return -1.0f;
}

}  // namespace engine
