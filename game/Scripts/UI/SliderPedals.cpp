/*
 * Links a slider's value to the tilt of a 3D pedal. Start registers the listener that turns value
 * changes into a rotation, while pointer-up and disabling both end in Release, which resets value
 * and pedal.
 */
#include "game/Scripts/UI/SliderPedals.h"

#include <algorithm>

namespace velbrook {

namespace {
constexpr float PEDAL_REST_OFFSET = 0.3f;
constexpr float PEDAL_MAX_TILT = 45.0f;
}  // namespace

void SliderPedals::Start() {
    engine::Slider::Start();
    onValueChanged.AddListener([this](float) { ValueChangeCheck(); });
}

void SliderPedals::ValueChangeCheck() {
    if (!Pedal3DObject) return;
    // Value 0 gives 0.3 × 45 = 13.5 degrees and 0.5 gives 36; from 0.7 upward the tilt stays at
    // 45.
    const float tilt = std::min((value() + PEDAL_REST_OFFSET) * PEDAL_MAX_TILT, PEDAL_MAX_TILT);
    Pedal3DObject->transform()->SetRotation(engine::Quaternion::Euler(tilt, 0.0f, 0.0f));
}

void SliderPedals::OnPointerDown(engine::PointerEventData& eventData) {
    engine::Slider::OnPointerDown(eventData);
}

void SliderPedals::OnPointerUp(engine::PointerEventData& eventData) {
    engine::Slider::OnPointerUp(eventData);
    Release();
}

void SliderPedals::OnDisable() {
    engine::Slider::OnDisable();
    // A slider disabled while held would otherwise keep its value.
    Release();
}

void SliderPedals::Release() {
    // The value change tilts the pedal to its rest angle first; a released pedal lies flat.
    SetValue(0.0f);
    if (Pedal3DObject) Pedal3DObject->transform()->SetRotation(engine::Quaternion::identity());
}

}  // namespace velbrook
