/*
 * Runs the light as a chain of timers: each phase method sets the lamps and arms the next phase,
 * and _wasRed tells the shared yellow which way to go on. With green 8, yellow 2 and red 10, a
 * cycle lasts 8 + 2 + 10 + 2 = 22 s.
 */
#include "game/Scripts/Small/TrafficLight.h"

namespace velbrook {

void TrafficLight::Start() { ChangeLightToGreen(); }

// The zone is left alone here, so the very first green keeps it as the scene has it.
void TrafficLight::ChangeLightToGreen() {
    RedLight->SetActive(false);
    YellowLight->SetActive(false);
    GreenLight->SetActive(true);
    _wasRed = false;
    Invoke("ChangeLightToYellow", static_cast<float>(_greenLightTime), [this] { ChangeLightToYellow(); });
}

void TrafficLight::ChangeLightToRed() {
    RedLight->SetActive(true);
    RedLightTrigger->SetActive(true);
    YellowLight->SetActive(false);
    GreenLight->SetActive(false);
    _wasRed = true;
    Invoke("ChangeLightToYellow", static_cast<float>(_redLightTime), [this] { ChangeLightToYellow(); });
}

void TrafficLight::ChangeLightToYellow() {
    RedLight->SetActive(false);
    // The zone ends with the red phase, so it is already off during the yellow before green.
    RedLightTrigger->SetActive(false);
    YellowLight->SetActive(true);
    GreenLight->SetActive(false);
    if (_wasRed)
        Invoke("ChangeLightToGreen", static_cast<float>(_changeTime), [this] { ChangeLightToGreen(); });
    else
        Invoke("ChangeLightToRed", static_cast<float>(_changeTime), [this] { ChangeLightToRed(); });
}

}  // namespace velbrook
