/*
 * Funnels every change of value, bound or rounding mode through Set, which constrains the value
 * and reports real changes only.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::Constrain(float v) const {
    // Sorting the bounds gives clamp a valid range even when they are reversed: min 5 and max 1
    // allow 1..5.
    float lo = std::min(minValue_, maxValue_);
    float hi = std::max(minValue_, maxValue_);
    // Halves round to even, as the rest of the game rounds.
    if (wholeNumbers_) v = std::nearbyint(v);
    return std::clamp(v, lo, hi);
}

void Slider::Set(float v, bool notify) {
    if (std::isnan(v)) return;
    v = Constrain(v);
    if (v == value_) return;
    // Stored before the event, so a listener that sets the same value again stops at the
    // comparison above.
    value_ = v;
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float value) { Set(value, true); }

void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::SetMinValue(float minValue) {
    if (std::isnan(minValue) || minValue == minValue_) return;
    minValue_ = minValue;
    // Raising the minimum from 0 to 2 with the value at 1 moves it to 2 and fires the event.
    Set(value_, true);
}

void Slider::SetMaxValue(float maxValue) {
    if (std::isnan(maxValue) || maxValue == maxValue_) return;
    maxValue_ = maxValue;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool wholeNumbers) {
    if (wholeNumbers == wholeNumbers_) return;
    wholeNumbers_ = wholeNumbers;
    Set(value_, true);
}

}  // namespace engine
