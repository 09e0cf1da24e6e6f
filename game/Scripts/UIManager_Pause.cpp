// Pause, the in-level settings panel, music and engine-sound fades, and the scene buttons.
#include <string>

#include "game/Scripts/GameSettings.h"
#include "game/Scripts/LevelManager.h"
#include "game/Scripts/LevelRules.h"
#include "game/Scripts/PlayerDataManager.h"
#include "game/Scripts/Small/ParkingSensorBase.h"
#include "game/Scripts/Small/SFXPlayer.h"
#include "game/Scripts/UIManager.h"
#include "platform/core/Application.h"
#include "platform/core/QualitySettings.h"
#include "platform/feedback/SceneTransition.h"
#include "platform/format/NumberFormat.h"
#include "platform/services/LocalizationTable.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/TargetIndicators.h"
#include "platform/vehicle/VehicleController.h"

namespace velbrook {

namespace {

// Runs the pause panel, the settings panel behind it, the sound fades and the buttons that leave
// the scene. PauseGame uses the time scale to tell a pause from a resume and leaves the actual
// freeze to a delayed PauseTime. A settings button steps a cached value, has a Change method store
// and apply it, then reloads the labels from the player record; saving waits until the panel
// closes. The scene buttons share one transition, whose playing state blocks further presses.
constexpr int CELL_QUALITY = GameSettings::QUALITY;
constexpr int CELL_FPS = GameSettings::FRAME_RATE;
constexpr int CELL_SFX = GameSettings::SFX_LEVEL;
constexpr int CELL_MUSIC = GameSettings::MUSIC_LEVEL;

constexpr int SOUND_LEVELS = GameSettings::SOUND_LEVELS;
constexpr float MUSIC_FADE_IN_TIME = 3.0f;
constexpr float MUSIC_FADE_OUT_TIME = 2.0f;
constexpr float VEHICLE_SOUND_FADE_TIME = 1.0f;
constexpr float PAUSE_DELAY = 0.1f;

bool IsShown(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeSelf();
}
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}
std::string Localized(const std::string& key) {
    return engine::LocalizationTable::Get().GetText(key);
}
// Level 0 reads as the localized word for off; level 3 reads as "3".
std::string SoundLevelText(int level) {
    return level == 0 ? Localized("Settings_Off") : std::to_string(level);
}

}  // namespace

// ---- pause ----

void UIManager::PauseGame() {
    PlayButtonClickSFX();
    // The time scale doubles as the pause flag: exactly 1 pauses, anything else resumes. The exact
    // comparison holds because the code here sets only 0 and 1.
    if (engine::Time::timeScale() == 1.0f) {
        SetShown(_levelStartPopups, false);
        DisableVehicleSound();
        SetShown(_ingameControls, false);
        SetShown(_pauseScreen, true);
        SetShown(_backdropOverlay, true);
        if (_pdM)
            SetText(_coinsCountLabel, engine::NumberFormat::FormatN0(_pdM->GetCurrentMoney()));
        SetShown(_coinsCountObject, true);
        // The scale stays at 1 until this call runs, so the level can still end in between;
        // PauseTime checks for that.
        Invoke("PauseTime", PAUSE_DELAY, [this] { PauseTime(); });
        return;
    }
    // Resuming reverses the pause branch except for the start popups, which stay hidden.
    engine::Time::SetTimeScale(1.0f);
    EnableVehicleSound();
    // Toggle flips the state, so the visibility has to be tested first or indicators already on
    // would go off.
    if (!engine::TargetIndicators::visible()) engine::TargetIndicators::Toggle();
    SetShown(_ingameControls, true);
    SetShown(_pauseScreen, false);
    SetShown(_backdropOverlay, false);
    SetShown(_coinsCountObject, false);
}

void UIManager::PauseTime() {
    // The countdown or a failure ended the attempt in the pause's 0.1 s: its screen stays live.
    if (_levelFinished) {
        SetShown(_pauseScreen, false);
        // The balance the press showed goes with the panel, unless a summary has shown it since.
        if (!IsShown(_summaryScreen) && !IsShown(_summaryScreen_Korvan))
            SetShown(_coinsCountObject, false);
        return;
    }
    engine::Time::SetTimeScale(0.0f);
    if (engine::TargetIndicators::visible()) engine::TargetIndicators::Toggle();
}

void UIManager::OnDestroy() {
    // Nothing in the menu or the next level sets the time scale back.
    engine::Time::SetTimeScale(1.0f);
}

