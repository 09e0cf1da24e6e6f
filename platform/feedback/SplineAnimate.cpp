/*
 * Moves an object along straight segments by a fraction of the path's total length, held in
 * normalizedTime_. Update advances that fraction, and every change of it ends in ApplyPose, which
 * finds position and direction through Locate. Lengths are measured anew on each query, so the
 * points may be edited while it plays.
 */
#include "platform/feedback/SplineAnimate.h"

#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace engine {

void SplineAnimate::Play() {
    playing_ = true;
    ApplyPose();
}

void SplineAnimate::Pause() { playing_ = false; }

void SplineAnimate::SetNormalizedTime(float t) {
    normalizedTime_ = std::isnan(t) ? 0.0f : Mathf::Clamp01(t);
    ApplyPose();
}

void SplineAnimate::Update() {
    if (!playing_ || !(duration > 0.0f)) return;
    float t = normalizedTime_ + Time::deltaTime() / duration;
    if (t >= 1.0f) {
        if (loop) {
            // Keeps the overshoot, so laps stay even: 0.98 plus a 0.5 s frame over 10 s is 1.03,
            // which becomes 0.03.
            t -= std::floor(t);
        } else {
            t = 1.0f;
            playing_ = false;
        }
    }
    normalizedTime_ = t;
    ApplyPose();
}

float SplineAnimate::Length() const {
    float length = 0.0f;
    for (size_t i = 1; i < points.size(); ++i) length += Vector3::Distance(points[i - 1], points[i]);
    return length;
}

void SplineAnimate::Locate(float t, size_t& segment, float& fraction) const {
    segment = 0;
    fraction = 0.0f;
    float remaining = Mathf::Clamp01(t) * Length();
    for (size_t i = 1; i < points.size(); ++i) {
        float len = Vector3::Distance(points[i - 1], points[i]);
        segment = i - 1;
        // With segments of 2 and 6, t = 0.5 leaves 4 to walk: 2 go on the first, and 2 / 6 is the
        // fraction of the second. The last segment takes whatever rounding leaves over, so with
        // two or more points segment + 1 is a valid index.
        if (remaining <= len || i + 1 == points.size()) {
            fraction = len > 0.0f ? Mathf::Clamp01(remaining / len) : 1.0f;
            return;
        }
        remaining -= len;
    }
}

Vector3 SplineAnimate::EvaluatePosition(float t) const {
    if (points.empty()) return Vector3::zero();
    if (points.size() == 1) return points.front();
    size_t segment;
    float fraction;
    Locate(t, segment, fraction);
    return Vector3::Lerp(points[segment], points[segment + 1], fraction);
}

Vector3 SplineAnimate::EvaluateTangent(float t) const {
    if (points.size() < 2 || Length() <= 0.0f) return Vector3::zero();
    size_t segment;
    float fraction;
    Locate(t, segment, fraction);
    // Zero-length segments have no direction: take the next one that has.
    for (size_t i = segment; i + 1 < points.size(); ++i) {
        Vector3 d = points[i + 1] - points[i];
        if (d.sqrMagnitude() > 0.0f) return d.normalized();
    }
    // Only zero-length segments lie ahead, so the direction of arrival is used.
    for (size_t i = segment; i > 0; --i) {
        Vector3 d = points[i] - points[i - 1];
        if (d.sqrMagnitude() > 0.0f) return d.normalized();
    }
    return Vector3::zero();
}

void SplineAnimate::ApplyPose() {
    if (points.empty()) return;
    Transform* tr = transform();
    tr->SetPosition(EvaluatePosition(normalizedTime_));
    if (!alignToPath) return;
    Vector3 forward = EvaluateTangent(normalizedTime_);
    if (forward.sqrMagnitude() > 0.0f) tr->SetRotation(Quaternion::LookRotation(forward));
}

}  // namespace engine
