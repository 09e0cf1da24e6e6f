#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Vector3.h"

namespace engine {

/// Moves its object along a path of points (straight segments between them, world space) over
/// `duration` seconds of game time, while playing. With `loop` it starts over at the end; without
/// it, it stops there.
class SplineAnimate : public Behaviour {
public:
    std::vector<Vector3> points;
    float duration = 10.0f;  ///< seconds for the whole path; 0 or less: it does not move
    bool loop = true;
    /// Turn the object to face along the path.
    bool alignToPath = true;

    /// Plays from where it stands (the start at first), placing the object on the path at once.
    void Play();
    /// Stops where it is; Play goes on from there.
    void Pause();
    bool isPlaying() const { return playing_; }

    /// 0 at the first point, 1 at the last, by distance along the path.
    float normalizedTime() const { return normalizedTime_; }
    /// Moves to a point of the path (clamped to 0..1) and places the object there.
    void SetNormalizedTime(float t);

    /// The point of the path at a fraction of its length (clamped to 0..1).
    Vector3 EvaluatePosition(float t) const;
    /// The direction of travel there (zero for a path without length).
    Vector3 EvaluateTangent(float t) const;

    void Update() override;

private:
    void ApplyPose();
    float Length() const;
    /// The segment holding fraction t of the path, and how far into it.
    void Locate(float t, size_t& segment, float& fraction) const;

    bool playing_ = false;
    float normalizedTime_ = 0.0f;
};

}  // namespace engine