// ---- settings panel ----

void UIManager::TogglePauseSettings() {
    PlayButtonClickSFX();
    if (!IsShown(_pauseSettingsScreen)) {
        // Labels are refreshed before the panel appears, so it never opens with old values.
        UpdateSettingsScreen();
        SetShown(_pauseSettingsScreen, true);
        SetShown(_pauseScreen, false);
        return;
    }
    SetShown(_pauseSettingsScreen, false);
    SetShown(_pauseScreen, true);
    // Several changes cost one save, made when the panel closes; closing it without a change saves
    // nothing.
    if (_settingsAreDirty) {
        if (PlayerDataManager* record = Singleton<PlayerDataManager>::Instance())
            record->SavePlayerData();
        _settingsAreDirty = false;
    }
}

void UIManager::UpdateSettingsScreen() {
    if (!_pdM) return;
    // The cached values are overwritten from the record each time, so a step that was not stored
    // does not survive this call.
    _qualityValue = _pdM->GetGameSettings(CELL_QUALITY);
    _fpsValue = _pdM->GetGameSettings(CELL_FPS);
    _sfxValue = _pdM->GetGameSettings(CELL_SFX);
    _musicValue = _pdM->GetGameSettings(CELL_MUSIC);
    // Only 0 to 3 are looked up in the key table; any other value leaves the label as it was.
    if (_qualityValue >= 0 && _qualityValue < 4)
        SetText(_qualityValueLabel, Localized(GameSettings::QUALITY_KEYS[_qualityValue]));
    // The cached value is an option index, so the label asks the application for the rate in
    // force. ChangeFPS must therefore run before this method.
    SetText(_fpsValueLabel, std::to_string(engine::Application::targetFrameRate()));
    SetText(_sfxValueLabel, SoundLevelText(_sfxValue));
    SetText(_musicValueLabel, SoundLevelText(_musicValue));
}

void UIManager::SettingsChangeQuality(int _value) {
    _qualityValue += _value;
    // Wraps at both ends. With four options, 3 plus 1 gives 4 and becomes 0, while 0 minus 1
    // becomes 3. The upper test is an equality, so it relies on steps of one.
    if (_qualityValue < 0) _qualityValue = static_cast<int>(_qualityOptions.size()) - 1;
    if (_qualityValue == static_cast<int>(_qualityOptions.size())) _qualityValue = 0;
    // Has to come before UpdateSettingsScreen, which reloads the value from the record and would
    // otherwise discard the step.
    ChangeQuality(_qualityValue);
    UpdateSettingsScreen();
    PlayButtonClickSFX();
}

void UIManager::SettingsChangeFPS(int _value) {
    _fpsValue = GameSettings::StepFrameRateOption(_fpsValue, _value);
    ChangeFPS(_fpsValue);
    UpdateSettingsScreen();
    PlayButtonClickSFX();
}

void UIManager::SettingsChangeSFX(int _value) {
    _sfxValue += _value;
    // SOUND_LEVELS is itself a valid level, so the range is 0 to SOUND_LEVELS inclusive. One step
    // below 0 goes to the top, and one step above the top goes to 0.
    if (_sfxValue == -1) _sfxValue = SOUND_LEVELS;
    if (_sfxValue > SOUND_LEVELS) _sfxValue = 0;
    ChangeSFX(_sfxValue);
    UpdateSettingsScreen();
    // Played after the new level has been applied to the effects player.
    PlayButtonClickSFX();
}

void UIManager::SettingsChangeMusic(int _value) {
    _musicValue += _value;
    if (_musicValue == -1) _musicValue = SOUND_LEVELS;
    if (_musicValue > SOUND_LEVELS) _musicValue = 0;
    ChangeMusic(_musicValue);
    UpdateSettingsScreen();
    PlayButtonClickSFX();
}

void UIManager::ChangeQuality(int _qualityID) {
    // Without a record the setting is neither stored nor applied, so the two cannot drift apart.
    // The other Change methods keep the same rule.
    if (!_pdM) return;
    _pdM->ChangeGameSettings(CELL_QUALITY, _qualityID);
    engine::QualitySettings::SetQualityLevel(_qualityID);
    _settingsAreDirty = true;
}

void UIManager::ChangeFPS(int _fpsID) {
    if (!_pdM) return;
    _pdM->ChangeGameSettings(CELL_FPS, _fpsID);
    GameSettings::ApplyFrameRate(_fpsID);
    _settingsAreDirty = true;
}

