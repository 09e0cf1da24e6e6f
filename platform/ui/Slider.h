#pragma once

#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"

namespace engine {

/// A UI slider: a value kept within [minValue, maxValue] (whole numbers when asked) and an event
/// on every change of it. Subclasses extend the pointer handlers (the pedals spring back on
/// release).
class Slider : public Selectable {
public:
    /// Fired with the new value whenever the value changes, by code or by the player; setting
    /// the value it already has fires nothing.
    Event<float> onValueChanged;

    float value() const { return value_; }
    /// Clamps (and rounds, with wholeNumbers) the value, then fires onValueChanged if it changed.
    /// NaN is ignored.
    void SetValue(float value);
    /// Same as SetValue without the event (for code that syncs the slider to a state).
    void SetValueWithoutNotify(float value);

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    /// Changing a bound re-clamps the value, which fires onValueChanged when that moves it.
    void SetMinValue(float minValue);
    void SetMaxValue(float maxValue);

    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool wholeNumbers);

private:
    float Constrain(float v) const;
    void Set(float v, bool notify);

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
};

}  // namespace engine
