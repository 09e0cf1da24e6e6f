#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"

namespace velbrook {

/// Plays the scene's music tracks in random order, 0.5 s apart, each fading in to 0.25.
class MusicPlayer : public engine::Behaviour {
public:
    void Start() override;
    void Update() override;
    void UpdateMusicVolume(float f);

    std::vector<std::shared_ptr<engine::AudioClip>> _musicClips;  // scene data

private:
    void ChangeTrack();

    engine::Ref<engine::AudioSource> _audioSource;
    bool _changingTrack = false;
};

}  // namespace velbrook
