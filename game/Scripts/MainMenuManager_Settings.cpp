// The settings appliers that the start-up runs, the menu's music fades and the settings screen
// with its steppers.
#include <algorithm>
#include <climits>

#include "game/Scripts/GameSettings.h"
#include "game/Scripts/MainMenuManager.h"
#include "game/Scripts/MainMenuShared.h"
#include "game/Scripts/PlayerDataManager.h"
#include "game/Scripts/Small/SFXPlayer.h"
#include "platform/feedback/AutoRotate.h"
#include "platform/tween/Tweens.h"

namespace velbrook {

namespace {

// Cell numbers in the record's settings table. Loading and storing must use the same cell for a
// setting, so both sides take it from these names.
constexpr int CELL_LANGUAGE = GameSettings::LANGUAGE;
constexpr int CELL_QUALITY = GameSettings::QUALITY;
constexpr int CELL_FPS = GameSettings::FRAME_RATE;
constexpr int CELL_SFX = GameSettings::SFX_LEVEL;
constexpr int CELL_MUSIC = GameSettings::MUSIC_LEVEL;
constexpr int CELL_CAMERA = GameSettings::START_CAMERA;
constexpr int CELL_AUTO_HOLD = GameSettings::AUTO_HOLD;
constexpr float MUSIC_FADE_SECONDS = 1.0f;
constexpr int SOUND_LEVELS = GameSettings::SOUND_LEVELS;

/// `keys[value]` localised, or nothing when the value names none of them.
template <size_t N>
void SetLocalizedChoice(const engine::Ref<engine::Text>& label, int value, const char* const (&keys)[N]) {
    if (value >= 0 && value < static_cast<int>(N))
        menu_detail::SetText(label, menu_detail::Localized(keys[static_cast<size_t>(value)]));
}

/// current + step without overflow: a damaged save may hold any cell value.
long long Stepped(int current, int step) { return static_cast<long long>(current) + step; }

/// A level 0 to 5: -1 wraps to the top, above the top to off.
int StepSoundLevel(int current, int step) {
    // With a top level of 5, 5 + 1 gives 6 and wraps to 0, and 0 - 1 gives -1 and wraps to 5. A
    // damaged cell of 40 stepped by 1 gives 41 and lands on 0, so one step is enough to bring it
    // back into range.
    const long long v = Stepped(current, step);
    if (v < 0) return SOUND_LEVELS;
    if (v > SOUND_LEVELS) return 0;
    return static_cast<int>(v);
}

}  // namespace

// Copies the stored cells into the menu's fields, then runs each applier so that the engine
// matches them. The appliers also store, so loading writes the same values back and leaves
// _settingsAreDirty set. Without a player record nothing is read or applied.
void MainMenuManager::LoadGameSettings() {
    if (!_pdM) return;
    _languageValue = _pdM->GetGameSettings(CELL_LANGUAGE);
    _qualityValue = _pdM->GetGameSettings(CELL_QUALITY);
    _fpsValue = _pdM->GetGameSettings(CELL_FPS);
    _sfxValue = _pdM->GetGameSettings(CELL_SFX);
    _musicValue = _pdM->GetGameSettings(CELL_MUSIC);
    _cameraValue = _pdM->GetGameSettings(CELL_CAMERA);
    _autoHoldValue = _pdM->GetGameSettings(CELL_AUTO_HOLD);
    // False because reinitialising would end with the settings screen active, which start-up must
    // not cause.
    ChangeLanguage(_languageValue, false);
    ChangeQuality(_qualityValue);
    ChangeFPS(_fpsValue);
    ChangeSFX(_sfxValue);
    ChangeMusic(_musicValue);
    ChangeCamera(_cameraValue);
    ChangeAutoHold(_autoHoldValue);
}

// Like the other appliers, this changes the record in memory and sets _settingsAreDirty, but
// writes no save file itself. The value is stored even when it names no language; only the lookup
// in the language list is range-checked.
void MainMenuManager::ChangeLanguage(int _languageID, bool reinitializeSettingsScreen) {
    if (!_pdM) return;
    _pdM->ChangeGameSettings(CELL_LANGUAGE, _languageID);
    const auto& languages = _pdM->_localizationLanguages;
    // A damaged save may hold any number: the language then stays as it is.
    if (_languageID >= 0 && _languageID < static_cast<int>(languages.size()))
        engine::LocalizationTable::Get().SetCurrentLanguage(languages[static_cast<size_t>(_languageID)]);
    // Switching the screen off and on sends its objects through activation again, now with the new
    // language set, so this has to follow SetCurrentLanguage. It leaves the screen active even if
    // it was hidden before.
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
    GameSettings::ApplyFrameRate(_fpsID);
    _settingsAreDirty = true;
}

void MainMenuManager::ChangeSFX(int _sfxID) {
    if (!_pdM) return;
    _pdM->ChangeGameSettings(CELL_SFX, _sfxID);
    GameSettings::ApplySoundEffectsLevel(_sfxPlayer.get(), _sfxID);
    _settingsAreDirty = true;
}

void MainMenuManager::ChangeMusic(int _musicID) {
    if (!_pdM) return;
    _pdM->ChangeGameSettings(CELL_MUSIC, _musicID);
    // Level 0 means off and fades to silence without asking MusicVolume for a volume.
    if (_musicID == 0)
        DisableMusic();
    else
        EnableMusic(GameSettings::MusicVolume(_musicID));
    _settingsAreDirty = true;
}

// The choice is only stored; nothing in the menu has to react to it.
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

// Fades from whatever volume the source has when the tween reads it to the target over one second,
// so the same routine serves for fading in, fading out and moving between levels.
void MainMenuManager::EnableMusic(float _volume) {
    engine::AudioSource* music = _musicPlayer.get();
    if (!music) return;
    // Targets the source, not the menu: a fade may outlive the menu scene.
    engine::Ref<engine::AudioSource> source = music;
    engine::Tweens::To([source] { return source ? source->volume() : 0.0f; },
                       [source](float v) {
                           // The source may be destroyed while the fade is still running, so the
                           // setter checks it on each call, as the getter does.
                           if (source) source->SetVolume(v);
                       },
                       _volume, MUSIC_FADE_SECONDS)
        .SetEase(engine::Ease::InOutSine)
        .SetTarget(source);
}

// A fade to zero that does not stop the source, so a later EnableMusic only has to raise the
// volume again.
void MainMenuManager::DisableMusic() { EnableMusic(0.0f); }

void MainMenuManager::UpdateMusicVolume(float f) {
    if (_musicPlayer) _musicPlayer->SetVolume(f);
}

// ---- settings screen ----

void MainMenuManager::ScreenChange_to_GameSettings() {
    PlayClick();
    ScreenChange_DisableAllScreens();
    // The labels are filled while the screen is still hidden, so it never appears with old values.
    UpdateSettingsScreen();
    menu_detail::SetShown(_gameSettingsScreen, true);
    if (_carTurntable) _carTurntable->rotating = false;
}

// Fills the labels from the menu's cached fields, not from the record, so a stepper must update
// its field before calling this.
void MainMenuManager::UpdateSettingsScreen() {
    RefreshCloudUI();
    UpdatePrivacyButton();
    if (_pdM) {
        const auto& languages = _pdM->_localizationLanguages;
        // A language cell out of the table keeps the label, as it keeps the language.
        if (_languageValue >= 0 && _languageValue < static_cast<int>(languages.size()))
            menu_detail::SetText(_languageValueLabel, languages[static_cast<size_t>(_languageValue)]);
    }
    SetLocalizedChoice(_qualityValueLabel, _qualityValue, GameSettings::QUALITY_KEYS);
    // Shows the frame rate the engine is really aiming for instead of the option number, so
    // ChangeFPS has to run before the refresh.
    menu_detail::SetText(_fpsValueLabel, std::to_string(engine::Application::targetFrameRate()));
    auto level = [](int value) {
        return value == 0 ? menu_detail::Localized("Settings_Off") : std::to_string(value);
    };
    menu_detail::SetText(_sfxValueLabel, level(_sfxValue));
    menu_detail::SetText(_musicValueLabel, level(_musicValue));
    static constexpr const char* kCamera[] = {"Settings_DefaultCamera_Outside", "Settings_DefaultCamera_Inside",
                                              "Settings_DefaultCamera_Hood"};
    SetLocalizedChoice(_cameraValueLabel, _cameraValue, kCamera);
    menu_detail::SetText(_autoHoldLabel, menu_detail::Localized(_autoHoldValue != 0 ? "Settings_On" : "Settings_Off"));
}

// With 17 languages the last index is 16: 16 + 1 gives 17 and wraps to 0, while 0 - 1 gives -1 and
// wraps to 16. The language is applied before the refresh because the other labels are localised
// and must be looked up in the new one.
void MainMenuManager::SettingsChangeLanguage(int _value) {
    const int last = _pdM ? static_cast<int>(_pdM->_localizationLanguages.size()) - 1 : 0;
    long long v = Stepped(_languageValue, _value);
    // Any value past either end wraps, so a damaged cell comes back into the table.
    if (v < 0) v = last;
    if (v > last) v = 0;
    _languageValue = static_cast<int>(v);
    ChangeLanguage(_languageValue, true);
    UpdateSettingsScreen();
    PlayClick();
}

void MainMenuManager::SettingsChangeQuality(int _value) {
    const int count = static_cast<int>(_qualityOptions.size());
    long long v = Stepped(_qualityValue, _value);
    // With three options, 2 + 1 reaches the count and becomes 0, and 0 - 1 becomes 2.
    if (v < 0) v = count - 1;
    if (v == count) v = 0;
    // A damaged cell may hold INT_MAX, and one step up would no longer fit an int; the cap keeps
    // the narrowing cast in range.
    _qualityValue = static_cast<int>(std::min<long long>(v, INT_MAX));
    ChangeQuality(_qualityValue);
    UpdateSettingsScreen();
    PlayClick();
}

void MainMenuManager::SettingsChangeFPS(int _value) {
    _fpsValue = GameSettings::StepFrameRateOption(_fpsValue, _value);
    ChangeFPS(_fpsValue);
    UpdateSettingsScreen();
    PlayClick();
}

void MainMenuManager::SettingsChangeSFX(int _value) {
    _sfxValue = StepSoundLevel(_sfxValue, _value);
    ChangeSFX(_sfxValue);
    UpdateSettingsScreen();
    PlayClick();
}

void MainMenuManager::SettingsChangeMusic(int _value) {
    _musicValue = StepSoundLevel(_musicValue, _value);
    ChangeMusic(_musicValue);
    UpdateSettingsScreen();
    PlayClick();
}

void MainMenuManager::SettingsChangeCamera(int _value) {
    // Each table is indexed by the current camera: from 2 the next is 0 and the previous is 1.
    // Only the direction of the step counts, so 1 or more goes forward and anything else goes
    // back. A value outside 0 to 2 is left as it is, which also keeps the table index valid.
    static constexpr int kNext[] = {1, 2, 0};
    static constexpr int kPrevious[] = {2, 0, 1};
    if (_cameraValue >= 0 && _cameraValue < 3)
        _cameraValue = (_value >= 1 ? kNext : kPrevious)[static_cast<size_t>(_cameraValue)];
    ChangeCamera(_cameraValue);
    UpdateSettingsScreen();
    PlayClick();
}

void MainMenuManager::SettingsChangeAutoHold(int _value) {
    // Both directions toggle: 1 + 1 gives 2 and becomes 0, 0 - 1 gives -1 and becomes 1. A damaged
    // 7 stepped by 1 also becomes 0.
    long long v = Stepped(_autoHoldValue, _value);
    if (v < 0) v = 1;
    if (v > 1) v = 0;
    _autoHoldValue = static_cast<int>(v);
    ChangeAutoHold(_autoHoldValue);
    UpdateSettingsScreen();
    PlayClick();
}

}  // namespace velbrook
