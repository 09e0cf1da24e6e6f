// Operations of the HUD whose areas are not built yet. Each does the least that keeps an
// attempt running; the area's own file replaces it.
#include <cmath>
#include <cstdio>

#include "game/Scripts/UIManager.h"
#include "platform/feedback/SceneTransition.h"
#include "platform/core/Core.h"

namespace velbrook {

// ---- engine messages ----

// Camera-distance step: leaves the orbit camera as the scene set it.
void UIManager::LateUpdate() {}
// New player's pause report: reports nothing.
void UIManager::OnApplicationPause(bool paused) { (void)paused; }

// ---- tutorial ----

// Ends the tutorial at once: controls back, overlay gone, start popup and indicators shown.
void UIManager::Tutorial_ShowNextMessage() {
    for (auto& control : _controlsToHideForTutorial)
        if (control) control->SetActive(true);
    if (_backdropOverlay) _backdropOverlay->SetActive(false);
    if (_levelStartPopups) _levelStartPopups->SetActive(true);
    Invoke("ToggleIndicators", 1.0f, [this] { ToggleIndicators(); });
}

// ---- analytics ----

// The level events are not reported yet.
void UIManager::LogLevelStart() {}
void UIManager::LogTutorialStart() {}
void UIManager::LogLevelFirstInput(const std::string& inputType) { (void)inputType; }
void UIManager::LogLevelComplete(const std::string& source) { (void)source; }
void UIManager::LogLevelFail(const std::string& reason) { (void)reason; }
// No mode names yet.
std::string UIManager::GetGameModeName() const { return "unknown"; }
// Nobody counts as a new player yet.
bool UIManager::IsNewPlayerAnalytics() const { return false; }

// ---- mirrors, cameras, hitch ----

// Mirrors follow the gear shifts only.
void UIManager::MirrorStep() {}
// The hitch button stays as the scene set it.
void UIManager::HitchButtonStep() {}
// No trailer mode yet.
void UIManager::TrailerModeActivate() {}
// The mirror permissions stay as they are.
void UIManager::ToggleRearMirror() {}
void UIManager::ToggleSideMirrors() {}
// No hitching from the HUD yet.
void UIManager::TrailerAttach() {}
// Writes the reversing correction (complete).
void UIManager::UpdateCameraDistance(float f) { _reverseCameraCorrectionCurrent = f; }
// Writes the towing correction (complete).
void UIManager::UpdateCameraDistanceTrailer(float f) { _trailerCorrectionCurrent = f; }

// ---- pause, settings, audio, scene buttons ----

// The game does not pause yet.
void UIManager::PauseGame() {}
void UIManager::PauseTime() {}
// No settings panel yet.
void UIManager::TogglePauseSettings() {}
void UIManager::SettingsChangeQuality(int _value) { (void)_value; }
void UIManager::SettingsChangeFPS(int _value) { (void)_value; }
void UIManager::SettingsChangeSFX(int _value) { (void)_value; }
void UIManager::SettingsChangeMusic(int _value) { (void)_value; }
void UIManager::UpdateSettingsScreen() {}
void UIManager::ChangeQuality(int _qualityID) { (void)_qualityID; }
void UIManager::ChangeFPS(int _fpsID) { (void)_fpsID; }
void UIManager::ChangeSFX(int _sfxID) { (void)_sfxID; }
void UIManager::ChangeMusic(int _musicID) { (void)_musicID; }
// Back to the menu through the transition (the click and the music fade are this area's too).
void UIManager::GoToMainMenu() {
    PlayButtonClickSFX();
    DisableMusic();
    if (!_sceneTransition) return;
    _sceneTransition->destinationScene = "MainMenu";
    if (!_sceneTransition->IsPlaying()) _sceneTransition->Play();
}
// Restart and next level stay in the level.
void UIManager::RestartLevel() {}
void UIManager::NextLevel() {}
// No debug panel yet.
void UIManager::ToggleDebugMenu() {}
// No click yet.
void UIManager::PlayButtonClickSFX() {}
// Music and vehicle sound stay as the scene and the vehicle set them.
void UIManager::EnableMusic(float _volume) { (void)_volume; }
void UIManager::DisableMusic() {}
void UIManager::EnableVehicleSound() {}
void UIManager::DisableVehicleSound() {}
void UIManager::UpdateMusicVolume(float f) { (void)f; }
void UIManager::UpdateSFXVolume(float f) { (void)f; }

}  // namespace velbrook
