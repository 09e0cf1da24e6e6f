#pragma once

#include "platform/core/Core.h"

namespace velbrook {

/// A traffic light cycling green, yellow, red, yellow, green, ... on game time; its red phase
/// switches on the red-light zone object.
class TrafficLight : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> RedLight;
    engine::Ref<engine::GameObject> YellowLight;
    engine::Ref<engine::GameObject> GreenLight;
    /// The object carrying the red-light zone.
    engine::Ref<engine::GameObject> RedLightTrigger;
    /// Whole seconds of the red, yellow and green phases.
    int _redLightTime = 0;
    int _changeTime = 0;
    int _greenLightTime = 0;

    void Start() override;

    void ChangeLightToGreen();
    void ChangeLightToYellow();
    void ChangeLightToRed();

private:
    /// The phase before this yellow was red.
    bool _wasRed = false;
};

}  // namespace velbrook
