// Operations of the menu whose area is not built yet: the cloud-save panel. Each does the least
// that keeps the menu running; the area's own file replaces it.
#include "game/Scripts/MainMenuManager.h"
#include "game/Scripts/MainMenuShared.h"
#include "game/Scripts/PlayerDataManager.h"
#include "platform/format/NumberFormat.h"
#include "platform/vehicle/VehicleController.h"

namespace velbrook {

// ---- cloud-save panel ----

void MainMenuManager::RefreshCloudUI() {}
void MainMenuManager::OnSyncButtonPressed() {}
void MainMenuManager::OnSaveToCloudButtonPressed() {}
void MainMenuManager::OnLoadFromCloudButtonPressed() {}
void MainMenuManager::OnLoadFromCloud_Yes() {}
void MainMenuManager::OnLoadFromCloud_No() {}

// No cloud manager yet: "no instance", so the start-up goes on at once.
bool MainMenuManager::StartupSyncWithCloudManager(SyncComplete onComplete, SyncError onError) {
    (void)onComplete;
    (void)onError;
    return false;
}

}  // namespace velbrook
