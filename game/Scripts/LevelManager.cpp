/*
 * Brings a level into the running environment scene. Awake reconciles mode and level with the
 * player record, then takes one of three paths: HUD only, screenshot capture, or the LoadLevel
 * coroutine. LoadLevel reports its progress through the static LoadingScreenState, and its failed
 * checks on the level scene end in ReturnToMainMenu.
 */
#include "game/Scripts/LevelManager.h"

#include <algorithm>

#include "game/Scripts/PlayerDataManager.h"
#include "game/Scripts/Small/LoadingScreenState.h"
#include "platform/render/ScreenCapture.h"
#include "platform/services/Settings.h"

namespace velbrook {

namespace {

constexpr const char* kHudScene = "IngameUI";
constexpr const char* kMainMenuScene = "MainMenu";

// Treats a raw progress of 0.9 as complete: 0.45 gives 0.5, and anything above 0.9 is clamped to
// 1.
float LoadFraction(const engine::AsyncOperation& op) {
    return std::clamp(op.progress() / 0.9f, 0.0f, 1.0f);
}

}  // namespace

void LevelManager::Awake() {
    PlayerDataManager* record = Singleton<PlayerDataManager>::Instance();
    if (!record) return;  // quitting

    int mode = _currentLevelMode;
    // A non-zero mode in the record overrides the component's own; with 0 the component's mode
    // stays and is not written back to the record.
    if (record->_currentMode != 0) {
        mode = record->_currentMode;
        _currentLevelMode = mode;
    }
    // The enum starts at 0 and the modes at 1, so mode 3 becomes Truck. A mode outside 1 to 5
    // leaves _levelType as it was.
    if (mode >= 1 && mode <= 5) _levelType = static_cast<LevelType>(mode - 1);

    if (_dontLoadLevel) {
        if (!engine::SceneManager::GetSceneByName(kHudScene).isLoaded())
            engine::SceneManager::LoadScene(kHudScene, engine::LoadSceneMode::Additive);
        return;
    }
    if (_screenshotMode) {
        RunScreenshotMode();
        return;
    }

    // The record wins unless it holds 0 while the component has a level. With 7 here and 0 in the
    // record, the record becomes 7; with 7 here and 3 in the record, level 3 is loaded.
    if (_currentLevel == 0 || record->_currentLevel != 0)
        _currentLevel = record->_currentLevel;
    else
        record->_currentLevel = _currentLevel;

    if (_levelsDesignFolder) _levelsDesignFolder->gameObject()->SetActive(false);

    int sceneMode = _currentLevelMode;
    // Survival changes only the mode used for the scene name, as in "Level_6_3". _levelType was
    // set above from the underlying mode, so LoadLevel's truck and bus check still works for
    // survival levels.
    if (record->_survivalMode) {
        _currentLevelMode = 6;
        sceneMode = 6;
    }
    StartCoroutine("LoadLevel", LoadLevel(sceneMode, _currentLevel));
}

engine::Routine LevelManager::LoadLevel(int enviro, int id) {
    LoadingScreenState::SetProgress(0.35f);
    std::string name = "Level_" + std::to_string(enviro) + "_" + std::to_string(id);
    if (!engine::SceneManager::IsRegistered(name)) {
        engine::Log::Error("Level scene is not in build settings or cannot be loaded: " + name);
        ReturnToMainMenu();
        co_return;
    }
    engine::AsyncOperationPtr level =
        engine::SceneManager::LoadSceneAsync(name, engine::LoadSceneMode::Additive);
    if (!level) {
        engine::Log::Error("Failed to start loading additive level scene: " + name);
        ReturnToMainMenu();
        co_return;
    }
    while (!level->isDone()) {
        // The level scene fills the stretch from 0.35 to 0.60: a raw progress of 0.45 shows as
        // 0.475.
        LoadingScreenState::progress = 0.35f + 0.25f * LoadFraction(*level);
        co_await engine::NextFrame();
    }
    co_await engine::WaitFrames(2);

    engine::Scene scene = engine::SceneManager::GetSceneByName(name);
    if (!scene.IsValid() || !scene.isLoaded()) {
        engine::Log::Error("Loaded scene is invalid or not loaded: " + name);
        ReturnToMainMenu();
        co_return;
    }
    if (_levelsFolder) {
        for (engine::GameObject* root : scene.GetRootGameObjects())
            root->transform()->SetParent(_levelsFolder.get(), true);
    }
    LoadingScreenState::SetProgress(0.7f);

    // A HUD that is already loaded is not loaded twice, and an unregistered one is skipped without
    // an error. A null operation also ends the wait at once, so the level goes on without the HUD.
    if (!engine::SceneManager::GetSceneByName(kHudScene).isLoaded() &&
        engine::SceneManager::IsRegistered(kHudScene)) {
        engine::AsyncOperationPtr hud =
            engine::SceneManager::LoadSceneAsync(kHudScene, engine::LoadSceneMode::Additive);
        while (hud && !hud->isDone()) {
            LoadingScreenState::progress = 0.7f + 0.15f * LoadFraction(*hud);
            co_await engine::NextFrame();
        }
    }
    co_await engine::WaitFrames(2);
    LoadingScreenState::SetProgress(0.85f);

    // Truck and bus levels carry their vehicle in the scene: nothing is spawned to signal ready.
    if (_levelType == LevelType::Truck || _levelType == LevelType::Bus) {
        LoadingScreenState::SetProgress(1.0f);
        LoadingScreenState::isReady = true;
    }
}

void LevelManager::ReturnToMainMenu() {
    // Nothing would ever mark the loading as ready: back to the menu, whose start-up does.
    if (engine::SceneManager::IsRegistered(kMainMenuScene)) engine::SceneManager::LoadScene(kMainMenuScene);
}

void LevelManager::RunScreenshotMode() {
    if (_screenshotCamera) _screenshotCamera->SetActive(true);
    // The list is rebuilt from the design folder's children, dropping earlier entries; without a
    // folder it stays empty and CaptureLevels captures nothing.
    _levels.clear();
    if (_levelsDesignFolder)
        for (engine::Transform* child : _levelsDesignFolder->children()) _levels.push_back(child->gameObject());
    StartCoroutine("CaptureLevels", CaptureLevels());
}

engine::Routine LevelManager::CaptureLevels() {
    std::string folder = engine::Settings::GetString("screenshot_folder", "");
    co_await engine::NextFrame();
    for (auto& level : _levels) {
        if (!level) continue;
        level->SetActive(true);
        co_await engine::WaitForSeconds(0.1f);
        if (folder.empty()) {
            engine::Log::Error("Screenshot mode: no \"screenshot_folder\" is set; nothing captured.");
        } else if (level) {
            // Object names are file names here: keep them inside the folder.
            std::string file = level->name();
            std::replace(file.begin(), file.end(), '/', '_');
            std::replace(file.begin(), file.end(), '\\', '_');
            if (file == "." || file == "..") file = "_";
            engine::ScreenCapture::CaptureScreenshot(folder + "/" + file + ".png");
        }
        co_await engine::WaitForSeconds(0.1f);
        // The reference is tested again after each wait, since the object may have been destroyed
        // meanwhile. Deactivating it here keeps it out of the next level's picture.
        if (level) level->SetActive(false);
    }
}

}  // namespace velbrook
