#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"

namespace velbrook {

/// The scene's sound-effect player: clicks, jingles and the coin-count loop by clip number.
class SFXPlayer : public engine::Behaviour {
public:
    /// Once, over whatever plays, at full volume scale (looping off).
    void PlayClip(int _ID);
    /// The button click at half volume; silent for the first 3 s of game time after the start.
    void PlayClick();
    /// Starts clip `_ID` looping unless the source is already playing.
    void PlayLooped(int _ID);
    void StopLoop();
    void SetVolume(float _value);

    void Start() override;

    std::vector<std::shared_ptr<engine::AudioClip>> _audioClips;  // scene data, by clip number

private:
    const std::shared_ptr<engine::AudioClip>* Clip(int id) const;
    engine::AudioSource* Source();
    bool Ready();

    engine::Ref<engine::AudioSource> _sfxPlayer;
    float _startTime = 0.0f;
};

}  // namespace velbrook
