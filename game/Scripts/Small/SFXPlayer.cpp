#include "game/Scripts/Small/SFXPlayer.h"

namespace velbrook {

void SFXPlayer::Start() {
    Source();
    _startTime = engine::Time::time();
}

// Callers may reach the player before its start (the HUD shows it and sets the volume in one
// frame), so the source is found on first use.
engine::AudioSource* SFXPlayer::Source() {
    if (!_sfxPlayer) _sfxPlayer = GetComponent<engine::AudioSource>();
    return _sfxPlayer.get();
}

bool SFXPlayer::Ready() { return gameObject()->activeInHierarchy() && Source(); }

const std::shared_ptr<engine::AudioClip>* SFXPlayer::Clip(int id) const {
    if (id < 0 || id >= static_cast<int>(_audioClips.size())) return nullptr;
    return &_audioClips[static_cast<size_t>(id)];
}

void SFXPlayer::PlayClip(int _ID) {
    if (!Ready()) return;
    _sfxPlayer->SetLoop(false);
    auto* clip = Clip(_ID);
    if (!clip) return;
    _sfxPlayer->PlayOneShot(*clip, 1.0f);
}

void SFXPlayer::PlayClick() {
    // The 3 s window runs from the start, so a player not started yet stays silent too.
    if (!started() || engine::Time::time() - _startTime < 3.0f || !Ready()) return;
    auto* clip = Clip(0);
    if (!clip) return;
    _sfxPlayer->SetLoop(false);
    _sfxPlayer->PlayOneShot(*clip, 0.5f);
    engine::Log::Info("Playing Click sound one shot");
}

void SFXPlayer::PlayLooped(int _ID) {
    if (!Ready() || _sfxPlayer->isPlaying()) return;
    auto* clip = Clip(_ID);
    if (!clip) return;
    _sfxPlayer->SetLoop(true);
    _sfxPlayer->SetClip(*clip);
    _sfxPlayer->Play();
}

void SFXPlayer::StopLoop() {
    if (!Ready() || !_sfxPlayer->loop()) return;
    _sfxPlayer->SetLoop(false);
    _sfxPlayer->Stop();
}

void SFXPlayer::SetVolume(float _value) {
    if (engine::AudioSource* source = Source()) source->SetVolume(_value);
}

}  // namespace velbrook