void UIManager::ChangeSFX(int _sfxID) {
    if (!_pdM) return;
    _pdM->ChangeGameSettings(CELL_SFX, _sfxID);
    GameSettings::ApplySoundEffectsLevel(_sfxPlayer.get(), _sfxID);
    _settingsAreDirty = true;
}

void UIManager::ChangeMusic(int _musicID) {
    if (!_pdM) return;
    _pdM->ChangeGameSettings(CELL_MUSIC, _musicID);
    // Level 0 switches the whole music object off instead of fading it; any other level switches
    // it on again and fades to the matching volume.
    if (_musicID == 0) {
        if (_musicPlayer) _musicPlayer->gameObject()->SetActive(false);
    } else {
        if (_musicPlayer) _musicPlayer->gameObject()->SetActive(true);
        EnableMusic(GameSettings::MusicVolume(_musicID));
    }
    _settingsAreDirty = true;
}

// ---- music and engine sound ----

void UIManager::EnableMusic(float _volume) {
    engine::AudioSource* music = _musicPlayer.get();
    if (!music) return;
    music->gameObject()->SetActive(true);
    music->Play();
    // Fades from the present volume, not from silence, so a change of level while music plays
    // makes no jump.
    engine::Tweens::Float(music->volume(), _volume, MUSIC_FADE_IN_TIME,
                          [this](float f) { UpdateMusicVolume(f); })
        .SetEase(engine::Ease::InOutSine)
        .SetTarget(this);
}

void UIManager::DisableMusic() {
    engine::AudioSource* music = _musicPlayer.get();
    if (!music) return;
    // The source ends at volume 0 but stays active; nothing here stops it.
    engine::Tweens::Float(music->volume(), 0.0f, MUSIC_FADE_OUT_TIME,
                          [this](float f) { UpdateMusicVolume(f); })
        .SetEase(engine::Ease::InOutSine)
        .SetTarget(this);
}

void UIManager::UpdateMusicVolume(float f) {
    if (_musicPlayer) _musicPlayer->SetVolume(f);
}

void UIManager::EnableVehicleSound() {
    engine::VehicleController* vehicle = _currentVehicleController.get();
    if (!vehicle || !_pdM) return;
    const int level = _pdM->GetGameSettings(CELL_SFX);
    // With effects off no fade starts and the parking sensors' source is not enabled, so a vehicle
    // silenced for the pause stays silent after it.
    if (level == 0) return;
    // Ends an earlier fade first, or two of them would write the volume in turn.
    _vehicleSoundFade.Kill();
    // The level is cast to float because integer division would give 0 for every level below the
    // top. The top level gives 1.0 and half of it 0.5. The handle is kept so that
    // DisableVehicleSound can stop the fade.
    _vehicleSoundFade =
        engine::Tweens::Float(0.0f, static_cast<float>(level) / SOUND_LEVELS,
                              VEHICLE_SOUND_FADE_TIME, [this](float f) { UpdateSFXVolume(f); })
            .SetEase(engine::Ease::InOutSine)
            .SetTarget(this);
    if (auto* sensors = vehicle->steering.ParkingSensorBaseAs<ParkingSensorBase>())
        sensors->EnableSensorsSoundSource();
}

void UIManager::UpdateSFXVolume(float f) {
    engine::VehicleController* vehicle = _currentVehicleController.get();
    if (!vehicle) return;
    vehicle->soundManager.masterVolume = f;
    if (engine::ElectricEngineSoundBridge* pack =
            vehicle->soundManager._electricVehicleSoundPack.get()) {
        // DisableVehicleSound switches the pack's object off, so the first step of a fade has to
        // wake it.
        if (!pack->gameObject()->activeSelf()) pack->gameObject()->SetActive(true);
        pack->SetElectricVehicleVolume(f);
    }
}

void UIManager::DisableVehicleSound() {
    engine::VehicleController* vehicle = _currentVehicleController.get();
    if (!vehicle) return;
    // A fade-in still under way would bring the engine back over the panel.
    _vehicleSoundFade.Kill();
    // Silence is immediate, with no fade, and does not depend on the saved effects level.
    vehicle->soundManager.masterVolume = 0.0f;
    if (engine::ElectricEngineSoundBridge* pack =
            vehicle->soundManager._electricVehicleSoundPack.get())
        pack->gameObject()->SetActive(false);
    if (auto* sensors = vehicle->steering.ParkingSensorBaseAs<ParkingSensorBase>())
        sensors->DisableSensorsSoundSource();
}

