#pragma once

#include <functional>
#include <string_view>

#include "platform/core/Vector3.h"
#include "platform/tween/Tween.h"

namespace engine {

class Transform;

/// Makes tweens and plays them by identifier. A new tween plays at once (Pause() it to keep it
/// for a later PlayForward); see Tween for the timing.
class Tweens {
public:
    /// From the getter's value at the first step to `endValue`, written through `setter`.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter,
                    float endValue, float duration);
    /// From `from` to `to`, each step handed to `onValue`.
    static Tween Float(float from, float to, float duration, std::function<void(float)> onValue);
    /// Integer steps, rounded to the nearest (halves to even).
    static Tween Int(int from, int to, float duration, std::function<void(int)> onValue);
    /// Moves the transform's local position from where it is at the first step to `to`. The
    /// transform is the target: the tween stops when its object is destroyed.
    static Tween DoLocalMove(Transform* transform, const Vector3& to, float duration);

    /// Plays every live tween with this identifier forward; returns how many there were.
    static int PlayForward(std::string_view id);
    /// Plays every live tween with this identifier back toward its start.
    static int PlayBackward(std::string_view id);
    /// Kills every live tween with this identifier (jumping to the end first with `complete`).
    static int Kill(std::string_view id, bool complete = false);
    /// Live tweens of the current engine.
    static int ActiveCount();
};

}  // namespace engine
