/*
 * Polls the collision flags of three groups of zones on a timer and turns them into one clip on
 * one audio source, the first occupied group winning.
 */
#include "game/Scripts/Small/ParkingSensorsBeepAudioController.h"

#include "game/Scripts/Small/ParkingSensor.h"
#include "platform/audio/AudioSource.h"

namespace velbrook {

namespace {
// Absent zones count as empty.
bool AnyColliding(const std::vector<engine::Ref<ParkingSensor>>& zones) {
    for (const engine::Ref<ParkingSensor>& zone : zones)
        if (zone && zone->_colliding) return true;
    return false;
}
}  // namespace

void ParkingSensorsBeepAudioController::Start() {
    _audioSource = GetComponent<engine::AudioSource>();
}

void ParkingSensorsBeepAudioController::Update() {
    _checkTimerCurrent -= engine::Time::deltaTime();
    if (_checkTimerCurrent > 0.0f) return;

    _beep1Active = AnyColliding(_mySensors_beep_1);
    _beep2Active = AnyColliding(_mySensors_beep_2);
    _beep3Active = AnyColliding(_mySensors_beep_3);
    // The timer starts at 0, so the first frame checks at once and later checks wait a full
    // interval.
    _checkTimerCurrent = _checkTimerBase;

    engine::AudioSource* source = _audioSource.get();
    if (!source) return;
    if (_beep1Active || _beep2Active || _beep3Active) {
        // The nearest group sets the pace.
        const auto& clip = _beep1Active ? _beep_3 : (_beep2Active ? _beep_2 : _beep_1);
        source->SetClip(clip);
        // Play is called only on a silent source, so a beep in progress is not restarted by every
        // check.
        if (!source->isPlaying()) source->Play();
    } else if (source->isPlaying()) {
        source->Stop();
    }
}

}  // namespace velbrook
