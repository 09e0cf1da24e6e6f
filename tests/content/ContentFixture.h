#pragma once

// A fresh engine with the game's content registered.

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/levels/LevelBuilder.h"
#include "content/levels/LevelLayoutFile.h"
#include "content/scenes/HudScene.h"
#include "content/scenes/SceneTransitions.h"
#include "game/Scripts/CloudSaving/CloudSaveManager.h"
#include "game/Scripts/PlayerDataManager.h"
#include "game/Scripts/Small/LoadingScreenState.h"
#include "game/Scripts/UI/SliderPedals.h"
#include "game/Scripts/UIManager.h"
#include "platform/feedback/SceneTransition.h"
#include "platform/ui/Button.h"
#include "tests/support/EngineFixture.h"

namespace content_test {

/// The game's level kinds: the scenes "Level_<mode>_1" to "Level_<mode>_<levels>".
struct LevelKind {
    const char* name;
    int mode;
    int levels;
};
inline constexpr LevelKind kLevelKinds[] = {{"car", 1, 150},      {"trailer", 2, 100}, {"truck", 3, 50},
                                            {"bus", 4, 50},       {"freedrive", 5, 4}, {"survival", 6, 18}};
/// Names a kind in a parameterised test's name and in its ctest entry.
inline void PrintTo(const LevelKind& kind, std::ostream* os) { *os << kind.name; }
inline std::string KindName(const testing::TestParamInfo<LevelKind>& info) { return info.param.name; }
/// "Environment3" for the environment scene "3".
inline std::string EnvironmentName(const testing::TestParamInfo<int>& info) {
    return "Environment" + std::to_string(info.param);
}

class ContentFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterContent();
    }
    void TearDown() override {
        engine::SceneTransition::ClearHooks();
        EngineFixture::TearDown();
    }

    /// Loads level `n` of a layout file as a scene of its own (replacing the one before).
    static engine::Scene Load(const std::shared_ptr<const velbrook::content::LevelLayoutFile>& file, int n) {
        std::string name = velbrook::content::LevelBuilder::SceneName(file->mode(), n);
        engine::SceneManager::Register(name, [file, n] { velbrook::content::LevelBuilder::Build(*file, n); });
        engine::SceneManager::LoadScene(name);
        engine::Engine::Get().Step(1.0f / 60.0f);
        return engine::SceneManager::GetSceneByName(name);
    }
    /// The root object of `scene` called `name`, or null.
    static engine::GameObject* Root(const engine::Scene& scene, const std::string& name) {
        for (engine::GameObject* go : scene.GetRootGameObjects())
            if (go->name() == name) return go;
        return nullptr;
    }

    /// The content, into the current engine.
    static void RegisterContent() { velbrook::content::RegisterAll(); }

    /// Starts over with a fresh engine (same data folder, empty log), content registered.
    void FreshEngine() {
        engine::SceneTransition::ClearHooks();
        engine::Engine::Reset();
        // A new launch: the last one's cloud manager went with its engine.
        velbrook::Singleton<velbrook::CloudSaveManager>::ResetForTesting();
        engine::Log::ClearCapture();
        engine::Application::SetPersistentDataPath(dataDir.string());
        velbrook::LoadingScreenState::Reset();
        RegisterContent();
    }

    /// Runs this launch's start-up sync as an earlier visit would, so that a menu opened next
    /// answers at once.
    void FinishStartupSync() {
        auto* cloud = velbrook::Singleton<velbrook::CloudSaveManager>::Instance();
        ASSERT_NE(cloud, nullptr);
        bool done = false;
        cloud->TryStartupSyncOnce([&done](const auto&) { done = true; }, nullptr);
        ASSERT_TRUE(StepUntil([&done] { return done; }));
    }

    /// The menu's launch: the record says what to play, a transition goes to the environment.
    engine::Ref<engine::SceneTransition> LaunchFromMenu(int mode, int level, int environment, int vehicle) {
        engine::SceneManager::Register("LaunchingMenu", [] {
            velbrook::content::SceneTransitions::Create("MenuTransition");
            velbrook::LoadingScreenState::isReady = true;
        });
        engine::SceneManager::LoadScene("LaunchingMenu");
        Step();
        auto* record = velbrook::Singleton<velbrook::PlayerDataManager>::Instance();
        record->_currentMode = mode;
        record->_currentLevel = level;
        record->_currentEnviro = environment;
        record->SetCurrentVehicle(vehicle);
        auto* transition = engine::FindObjectOfType<engine::SceneTransition>();
        transition->destinationScene = std::to_string(environment);
        transition->Play();
        return transition;
    }

    /// A level launched from the menu, played once the loading screen has gone, with the
    /// tutorial it may start with read through. Null when no HUD came up.
    velbrook::UIManager* PlayFromMenu(int mode, int level, int environment, int vehicle = 0,
                                      bool survival = false) {
        engine::Ref<engine::SceneTransition> transition = LaunchFromMenu(mode, level, environment, vehicle);
        velbrook::Singleton<velbrook::PlayerDataManager>::Instance()->_survivalMode = survival;
        EXPECT_TRUE(StepUntil([&] { return !transition; }, 900)) << "the loading screen never closed";
        velbrook::UIManager* ui = Hud();
        if (!ui) return nullptr;
        auto up = [](const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); };
        for (int i = 0; i < 10 && up(ui->_backdropOverlay); ++i) {
            if (up(ui->_tutorialNextButton))
                ui->_tutorialNextButton->GetComponent<engine::Button>()->Press();
            Step();
        }
        EXPECT_FALSE(up(ui->_backdropOverlay)) << "the tutorial ended";
        return ui;
    }
    static velbrook::UIManager* Hud() {
        engine::GameObject* go = engine::GameObject::Find(velbrook::content::HudScene::UI_MANAGER);
        return go ? go->GetComponent<velbrook::UIManager>() : nullptr;
    }
    /// "ThrottlePedal" or "BrakePedal" of the HUD.
    static velbrook::SliderPedals* Pedal(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Find("Canvas/IngameControls/Pedals/" + name);
        return go ? go->GetComponent<velbrook::SliderPedals>() : nullptr;
    }

    static std::vector<std::string> SceneNames() {
        std::vector<std::string> names;
        for (const auto& [name, builder] : engine::Engine::Get().buildSettings) names.push_back(name);
        return names;
    }
    static std::vector<std::string> TemplatePaths() {
        std::vector<std::string> paths;
        for (const auto& [path, prefab] : engine::Engine::Get().resources) paths.push_back(path);
        return paths;
    }
    /// Warning lines, but for the plate step's own line (the game logs every plate it applies
    /// as a warning) and the menu's start-up line.
    static std::vector<std::string> UnexpectedWarnings() {
        std::vector<std::string> out;
        for (const std::string& line : Lines(engine::LogLevel::Warning))
            if (line.rfind("Customizing plates async + ", 0) != 0 && line != "Startup sync START")
                out.push_back(line);
        return out;
    }
    /// Error lines, but for the menu's start-up route lines (logged as errors on purpose).
    static std::vector<std::string> UnexpectedErrors() {
        std::vector<std::string> out;
        for (const std::string& line : Lines(engine::LogLevel::Error))
            if (line != "[Startup] Going to level 1" && line != "[Startup] Going to MainMenu")
                out.push_back(line);
        return out;
    }
    static std::string Joined(const std::vector<std::string>& lines) {
        std::string out;
        for (const auto& l : lines) out += "\n  " + l;
        return out;
    }
};

}  // namespace content_test
