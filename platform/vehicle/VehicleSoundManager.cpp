/*
 * Sets the engine loop's volume from the throttle and starts or stops it as needed.
 */
#include "platform/vehicle/VehicleSoundManager.h"

#include "platform/core/Mathf.h"

namespace engine {

void VehicleSoundManager::Update(float throttle, bool running) {
    AudioSource* s = engineSource.get();
    if (!s) return;
    float idle = Mathf::Clamp01(idleVolume);
    // With idle 0.4, half throttle and full master volume: 0.4 + 0.6 × 0.5 = 0.7.
    s->SetVolume(Mathf::Clamp01(masterVolume) * (idle + (1.0f - idle) * Mathf::Clamp01(throttle)));
    if (!s->loop()) s->SetLoop(true);
    if (running && s->clip() && s->isActiveAndEnabled() && !s->isPlaying()) s->Play();
    if (!running && s->isPlaying()) s->Stop();
}

}  // namespace engine