void UIManager::PlayButtonClickSFX() {
    if (_sfxPlayer) _sfxPlayer->PlayClick();
}

// ---- scene buttons ----

bool UIManager::SceneTransitionPlaying() const {
    return _sceneTransition && _sceneTransition->IsPlaying();
}

void UIManager::GoToMainMenu() {
    // A second press would start the menu's load over the first one.
    if (SceneTransitionPlaying()) return;
    PlayButtonClickSFX();
    DisableMusic();
    // With no transition the click and the music fade still happen, but the scene stays. The time
    // scale is not touched here; OnDestroy restores it.
    if (!_sceneTransition) return;
    _sceneTransition->destinationScene = "MainMenu";
    _sceneTransition->Play();
}

void UIManager::RestartLevel() {
    if (SceneTransitionPlaying()) return;
    PlayButtonClickSFX();
    DisableMusic();
    // The button may be pressed from the pause panel, where the scale is 0.
    engine::Time::SetTimeScale(1.0f);
    if (!_sceneTransition) return;
    // Restarting is a transition to the scene that is already active.
    _sceneTransition->destinationScene = engine::SceneManager::GetActiveScene().name();
    _sceneTransition->Play();
}

void UIManager::NextLevel() {
    // A second press would move the record on once more.
    if (SceneTransitionPlaying() || !_pdM) return;
    PlayerDataManager& record = *_pdM;
    int enviro = 0;

    if (record._korvanMode) {
        // The draw replaces level, environment and mode together, so this branch does not count up
        // from the current level. The random source is passed in as a function.
        const KorvanLevel drawn =
            DrawKorvanLevel(record.LevelsFinishedKorvan(), record._totalKorvanLevels,
                            [](int min, int max) { return engine::Random::Range(min, max); });
        record._currentLevel = drawn.level;
        record._currentEnviro = drawn.enviro;
        record._currentMode = drawn.mode;
        enviro = drawn.enviro;
    } else {
        const int n = record._currentLevel + 1;
        LevelManager::LevelType type = LevelManager::LevelType::Normal;
        // Survival skips this lookup because its mode and environment both follow from the level
        // number further down.
        if (!record._survivalMode) {
            if (_levelManager) type = _levelManager->_levelType;
            enviro = type == LevelManager::LevelType::FreeDrive
                         ? 0
                         : EnvironmentOfLevel(record._currentMode, n);
            // Environment 0 means there is no scene to go to, which is also how free drive ends up
            // here. Returning before the click, the fade and the first write leaves the record on
            // the current level.
            if (enviro == 0) {
                engine::Log::Error("UIManager: no environment for level " + std::to_string(n) +
                                   " of mode " + std::to_string(record._currentMode) +
                                   "; staying in this level");
                return;
            }
        }
        PlayButtonClickSFX();
        DisableMusic();
        record._currentLevel = n;
        if (record._survivalMode) {
            // The mode can change from one survival level to the next, so it is written along with
            // the environment.
            const SurvivalLevelPlace place = SurvivalLevelOf(n);
            record._currentMode = place.mode;
            enviro = place.enviro;
        } else {
            switch (type) {
                case LevelManager::LevelType::Normal:
                    // Marks entry into the last level of a type, not its completion. With a total
                    // of 40, leaving level 39 makes n 40 and sets the flag.
                    if (n == record._totalCarLevels) record._playingLastCarLevel = true;
                    break;
                case LevelManager::LevelType::Trailer:
                    if (n == record._totalTrailerLevels) record._playingLastTrailerLevel = true;
                    break;
                case LevelManager::LevelType::Truck:
                    if (n == record._totalTruckLevels) record._playingLastTruckLevel = true;
                    break;
                case LevelManager::LevelType::Bus:
                    if (n == record._totalBusLevels) record._playingLastBusLevel = true;
                    break;
                // Free drive never reaches this switch, having returned above with environment 0.
                default:
                    break;
            }
        }
        record._currentEnviro = enviro;
    }

    engine::Time::SetTimeScale(1.0f);
    if (!_sceneTransition) return;
    // Scenes are named by environment number, so environment 3 loads scene "3". Which level and
    // mode to play there is held in the record, so it must be written before the transition
    // starts.
    _sceneTransition->destinationScene = std::to_string(enviro);
    _sceneTransition->Play();
}

void UIManager::ToggleDebugMenu() {
    SetShown(_debugScreen, !IsShown(_debugScreen));
}

}  // namespace velbrook
