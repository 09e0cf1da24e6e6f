/*
 * Hands the game's hooks, quality names, scenes and templates to the engine, then starts the game
 * by loading the first scene. RegisterAll must run before Boot, because Boot asks for its scene by
 * name and that scene has to be registered by then.
 */
#include "content/Content.h"

#include "content/levels/AmbientObjects.h"
#include "content/scenes/EnvironmentScenes.h"
#include "content/scenes/FirstScene.h"
#include "content/scenes/HudScene.h"
#include "content/scenes/LevelScenes.h"
#include "content/scenes/LoadingScene.h"
#include "content/scenes/MainMenuScene.h"
#include "content/scenes/SceneNames.h"
#include "content/scenes/TestDriveScene.h"
#include "content/templates/PlateTemplates.h"
#include "content/templates/VehicleTemplates.h"
#include "game/Scripts/Small/HitEffect.h"
#include "game/Scripts/Small/LoadingScreenState.h"
#include "game/Scripts/Small/VehiclePackageHooks.h"
#include "platform/core/Core.h"

namespace velbrook::content {

void RegisterAll() {
    // Both hooks go in before any scene can load, so the first load already finds them in place.
    LoadingScreenState::InstallLoadingScreenHandshake();
    InstallVehiclePackageHooks();
    // The settings screen's four quality steps.
    engine::QualitySettings::SetNames({"Low", "Medium", "High", "Ultra"});
    // Registration order is the build order: the first scene first.
    FirstScene::Register();
    LoadingScene::Register();
    MainMenuScene::Register();
    HudScene::Register();
    EnvironmentScenes::Register();
    LevelScenes::Register();
    TestDriveScene::Register();
    VehicleTemplates::Register();
    PlateTemplates::Register();
    RegisterHitEffectTemplate();
    AmbientObjects::RegisterTemplates();
}

// Loads by name and not by build index, so this call does not depend on the order of registration
// above.
void Boot() { engine::SceneManager::LoadScene(SceneNames::FIRST); }

}  // namespace velbrook::content
