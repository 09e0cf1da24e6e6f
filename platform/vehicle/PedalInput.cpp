/*
 * Copies a slider's value into the shared player input as throttle or brake. It listens only while
 * enabled, publishing the current value on enabling and zero on disabling.
 */
#include "platform/vehicle/PedalInput.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/vehicle/PlayerDrivingInput.h"

namespace engine {

void PedalInput::Awake() {
    if (!slider) slider = GetComponent<Slider>();
}

void PedalInput::OnEnable() {
    Slider* s = slider.get();
    if (!s) return;
    // Remembers the slider subscribed to, so OnDisable unsubscribes from that one even if slider
    // has been reassigned.
    bound_ = s;
    listener_ = s->onValueChanged.AddListener([this](float v) { Publish(v); });
    Publish(s->value());
}

void PedalInput::OnDisable() {
    if (Slider* s = bound_.get()) s->onValueChanged.RemoveListener(listener_);
    bound_ = nullptr;
    listener_ = 0;
    // A pedal that is not on screen is not pressed.
    Publish(0.0f);
}

void PedalInput::Publish(float value) {
    float v = std::isfinite(value) ? Mathf::Clamp01(value) : 0.0f;
    PlayerDrivingInput& in = PlayerDrivingInput::Current();
    (pedal == Pedal::Throttle ? in.throttle : in.brake) = v;
}

}  // namespace engine
