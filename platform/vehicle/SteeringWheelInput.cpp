#include "platform/vehicle/SteeringWheelInput.h"

#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/vehicle/PlayerDrivingInput.h"

namespace engine {

float SteeringWheelInput::PointerAngle(const PointerEventData& e) const {
    return std::atan2(e.y - centerY, e.x - centerX) * Mathf::Rad2Deg;
}

void SteeringWheelInput::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (!IsInteractable()) return;
    held_ = true;
    lastPointerAngle_ = PointerAngle(eventData);
}

void SteeringWheelInput::OnDrag(PointerEventData& eventData) {
    if (!held_) return;
    float a = PointerAngle(eventData);
    // Counter-clockwise is positive on screen; the wheel counts clockwise as positive. The
    // delta is taken the short way round so that crossing ±180 degrees does not jump.
    float delta = lastPointerAngle_ - a;
    while (delta > 180.0f) delta -= 360.0f;
    while (delta < -180.0f) delta += 360.0f;
    lastPointerAngle_ = a;
    angle_ = Mathf::Clamp(angle_ + delta, -maxWheelAngle, maxWheelAngle);
    Publish();
}

void SteeringWheelInput::OnPointerUp(PointerEventData& eventData) {
    Selectable::OnPointerUp(eventData);
    held_ = false;
}

void SteeringWheelInput::Update() {
    if (held_ || angle_ == 0.0f) return;
    // Only a moving wheel writes, so that other input (a replay) can steer while it rests.
    angle_ = Mathf::MoveTowards(angle_, 0.0f, returnSpeed * Time::unscaledDeltaTime());
    Publish();
}

void SteeringWheelInput::OnDisable() {
    held_ = false;
    angle_ = 0.0f;
    Publish();
}

void SteeringWheelInput::Publish() {
    transform()->SetLocalEulerAngles({0.0f, 0.0f, -angle_});
    PlayerDrivingInput::Current().steering = steering();
}

}  // namespace engine
