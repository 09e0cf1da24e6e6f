#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Core.h"

namespace engine {
class AudioSource;
}

namespace velbrook {

class ParkingSensor;

/// Beeps of one sound source, twice a second by the nearest occupied group of zones: group 1
/// (nearest) plays `_beep_3`, group 2 `_beep_2`, group 3 `_beep_1`; nothing occupied stops it.
class ParkingSensorsBeepAudioController : public engine::Behaviour {
public:
    static constexpr float CHECK_INTERVAL = 0.5f;

    // Scene data.
    std::shared_ptr<engine::AudioClip> _beep_1;
    std::shared_ptr<engine::AudioClip> _beep_2;
    std::shared_ptr<engine::AudioClip> _beep_3;
    std::vector<engine::Ref<ParkingSensor>> _mySensors_beep_1;
    std::vector<engine::Ref<ParkingSensor>> _mySensors_beep_2;
    std::vector<engine::Ref<ParkingSensor>> _mySensors_beep_3;

    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::AudioSource> _audioSource;
    bool _beep1Active = false;
    bool _beep2Active = false;
    bool _beep3Active = false;
    static constexpr float _checkTimerBase = CHECK_INTERVAL;
    float _checkTimerCurrent = 0.0f;
};

}  // namespace velbrook
