#include "game/Scripts/Small/SFXPlayer.h"

namespace velbrook {

void SFXPlayer::Start() {
    _sfxPlayer = GetComponent<engine::AudioSource>();
    _startTime = engine::Time::time();
}

bool SFXPlayer::Ready() const { return gameObject()->activeInHierarchy() && _sfxPlayer; }

const std::shared_ptr<engine::AudioClip>* SFXPlayer::Clip(int id) const {
    if (id < 0 || id >= static_cast<int>(_audioClips.size())) return nullptr;
    return &_audioClips[static_cast<size_t>(id)];
}

void SFXPlayer::PlayClip(int _ID) {
    if (!Ready()) return;
    auto* clip = Clip(_ID);
    if (!clip) return;
    _sfxPlayer->SetLoop(false);
    _sfxPlayer->PlayOneShot(*clip, 1.0f);
}

void SFXPlayer::PlayClick() {
    if (engine::Time::time() - _startTime < 3.0f || !Ready()) return;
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
    if (_sfxPlayer) _sfxPlayer->SetVolume(_value);
}

}  // namespace velbrook
