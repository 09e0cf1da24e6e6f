/*
 * Drives LevelManager from an environment scene through the level scene, the HUD scene and the
 * vehicle to a ready loading screen. The scenes and vehicle prefabs are small callbacks registered
 * in SetUp, so a level is missing simply when it has no registration. A test fills the player
 * record first, because the loader picks the level and vehicle from it, then calls LoadEnvironment
 * and usually RunLoad. Results are read from the static LoadingScreenState, the loaded scenes, the
 * objects they created and the captured error lines.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "game/Scripts/LevelManager.h"
#include "game/Scripts/PlayerDataManager.h"
#include "game/Scripts/Small/LoadingScreenState.h"
#include "game/Scripts/VehicleSpawner.h"
#include "platform/render/ScreenCapture.h"
#include "platform/services/Settings.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testing_support::EngineFixture;

namespace velbrook {
namespace {

// The defaults describe a plain car environment that names no level. A test uses designated
// initializers to change just the field it is about.
struct EnvSetup {
    int sceneMode = 1;
    int sceneLevel = 0;
    bool dontLoad = false;
    bool screenshots = false;
    bool withFolder = true;
};

class LevelLoadingTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The state is static and would otherwise carry the progress and ready flag of an earlier
        // test into this one.
        LoadingScreenState::Reset();
        record = Singleton<PlayerDataManager>::Instance();
        ASSERT_NE(record, nullptr);
        SceneManager::Register("IngameUI", [] { GameObject::Create("UIManager"); });
        // Only vehicles 0 and 3 exist. Picking 3 shows that the record's choice is followed, and
        // picking 9 gives the missing prefab case.
        Resources::Register("Prefabs/0", [] { return GameObject::Create("Car0"); });
        Resources::Register("Prefabs/3", [] { return GameObject::Create("Car3"); });
        // This registers Level_1_1, Level_1_5, Level_3_2 and Level_6_3. Any other name, such as
        // Level_1_77, cannot be loaded.
        for (auto [mode, level] : {std::pair{1, 1}, {1, 5}, {3, 2}, {6, 3}}) {
            std::string name = "Level_" + std::to_string(mode) + "_" + std::to_string(level);
            bool truck = mode == 3;
            // The captures are copies because the callback runs when the scene is loaded, long
            // after the loop variables are gone.
            SceneManager::Register(name, [name, truck] {
                GameObject::Create(name + "_spot");
                // The truck level gets no spawner, so there the ready flag can only come from the
                // loader.
                if (!truck) {
                    GameObject* spawner = GameObject::Create("Spawner");
                    spawner->transform()->SetPosition({4, 0, 9});
                    spawner->AddComponent<VehicleSpawner>();
                }
            });
        }
    }
    void TearDown() override {
        // The screenshot test writes a setting, which must not reach the next test.
        Settings::Reset();
        EngineFixture::TearDown();
    }

    // Loads an environment scene whose level manager is set up as given.
    LevelManager* LoadEnvironment(EnvSetup setup) {
        // The setup is captured by value since the scene keeps the callback after this function
        // has returned.
        SceneManager::Register("1", [setup] {
            GameObject* folder = GameObject::Create("Levels");
            GameObject* design = GameObject::Create("LevelsDesign");
            for (const char* n : {"LayoutA", "LayoutB"}) {
                GameObject* layout = GameObject::Create(n);
                layout->transform()->SetParent(design->transform(), false);
                // The layouts start hidden, and their order here is the order in which the
                // screenshot test expects its images.
                layout->SetActive(false);
            }
            GameObject* go = GameObject::Create("LevelManager");
            auto* lm = go->AddComponent<LevelManager>();
            // The fields are filled while the scene is being built, so the manager has them before
            // its first frame.
            lm->_currentLevelMode = setup.sceneMode;
            lm->_currentLevel = setup.sceneLevel;
            lm->_dontLoadLevel = setup.dontLoad;
            lm->_screenshotMode = setup.screenshots;
            // Modes 1 and 3 must replace this value with Normal and Truck, so a type that was
            // never set would show up as FreeDrive.
            lm->_levelType = LevelManager::LevelType::FreeDrive;  // the scene's own default
            if (setup.withFolder) lm->_levelsFolder = folder->transform();
            lm->_levelsDesignFolder = design->transform();
        });
        SceneManager::LoadScene("1");
        Step();
        // The manager is created by the scene callback, so it can be looked up only after the
        // load.
        return FindObjectOfType<LevelManager>();
    }

    // Runs frames until ready (or the limit), recording the progress of every frame.
    std::vector<float> RunLoad(int frames = 40) {
        // The first entry is the value after the first frame stepped here, not the state right
        // after LoadEnvironment, which has already run a frame of its own.
        std::vector<float> seen;
        for (int i = 0; i < frames; ++i) {
            Step();
            seen.push_back(LoadingScreenState::progress);
        }
        return seen;
    }

    PlayerDataManager* record = nullptr;
};

TEST_F(LevelLoadingTest, CarLevelLoadsWithTheProgressTimelineAndTheSpawnerClosesTheScreen) {
    record->_currentMode = 1;
    record->_currentLevel = 1;
    record->SetCurrentVehicle(3);
    LoadEnvironment({});
    std::vector<float> seen = RunLoad();

    // 0.35 .. 0.6 while the level loads, 0.7 .. 0.85 while the HUD loads; the spawner, which runs
    // on its own, sets 1 and the ready flag two frames after the vehicle is placed. The loader's
    // later writes may lower the bar again but never the flag.
    ASSERT_FALSE(seen.empty());
    // A third of the way (0.3 of 0.9) through the span from 0.35 to 0.6 gives about 0.433.
    EXPECT_FLOAT_EQ(seen.front(), 0.35f + 0.25f * (0.3f / 0.9f));
    auto firstOne = std::find(seen.begin(), seen.end(), 1.0f);
    ASSERT_NE(firstOne, seen.end());
    // The order is checked only up to the first 1.0, because the loader's last write of 0.85 comes
    // after the spawner's 1.
    EXPECT_TRUE(std::is_sorted(seen.begin(), firstOne));
    EXPECT_NE(std::find(seen.begin(), seen.end(), 0.6f), seen.end());
    EXPECT_FLOAT_EQ(seen.back(), 0.85f);
    EXPECT_TRUE(LoadingScreenState::isReady);

    GameObject* spot = GameObject::Find("Level_1_1_spot");
    ASSERT_NE(spot, nullptr);
    // The level scene's root object has been moved under the folder given in _levelsFolder.
    EXPECT_EQ(spot->transform()->parent()->gameObject()->name(), "Levels");
    EXPECT_TRUE(SceneManager::GetSceneByName("IngameUI").isLoaded());
    EXPECT_FALSE(GameObject::Find("LevelsDesign")) << "the design folder is hidden";
    GameObject* car = GameObject::Find("Car3(Clone)");
    ASSERT_NE(car, nullptr);
    // The car stands where the scene put its spawner, and the null parent below shows that it is a
    // root object, not a child of the spawner.
    EXPECT_EQ(car->transform()->position(), Vector3(4, 0, 9));
    EXPECT_EQ(car->transform()->parent(), nullptr);
    EXPECT_EQ(FindObjectOfType<LevelManager>()->_levelType, LevelManager::LevelType::Normal);
    EXPECT_EQ(ErrorCount(), 0);
}

// No spawner takes part, so the loader itself writes the last 1.0 and the flag; a car level ends
// on 0.85 instead.
TEST_F(LevelLoadingTest, TruckLevelIsReadyFromTheLoaderAtTheEnd) {
    record->_currentMode = 3;
    record->_currentLevel = 2;
    LoadEnvironment({});
    std::vector<float> seen = RunLoad();
    EXPECT_TRUE(LoadingScreenState::isReady);
    EXPECT_FLOAT_EQ(seen.back(), 1.0f);
    EXPECT_EQ(FindObjectOfType<LevelManager>()->_levelType, LevelManager::LevelType::Truck);
}

// The scene's level 5 is copied into the record, but its mode is not: the record keeps 0 while the
// scene name is still built from mode 1, giving Level_1_5.
TEST_F(LevelLoadingTest, ModeAndLevelFromTheSceneWhenTheRecordHasNone) {
    record->_currentMode = 0;
    record->_currentLevel = 0;
    LevelManager* lm = LoadEnvironment({.sceneMode = 1, .sceneLevel = 5});
    RunLoad();
    EXPECT_EQ(record->_currentMode, 0);
    EXPECT_EQ(record->_currentLevel, 5);
    EXPECT_EQ(lm->_currentLevel, 5);
    EXPECT_NE(GameObject::Find("Level_1_5_spot"), nullptr);
}

// The record has mode 0, yet survival asks for Level_6_3; the 3 comes from the record, as the
// scene names no level.
TEST_F(LevelLoadingTest, SurvivalLoadsModeSixAndAnOddSceneModeKeepsTheSceneLevelType) {
    record->_currentMode = 0;
    record->_currentLevel = 3;
    record->_survivalMode = true;
    LevelManager* lm = LoadEnvironment({.sceneMode = 6});
    RunLoad();
    EXPECT_NE(GameObject::Find("Level_6_3_spot"), nullptr);
    EXPECT_EQ(lm->_currentLevelMode, 6);
    EXPECT_EQ(lm->_levelType, LevelManager::LevelType::FreeDrive) << "mode 6 leaves the scene's type";
}

// This manager is made without any folders or settings, which also shows that the load gets
// through without them.
TEST_F(LevelLoadingTest, HudAlreadyLoadedIsNotLoadedAgain) {
    SceneManager::LoadScene("IngameUI");
    Step();
    record->_currentMode = 1;
    record->_currentLevel = 1;
    SceneManager::Register("1", [] {
        GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    });
    // A single-mode load would unload the HUD scene and leave nothing to test.
    SceneManager::LoadScene("1", LoadSceneMode::Additive);  // keep the HUD
    Step();
    std::vector<float> seen = RunLoad();
    EXPECT_FLOAT_EQ(seen.back(), 0.85f) << "the 0.85 step still happens";
    int huds = 0;
    for (int i = 0; i < SceneManager::sceneCount(); ++i) huds += SceneManager::GetSceneAt(i).name() == "IngameUI";
    EXPECT_EQ(huds, 1);
    EXPECT_TRUE(LoadingScreenState::isReady);
}

TEST_F(LevelLoadingTest, MissingLevelSceneGoesBackToTheMenu) {
    // This registration is the one difference from the next test's first half, where the same
    // failure has no menu to go to.
    SceneManager::Register("MainMenu", [] { GameObject::Create("Menu"); });
    record->_currentMode = 1;
    record->_currentLevel = 77;
    LoadEnvironment({});
    RunLoad();
    EXPECT_EQ(Lines(LogLevel::Error),
              std::vector<std::string>{"Level scene is not in build settings or cannot be loaded: Level_1_77"});
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "MainMenu") << "the player is not left behind the loading screen";
    EXPECT_FALSE(SceneManager::GetSceneByName("1").isLoaded());
}

TEST_F(LevelLoadingTest, MissingLevelSceneWithoutAMenuOrMissingVehicleTemplateLeavesTheScreenUp) {
    record->_currentMode = 1;
    record->_currentLevel = 77;
    LoadEnvironment({});
    RunLoad();
    EXPECT_EQ(Lines(LogLevel::Error),
              std::vector<std::string>{"Level scene is not in build settings or cannot be loaded: Level_1_77"});
    EXPECT_FALSE(LoadingScreenState::isReady);
    // The bar stays at the first loading step, so the sequence stopped before any level progress
    // was written.
    EXPECT_FLOAT_EQ(LoadingScreenState::progress, 0.35f);

    // Lines returns everything captured so far, so the first error has to go before the second
    // half compares the whole list.
    Log::ClearCapture();
    record->_currentLevel = 1;
    record->SetCurrentVehicle(9);
    LoadEnvironment({});
    RunLoad();
    EXPECT_EQ(Lines(LogLevel::Error), std::vector<std::string>{"Vehicle prefab not found: Prefabs/9"});
    EXPECT_FALSE(LoadingScreenState::isReady);
    // The level and HUD stages ran to their end at 0.85. Only the spawner failed, and with it the
    // step that would have set 1 and the ready flag.
    EXPECT_FLOAT_EQ(LoadingScreenState::progress, 0.85f);
    EXPECT_FALSE(FindObjectOfType<VehicleSpawner>()->_vehicleSpawned);
}

TEST_F(LevelLoadingTest, DontLoadLevelLoadsOnlyTheHud) {
    LoadEnvironment({.dontLoad = true});
    Step(3);
    EXPECT_TRUE(SceneManager::GetSceneByName("IngameUI").isLoaded());
    // The two are the environment scene and the HUD.
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_FALSE(LoadingScreenState::isReady);
    EXPECT_FLOAT_EQ(LoadingScreenState::progress, 0.0f);
}

TEST_F(LevelLoadingTest, ScreenshotModeCapturesEachLayoutAndSpawnsNothing) {
    std::string folder = (dataDir / "shots").string();
    // The folder is set before the environment loads, so it is there when the capture starts.
    Settings::SetString("screenshot_folder", folder);
    LoadEnvironment({.screenshots = true});
    // A spawner in an extra scene stays idle while the screenshot mode runs.
    SceneManager::Register("Extra", [] { GameObject::Create("S")->AddComponent<VehicleSpawner>(); });
    SceneManager::LoadScene("Extra", LoadSceneMode::Additive);
    StepSeconds(1);
    // Comparing the whole list checks the order and also that nothing else was captured.
    EXPECT_EQ(ScreenCapture::Captured(),
              (std::vector<std::string>{folder + "/LayoutA.png", folder + "/LayoutB.png"}));
    EXPECT_TRUE(std::filesystem::exists(folder + "/LayoutA.png"));
    EXPECT_EQ(GameObject::Find("Car0(Clone)"), nullptr);
    // An invalid scene handle means that the level was not loaded either, although the default
    // record and scene mode would name a car level.
    EXPECT_FALSE(SceneManager::GetSceneByName("Level_1_1").IsValid());
}

}  // namespace
}  // namespace velbrook
