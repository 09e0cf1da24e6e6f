#pragma once

namespace engine {

/// Easing curves of tweens. OutQuad is the default of a new tween.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
};

/// Eased fraction for a time fraction t in 0..1 (clamped); 0 and 1 map to exactly 0 and 1.
float EvaluateEase(Ease ease, float t);

}  // namespace engine
