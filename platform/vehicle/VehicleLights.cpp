/*
 * Switches lamp objects to match the wanted state, skipping empty references and lamps already in
 * that state.
 */
#include "platform/vehicle/VehicleLights.h"

namespace engine {

namespace {
void SetAll(const std::vector<Ref<GameObject>>& lamps, bool on) {
    for (const auto& lamp : lamps)
        if (GameObject* go = lamp.get(); go && go->activeSelf() != on) go->SetActive(on);
}
}  // namespace

void VehicleLights::SetLightsOn(bool on) {
    on_ = on;
    SetAll(headLights, on);
}

void VehicleLights::Update(bool braking, bool reversing) {
    // Applied again on each update, so head lamps added later also follow the switch.
    SetAll(headLights, on_);
    SetAll(brakeLights, braking);
    SetAll(reverseLights, reversing);
}

}  // namespace engine
