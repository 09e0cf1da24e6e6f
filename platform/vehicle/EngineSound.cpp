/*
 * Turns an engine load set from outside into the volume of a looping audio source, and keeps that
 * source playing.
 */
#include "platform/vehicle/EngineSound.h"

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"

namespace engine {

float EngineSound::EffectiveVolume() const {
    float idle = Mathf::Clamp01(idleVolume);
    // Load fills the gap between idle and full loudness: idle 0.4, load 0.5 and overall 1 give 0.4
    // + 0.6 * 0.5 = 0.7.
    return Mathf::Clamp01(overallVolume) * (idle + (1.0f - idle) * Mathf::Clamp01(load));
}

void EngineSound::Awake() {
    if (!source) source = GetComponent<AudioSource>();
}

void EngineSound::Update() {
    AudioSource* s = source.get();
    if (!s) return;
    s->SetVolume(EffectiveVolume());
    if (!s->loop()) s->SetLoop(true);
    if (s->clip() && s->isActiveAndEnabled() && !s->isPlaying()) s->Play();
}

}  // namespace engine
