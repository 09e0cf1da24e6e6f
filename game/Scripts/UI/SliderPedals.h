#pragma once

#include "platform/core/Core.h"
#include "platform/ui/Slider.h"

namespace velbrook {

/// A pedal slider (0..1) that tilts its 3D pedal with the value and springs back to 0 when
/// released or disabled.
class SliderPedals : public engine::Slider {
public:
    /// The 3D pedal drawn for this slider; optional.
    engine::Ref<engine::GameObject> Pedal3DObject;

    void Start() override;
    void OnDisable() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    /// Tilts the pedal about x: min((value + 0.3) × 45, 45) degrees.
    void ValueChangeCheck();

private:
    void Release();
};

}  // namespace velbrook
