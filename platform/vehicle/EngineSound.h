#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {

/// One engine voice (the cabin or the outside one): a looping source whose loudness follows the
/// engine load, scaled by an overall volume.
class EngineSound : public Behaviour {
public:
    /// 0..1 (values outside are clamped when applied).
    float overallVolume = 1.0f;
    /// Loudness at idle relative to full load, 0..1.
    float idleVolume = 0.4f;
    /// The looping source; the one on this object when not set.
    Ref<AudioSource> source;

    /// Engine speed, rpm, and load 0..1, fed by whoever ties the voice to a vehicle.
    float rpm = 0.0f;
    float load = 0.0f;

    /// The source's volume for the current state.
    float EffectiveVolume() const;

    void Awake() override;
    void Update() override;
};

}  // namespace engine
