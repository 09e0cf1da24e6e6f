#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"
#include "platform/vehicle/ElectricEngineSoundBridge.h"

namespace engine {

/// The vehicle's sounds under one overall volume: the engine loop of a combustion engine (an
/// electric one is voiced by its bridge).
class VehicleSoundManager {
public:
    /// Overall volume, 0..1.
    float masterVolume = 1.0f;
    /// Looping engine source; optional.
    Ref<AudioSource> engineSource;
    /// Engine loudness at idle relative to full throttle, 0..1.
    float idleVolume = 0.4f;

    /// Game slot: the vehicle's electric engine-sound bridge, or none.
    Ref<ElectricEngineSoundBridge> _electricVehicleSoundPack;

    /// Sets the engine source's volume for the throttle (0..1) and keeps it looping while the
    /// vehicle runs.
    void Update(float throttle, bool running);
};

}  // namespace engine
