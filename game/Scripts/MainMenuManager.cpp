/*
 * Runs the menu scene from start-up to the main screen and its buttons. Start asks for sign-in and
 * starts a coroutine that holds the loading screen until the cloud sync has answered;
 * StartNormalMenuFlow then initialises the player record and either jumps to level 1 or opens the
 * main screen. Screens change by hiding them all and showing one again. Service, sync and reload
 * callbacks hold a Ref to the menu and do nothing to it once it is gone.
 */
#include "game/Scripts/MainMenuManager.h"

#include "game/Scripts/MainMenuShared.h"
#include "game/Scripts/PlayerDataManager.h"
#include "game/Scripts/Small/LoadingScreenState.h"
#include "game/Scripts/Small/SFXPlayer.h"
#include "platform/feedback/AutoRotate.h"
#include "platform/services/Settings.h"
#include "platform/vehicle/OrbitCameraRig.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSwitcher.h"

namespace velbrook {

using menu_detail::Localized;
using menu_detail::SetShown;

// This initialiser takes precedence over the header's false default, so the vehicle stats start
// out visible.
MainMenuManager::MainMenuManager() : _qualityOptions{"Low", "Medium", "High", "Ultra"}, _vehicleStatsVisible(true) {}

// ---- engine messages ----

void MainMenuManager::Awake() { _pdM = Singleton<PlayerDataManager>::Instance(); }

void MainMenuManager::OnEnable() {
    PlayerDataManager* record = Singleton<PlayerDataManager>::Instance();
    if (!record) return;
    // The record outlives the menu: the listener must not reach a menu that is gone.
    engine::Ref<MainMenuManager> self = this;
    _reloadListener = record->OnPlayerDataReloaded.AddListener([self] {
        if (MainMenuManager* menu = self.get()) menu->RefreshAllFromPlayerData();
    });
}

void MainMenuManager::OnDisable() {
    PlayerDataManager* record = Singleton<PlayerDataManager>::Instance();
    // A handle of 0 means that no listener is registered, so a repeated OnDisable removes nothing.
    if (!record || !_reloadListener) return;
    record->OnPlayerDataReloaded.RemoveListener(_reloadListener);
    _reloadListener = 0;
}

void MainMenuManager::Start() {
    engine::GameServices& services = engine::GameServices::Get();
    services.Activate();
    engine::Ref<MainMenuManager> self = this;
    // Start-up does not wait for this answer: the routine below starts at once, and the bool
    // overload ignores the result.
    services.Authenticate([self](bool status) {
        if (MainMenuManager* menu = self.get()) menu->ProcessAuthentication(status);
    });
    LoadingScreenState::progress = 0.35f;
    StartCoroutine("ResolveAdroidStartupFlow", ResolveAdroidStartupFlow());
}

// ---- start-up ----

engine::Routine MainMenuManager::ResolveAdroidStartupFlow() {
    engine::Log::Warning("Startup sync START");
    // Both flags are cleared before the request because a callback may run inside TryStartupSync
    // itself. Cleared afterwards, that answer would be lost and the loop below would wait forever.
    _startupSyncFinished = false;
    _startupSyncSucceeded = false;
    LoadingScreenState::statusText = Localized("Cloud_Syncing");
    LoadingScreenState::progress = 0.65f;

    // The answers may come after the menu has gone.
    engine::Ref<MainMenuManager> self = this;
    // Success and error both set _startupSyncFinished, so a failed sync still opens the menu. Only
    // success sets the second flag.
    const bool asked = TryStartupSync(
        [self] {
            if (MainMenuManager* menu = self.get()) {
                menu->_startupSyncSucceeded = true;
                menu->_startupSyncFinished = true;
            }
        },
        [self](const std::string& error) {
            engine::Log::Warning("Startup sync issue: " + error);
            if (MainMenuManager* menu = self.get()) menu->_startupSyncFinished = true;
        });
    // When the request was not taken up, no callback can be counted on to end the wait.
    if (!asked) _startupSyncFinished = true;

    // No time-out: a sync that never answers keeps the loading screen up.
    while (!_startupSyncFinished) co_await engine::NextFrame();
    StartNormalMenuFlow();
}

bool MainMenuManager::TryStartupSync(SyncComplete onComplete, SyncError onError) {
    if (startupSyncOverride) return startupSyncOverride(std::move(onComplete), std::move(onError));
    return StartupSyncWithCloudManager(std::move(onComplete), std::move(onError));
}

void MainMenuManager::StartNormalMenuFlow() {
    // The loading screen is released before the record is checked, so it does not stay up when
    // there is no record.
    LoadingScreenState::statusText.clear();
    LoadingScreenState::progress = 1.0f;
    LoadingScreenState::isReady = true;

    if (!_pdM) return;  // the application is quitting
    PlayerDataManager& record = *_pdM;
    // Initialize comes before the refresh, which fills the settings, showroom and coin counter
    // from the record.
    record.Initialize();
    RefreshAllFromPlayerData();

    // Level totals are the lengths of the button lists wired in the scene, stored in the menu and
    // the record alike, so adding a button raises the total. The challenge has no such list and
    // uses a fixed 100.
    _totalCarLevels = record._totalCarLevels = static_cast<int>(_levelButtons.size());
    _totalTrailerLevels = record._totalTrailerLevels = static_cast<int>(_trailerLevelButtons.size());
    _totalTruckLevels = record._totalTruckLevels = static_cast<int>(_truckLevelButtons.size());
    _totalBusLevels = record._totalBusLevels = static_cast<int>(_busLevelButtons.size());
    _totalSurvivalLevels = record._totalSurvivalLevels = static_cast<int>(_survivalLevelButtons.size());
    _totalKorvanLevels = record._totalKorvanLevels = 100;

    // The record outlives the menu, so these flags may still be set from an earlier run. A
    // leftover _survivalMode would make LevelManager::Awake load an ordinary level as mode 6.
    record._survivalMode = false;
    record._korvanMode = false;

    // All three conditions must hold: a first session, a default save created at start-up and no
    // save present before it. A player whose save was found at start-up therefore gets the main
    // screen.
    if (record.thisIsFirstSession && record.StartupCreatedDefaultSave() &&
        !record.HadPhysicalSaveAtStartup()) {
        engine::Log::Error("[Startup] Going to level 1");
        Invoke("LoadLevelOne", 0.1f, [this] { LoadLevelOne(); });
        // Returning here skips both the main screen and the ads and consent step below.
        return;
    }
    engine::Log::Error("[Startup] Going to MainMenu");
    ScreenChange_to_MainMenu(false, false);
    record.InitializeAdsAndConsentIfNeeded();
}

void MainMenuManager::LoadLevelOne() {
    PlayerDataManager* record = Singleton<PlayerDataManager>::Instance();
    if (!record) return;
    record->_firstTimePlay = false;
    // Clears one of the conditions tested in StartNormalMenuFlow. Left set, it could send the
    // player to level 1 again on returning to the menu in the same session.
    record->SetStartupCreatedDefaultSave(false);
    // LevelManager::Awake reads this level and mode from the record, so both are set before the
    // scene load starts. The scene name "1" agrees with EnvironmentOfLevel(1, 1).
    record->_currentLevel = 1;
    record->_currentMode = 1;
    // The only scene change that skips the transition: no loading screen for the first level.
    engine::SceneManager::LoadSceneAsync("1", engine::LoadSceneMode::Single);
}

void MainMenuManager::ProcessAuthentication(bool status) { (void)status; }

void MainMenuManager::ProcessAuthentication(engine::SignInStatus status) {
    engine::Log::Warning(std::string("Manual Login ... processed with result: ") +
                         (status == engine::SignInStatus::Success ? "true" : "false"));
}

void MainMenuManager::RefreshAllFromPlayerData() {
    if (!_pdM) return;
    LoadGameSettings();
    const int v = _pdM->CurrentVehicle();
    // The vehicle is switched first, because the colour, wheels, plates and sensors applied next
    // are those stored for v.
    ShowShowroomVehicle(v);
    CustomizationChangeColor_0(_pdM->GetVehicleColor(v, 0));
    CustomizationChangeWheels(_pdM->GetVehicleWheels(v));
    CustomizationChangePlates(_pdM->GetVehiclePlates(v));
    CustomizationChangeSensors(_pdM->GetVehicleSensors(v));
    UpdateMoneyCount(0);
}

void MainMenuManager::ShowShowroomVehicle(int id) {
    if (engine::VehicleSwitcher* showroom = _vChanger.get()) showroom->ChangeVehicle(id);
    // A held controller always belongs to the shown vehicle.
    _currentVehicleController = nullptr;
}

// ---- screens ----

void MainMenuManager::ScreenChange_DisableAllScreens() {
    // The review and challenge restart popups are not in this list, so an open one stays open
    // across a screen change.
    for (const auto* screen :
         {&_mainMenuScreen, &_MenuPanel, &_modeSelectionScreen, &_levelSelectionScreen,
          &_trailerLevelSelectionScreen, &_truckLevelSelectionScreen, &_busLevelSelectionScreen,
          &_garageScreen, &_gameSettingsScreen, &_creditsScreen, &_debugMenuScreen,
          &_bestTimeCheckScreen, &_freeDriveScreen, &_survivalScreen, &_korvanChallengeScreen})
        SetShown(*screen, false);
    // Camera rotation, the showroom and the coin display go off along with the screens, so a
    // screen that needs them must turn them on again after this call.
    if (_vCamera) _vCamera->allowRotation = false;
    if (_vChanger) _vChanger->gameObject()->SetActive(false);
    SetShown(_moneyCountObject, false);
}

void MainMenuManager::ScreenChange_to_MainMenu(bool _playSound, bool saveAfterSettingsAreDirty) {
    (void)_playSound;
    if (!_pdM) return;
    // Saving needs both the caller's request and a change. BackToMainMenu and the start-up pass
    // false and so save nothing here, even with dirty settings.
    if (saveAfterSettingsAreDirty && _settingsAreDirty) {
        _pdM->SavePlayerData();
        _pdM->TryCloudSaveAfterMilestone("Settings Are Dirty", false);
    }
    // Must come before the lines below: run after them, it would hide the screen, showroom and
    // coin display they turn on.
    ScreenChange_DisableAllScreens();

    SetShown(_mainMenuScreen, true);
    if (_vChanger) _vChanger->gameObject()->SetActive(true);
    ShowShowroomVehicle(_pdM->CurrentVehicle());
    if (_vCamera) {
        _vCamera->gameObject()->SetActive(true);
        _vCamera->allowRotation = true;
    }
    if (_carTurntable) _carTurntable->rotating = true;
    SetShown(_moneyCountObject, true);
    UpdateMoneyCount(0);

    // Twice the settings screen's volume for the same level.
    if (_musicValue != 0) EnableMusic(static_cast<float>(_musicValue) / 5.0f);
    SetShown(_garageExclamation, _pdM->NewItemsInGarage());
    // Presses counted so far are dropped on each return to the main screen.
    _creditsPressCount = 0;
}

void MainMenuManager::BackToMainMenu() { ScreenChange_to_MainMenu(false, false); }

void MainMenuManager::ToggleMenuPanel() {
    if (_MenuPanel) _MenuPanel->SetActive(!_MenuPanel->activeSelf());
}

void MainMenuManager::QuitGame() { engine::Application::Quit(); }

void MainMenuManager::MoreGames() {
    PlayClick();
    engine::Application::OpenURL(engine::Settings::GetString("store_url_more_games", ""));
}

void MainMenuManager::OtherGame() {
    PlayClick();
    engine::Application::OpenURL(engine::Settings::GetString("store_url_other_game", ""));
}

void MainMenuManager::ShowAchievements() {
    engine::GameServices& services = engine::GameServices::Get();
    if (services.IsAuthenticated()) {
        services.ShowAchievementsUI();
        return;
    }
    // Without a sign-in, this press only starts the manual one. Its result is logged and the
    // achievements do not open by themselves, so the player has to press again.
    engine::Ref<MainMenuManager> self = this;
    services.ManuallyAuthenticate([self](engine::SignInStatus status) {
        if (MainMenuManager* menu = self.get()) menu->ProcessAuthentication(status);
    });
}

void MainMenuManager::ReviewQuestionShow() { SetShown(_reviewQuestionPopup, true); }
void MainMenuManager::ReviewQuestionHide() { SetShown(_reviewQuestionPopup, false); }

void MainMenuManager::ReviewStart() {
    // The popup closes below even when there is no record to start the review with.
    if (_pdM) _pdM->StartReviewProcess();
    ReviewQuestionHide();
}

void MainMenuManager::KorvanRestartShowQuestion() { SetShown(_korvanRestartQuestion, true); }
void MainMenuManager::KorvanRestartQuestion_Yes() { KorvanRestartChallenge(); }
void MainMenuManager::KorvanRestartQuestion_No() { SetShown(_korvanRestartQuestion, false); }

void MainMenuManager::PlayClick() {
    if (SFXPlayer* sfx = _sfxPlayer.get()) sfx->PlayClick();
}

}  // namespace velbrook
