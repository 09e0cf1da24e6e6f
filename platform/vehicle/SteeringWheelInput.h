#pragma once

#include "platform/ui/Selectable.h"

namespace engine {

/// The on-screen steering wheel: turned by dragging a finger round its centre, it springs back
/// when let go, and feeds the player's steering (-1..1) from its angle.
class SteeringWheelInput : public Selectable {
public:
    /// Wheel angle at full lock, degrees either way.
    float maxWheelAngle = 270.0f;
    /// How fast the released wheel turns back, degrees per second of real time.
    float returnSpeed = 500.0f;
    /// Screen position of the wheel's centre, pixels (y up).
    float centerX = 0.0f;
    float centerY = 0.0f;

    /// Current angle, degrees, positive clockwise (steering right).
    float angle() const { return angle_; }
    /// -1..1.
    float steering() const { return maxWheelAngle > 0 ? angle_ / maxWheelAngle : 0.0f; }

    void OnPointerDown(PointerEventData& eventData) override;
    /// The pressing pointer moved.
    void OnDrag(PointerEventData& eventData);
    void OnPointerUp(PointerEventData& eventData) override;

    void Update() override;
    void OnDisable() override;

private:
    float PointerAngle(const PointerEventData& e) const;
    void Publish();

    float angle_ = 0.0f;
    float lastPointerAngle_ = 0.0f;
    bool held_ = false;
};

}  // namespace engine
