/*
 * Starts a randomly drawn track whenever the audio source has stopped playing. Update notices the
 * silence, sets _changingTrack and schedules ChangeTrack; the flag keeps later frames from
 * scheduling it again until the next track has started.
 */
#include "game/Scripts/Small/MusicPlayer.h"

#include "platform/tween/Tweens.h"

namespace velbrook {

void MusicPlayer::Start() {
    _audioSource = GetComponent<engine::AudioSource>();
    ChangeTrack();
}

void MusicPlayer::Update() {
    if (!_audioSource || _audioSource->isPlaying() || _changingTrack) return;
    _changingTrack = true;
    Invoke("ChangeTrack", 0.5f, [this] { ChangeTrack(); });
}

void MusicPlayer::UpdateMusicVolume(float f) {
    if (_audioSource) _audioSource->SetVolume(f);
}

void MusicPlayer::ChangeTrack() {
    if (!_audioSource || _musicClips.empty()) return;  // no tracks: silence
    // The draw ignores the previous track, so the same one can play twice in a row.
    _audioSource->SetClip(_musicClips[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(_musicClips.size())))]);
    // Music switched off (volume 0) gets no fade and stays silent.
    if (_audioSource->volume() > 0.0f) {
        engine::Ref<engine::AudioSource> source = _audioSource;
        // Silenced before Play, so the track does not start at the old volume.
        source->SetVolume(0.0f);
        engine::Tweens::Float(0.0f, 0.25f, 2.0f,
                              [source](float v) {
                                  // The tween runs on after this method returns, so it holds its
                                  // own reference and tests it at each step.
                                  if (source) source->SetVolume(v);
                              })
            .SetEase(engine::Ease::InOutSine)
            .SetTarget(source);
    }
    _audioSource->Play();
    _changingTrack = false;
}

}  // namespace velbrook
