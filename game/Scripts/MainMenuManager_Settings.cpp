// The settings appliers that the start-up runs, and the menu's music fades.
#include "game/Scripts/MainMenuManager.h"
#include "game/Scripts/MainMenuShared.h"
#include "game/Scripts/PlayerDataManager.h"
#include "game/Scripts/Small/SFXPlayer.h"
#include "platform/tween/Tweens.h"

namespace velbrook {

namespace {

constexpr int CELL_LANGUAGE = 1;
constexpr int CELL_QUALITY = 2;
constexpr int CELL_FPS = 3;
constexpr int CELL_SFX = 4;
constexpr int CELL_MUSIC = 5;
constexpr int CELL_CAMERA = 6;
constexpr int CELL_AUTO_HOLD = 13;
constexpr float MUSIC_FADE_SECONDS = 1.0f;

}  // namespace

void MainMenuManager::LoadGameSettings() {
    if (!_pdM) return;
    _languageValue = _pdM->GetGameSettings(CELL_LANGUAGE);
    _qualityValue = _pdM->GetGameSettings(CELL_QUALITY);
    _fpsValue = _pdM->GetGameSettings(CELL_FPS);
    _sfxValue = _pdM->GetGameSettings(CELL_SFX);
    _musicValue = _pdM->GetGameSettings(CELL_MUSIC);
    _cameraValue = _pdM->GetGameSettings(CELL_CAMERA);
    _autoHoldValue = _pdM->GetGameSettings(CELL_AUTO_HOLD);
    ChangeLanguage(_languageValue, false);
    ChangeQuality(_qualityValue);
    ChangeFPS(_fpsValue);
    ChangeSFX(_sfxValue);
    ChangeMusic(_musicValue);
    ChangeCamera(_cameraValue);
    ChangeAutoHold(_autoHoldValue);
}

void MainMenuManager::ChangeLanguage(int _languageID, bool reinitializeSettingsScreen) {
    if (!_pdM) return;
    _pdM->ChangeGameSettings(CELL_LANGUAGE, _languageID);
    const auto& languages = _pdM->_localizationLanguages;
    // A damaged save may hold any number: the language then stays as it is.
    if (_languageID >= 0 && _languageID < static_cast<int>(languages.size()))
        engine::LocalizationTable::Get().SetCurrentLanguage(languages[static_cast<size_t>(_languageID)]);
    if (reinitializeSettingsScreen && _gameSettingsScreen) {
        _gameSettingsScreen->SetActive(false);
        _gameSettingsScreen->SetActive(true);
    }
    _settingsAreDirty = true;
}

void MainMenuManager::ChangeQuality(int _qualityID) {
    if (!_pdM) return;
    _pdM->ChangeGameSettings(CELL_QUALITY, _qualityID);
    engine::QualitySettings::SetQualityLevel(_qualityID);
    _settingsAreDirty = true;
}

void MainMenuManager::ChangeFPS(int _fpsID) {
    if (!_pdM) return;
    _pdM->ChangeGameSettings(CELL_FPS, _fpsID);
    static constexpr int kRates[] = {60, 30, 120, 144};
    if (_fpsID >= 0 && _fpsID < 4) engine::Application::SetTargetFrameRate(kRates[_fpsID]);
    _settingsAreDirty = true;
}

void MainMenuManager::ChangeSFX(int _sfxID) {
    if (!_pdM) return;
    _pdM->ChangeGameSettings(CELL_SFX, _sfxID);
    if (SFXPlayer* sfx = _sfxPlayer.get()) {
        if (_sfxID == 0) {
            sfx->gameObject()->SetActive(false);
        } else {
            sfx->gameObject()->SetActive(true);
            sfx->SetVolume(static_cast<float>(_sfxID) / 5.0f);
        }
    }
    _settingsAreDirty = true;
}

void MainMenuManager::ChangeMusic(int _musicID) {
    if (!_pdM) return;
    _pdM->ChangeGameSettings(CELL_MUSIC, _musicID);
    if (_musicID == 0)
        DisableMusic();
    else
        EnableMusic(static_cast<float>(_musicID) / 5.0f * 0.5f);
    _settingsAreDirty = true;
}

void MainMenuManager::ChangeCamera(int _cameraID) {
    if (!_pdM) return;
    _pdM->ChangeGameSettings(CELL_CAMERA, _cameraID);
    _settingsAreDirty = true;
}

void MainMenuManager::ChangeAutoHold(int _autoHoldId) {
    if (!_pdM) return;
    _pdM->ChangeGameSettings(CELL_AUTO_HOLD, _autoHoldId);
    _settingsAreDirty = true;
}

void MainMenuManager::EnableMusic(float _volume) {
    engine::AudioSource* music = _musicPlayer.get();
    if (!music) return;
    // Targets the source, not the menu: a fade may outlive the menu scene.
    engine::Ref<engine::AudioSource> source = music;
    engine::Tweens::To([source] { return source ? source->volume() : 0.0f; },
                       [source](float v) {
                           if (source) source->SetVolume(v);
                       },
                       _volume, MUSIC_FADE_SECONDS)
        .SetEase(engine::Ease::InOutSine)
        .SetTarget(source);
}

void MainMenuManager::DisableMusic() { EnableMusic(0.0f); }

void MainMenuManager::UpdateMusicVolume(float f) {
    if (_musicPlayer) _musicPlayer->SetVolume(f);
}

}  // namespace velbrook
