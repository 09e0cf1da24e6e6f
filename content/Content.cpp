#include "content/Content.h"

#include "content/levels/AmbientObjects.h"
#include "content/scenes/EnvironmentScenes.h"
#include "content/scenes/FirstScene.h"
#include "content/scenes/HudScene.h"
#include "content/scenes/LevelScenes.h"
#include "content/scenes/LoadingScene.h"
#include "content/templates/PlateTemplates.h"
#include "content/templates/VehicleTemplates.h"
#include "game/Scripts/Small/HitEffect.h"
#include "game/Scripts/Small/LoadingScreenState.h"
#include "game/Scripts/Small/VehiclePackageHooks.h"
#include "game/Scripts/PlayerDataManager.h"
#include "platform/core/Core.h"

namespace velbrook::content {

void RegisterAll() {
    LoadingScreenState::InstallLoadingScreenHandshake();
    InstallVehiclePackageHooks();
    // Registration order is the build order: the first scene first.
    FirstScene::Register();
    LoadingScene::Register();
    HudScene::Register();
    EnvironmentScenes::Register();
    LevelScenes::Register();
    VehicleTemplates::Register();
    PlateTemplates::Register();
    RegisterHitEffectTemplate();
    AmbientObjects::RegisterTemplates();
}

void Boot() {
    // There is no menu scene yet, so the run goes straight into car level 1, the way a first
    // session does. It skips the first scene, so it brings that scene's analytics starter along:
    // without it every event would stay queued.
    FirstScene::CreateAnalyticsStarter();
    PlayerDataManager* record = Singleton<PlayerDataManager>::Instance();
    if (record) {
        record->_currentMode = 1;
        record->_currentLevel = 1;
        record->_survivalMode = false;
        record->_korvanMode = false;
    }
    engine::SceneManager::LoadScene("1");
}

}  // namespace velbrook::content
