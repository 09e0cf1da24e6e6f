/*
 * Counts an interval down in LateUpdate and swaps two lamps each time it runs out.
 */
#include "game/Scripts/Small/RoofLight.h"

namespace velbrook {

void RoofLight::Start() { _flicerTimeBase = _flickerTime; }

void RoofLight::LateUpdate() {
    _flickerTime -= engine::Time::deltaTime();
    if (_flickerTime > 0.0f) return;
    _flickerTime = _flicerTimeBase;
    Flick();
}

void RoofLight::Flick() {
    // Both states derive from the first lamp, so exactly one is lit after any swap.
    const bool firstOn = _light_1->activeSelf();
    _light_1->SetActive(!firstOn);
    _light_2->SetActive(firstOn);
}

}  // namespace velbrook
