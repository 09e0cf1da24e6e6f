/*
 * Builds a working menu scene in code and gives test classes the helpers to open it, press its
 * buttons and look at its objects. SetUp installs scripted services and fetches the player record;
 * OpenMenu then finishes the start-up sync, registers the scene, loads it and steps until the
 * controller has started. Build runs from inside that scene load, so it is static and cannot reach
 * the fixture's members. What tests need from it they find through the menu object or the static
 * list of free-drive buttons.
 */
#pragma once

// A small menu scene built by the test: the controller with its screens, a showroom, the mode
// tiles, a transition, music and click sources and short level lists, plus empty environment
// scenes to launch into.

#include <filesystem>
#include <string>
#include <vector>

#include "game/Scripts/CloudSaving/CloudSaveManager.h"
#include "game/Scripts/LevelButton.h"
#include "game/Scripts/MainMenuManager.h"
#include "game/Scripts/PlayerDataManager.h"
#include "game/Scripts/Small/GameMode.h"
#include "game/Scripts/Small/LoadingScreenState.h"
#include "game/Scripts/Small/SFXPlayer.h"
#include "platform/audio/AudioClip.h"
#include "platform/feedback/AutoRotate.h"
#include "platform/feedback/SceneTransition.h"
#include "platform/services/ScriptedGameServices.h"
#include "platform/vehicle/OrbitCameraRig.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSwitcher.h"
#include "tests/support/EngineFixture.h"

namespace menu_test {

// How many level buttons each list gets. Free drive has no entry because its buttons are fixed at
// four, one for each environment scene.
struct ListSizes {
    int car = 5, trailer = 3, truck = 2, bus = 2, survival = 3;
};

class MenuFixture : public testing_support::EngineFixture {
protected:
    static constexpr int SHOWROOM_VEHICLES = 3;

    void SetUp() override {
        EngineFixture::SetUp();
        // The loading state is static and would carry over from the previous test, so it is
        // cleared before the handshake is installed on it.
        velbrook::LoadingScreenState::Reset();
        velbrook::LoadingScreenState::InstallLoadingScreenHandshake();
        // The pointer keeps the scripted type, so that tests can hold answers, set statuses and
        // count calls, which the general interface may not offer.
        services = &engine::GameServices::Use<engine::ScriptedGameServices>();
        record = velbrook::Singleton<velbrook::PlayerDataManager>::Instance();
        ASSERT_NE(record, nullptr);
        // The scenes are named by environment number, so a launch can be checked by the name of
        // the scene it loads.
        for (const char* env : {"1", "2", "3", "4"})
            engine::SceneManager::Register(env, [] { engine::GameObject::Create("Environment"); });
    }
    void TearDown() override {
        // The override and the transition hooks are static and would reach into the next test, so
        // they are cleared before the engine fixture is torn down.
        velbrook::MainMenuManager::startupSyncOverride = nullptr;
        engine::SceneTransition::ClearHooks();
        EngineFixture::TearDown();
    }

    /// Registers "MainMenu" with lists of these sizes.
    void RegisterMenu(ListSizes sizes = {}) {
        // The sizes are copied into the lambda because it runs later, at the scene load, when this
        // call has returned.
        engine::SceneManager::Register("MainMenu", [sizes] { Build(sizes); });
    }
    /// Runs this launch's start-up sync as an earlier visit would, so that the menu's own
    /// answers at once.
    void FinishStartupSync() {
        auto* cloud = velbrook::Singleton<velbrook::CloudSaveManager>::Instance();
        ASSERT_NE(cloud, nullptr);
        bool done = false;
        cloud->TryStartupSyncOnce([&done](const auto&) { done = true; }, nullptr);
        ASSERT_TRUE(StepUntil([&done] { return done; }));
    }
    /// Loads the menu as a later visit does (no first-session jump) and lets it start.
    velbrook::MainMenuManager* OpenMenu(ListSizes sizes = {}, bool firstSession = false) {
        // The sync and the session flag have to be settled before the scene loads, because the
        // menu acts on both as it starts.
        FinishStartupSync();
        record->thisIsFirstSession = firstSession;
        RegisterMenu(sizes);
        engine::SceneManager::LoadScene("MainMenu");
        Step(2);  // loaded at the end of the first frame, started in the next
        return Menu();
    }
    static velbrook::MainMenuManager* Menu() {
        return engine::FindObjectOfType<velbrook::MainMenuManager>(true);
    }
    // A reference that is unset or whose object has gone counts as hidden, and so does an object
    // that is active under an inactive parent.
    static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }
    /// Presses a button of the menu's list, as the player does.
    static bool Press(const std::vector<engine::Ref<engine::Button>>& list, int level) {
        // Levels count from 1 and the list from 0, so level 1 is entry 0. A level outside the list
        // makes at() throw instead of pressing some other button.
        return list.at(static_cast<size_t>(level - 1))->Press();
    }
    std::filesystem::path SavePath() const { return record->GetPreferredSaveFilePath(); }

    static velbrook::MainMenuManager* Build(ListSizes sizes) {
        using engine::GameObject;
        // The list is static and still holds the buttons of the previous scene, so each build
        // starts it afresh.
        freeDriveButtons().clear();
        auto* menu = GameObject::Create("MainMenuManager")->AddComponent<velbrook::MainMenuManager>();
        // Screens start hidden, so one that a test finds shown was opened by the menu.
        auto screen = [](const char* name) {
            GameObject* go = GameObject::Create(name);
            go->SetActive(false);
            return go;
        };
        menu->_mainMenuScreen = screen("MainScreen");
        menu->_MenuPanel = screen("MenuPanel");
        menu->_modeSelectionScreen = screen("Modes");
        menu->_levelSelectionScreen = screen("CarList");
        menu->_trailerLevelSelectionScreen = screen("TrailerList");
        menu->_truckLevelSelectionScreen = screen("TruckList");
        menu->_busLevelSelectionScreen = screen("BusList");
        menu->_survivalScreen = screen("SurvivalList");
        menu->_freeDriveScreen = screen("FreeDrive");
        menu->_korvanChallengeScreen = screen("Korvan");
        menu->_garageExclamation = screen("GarageExclamation");
        menu->_reviewQuestionPopup = screen("Review");
        menu->_korvanRestartQuestion = screen("KorvanRestart");
        menu->_moneyCountObject = screen("Coins");
        // The label sits on the counter object itself, so the coins appear and disappear with it.
        menu->_moneyCount = menu->_moneyCountObject->AddComponent<engine::Text>();

        GameObject* transition = GameObject::Create("SceneTransition");
        auto* t = transition->AddComponent<engine::SceneTransition>();
        // Short fades keep the tests quick while still taking several frames, so that the steps
        // before and after a fade can be told apart.
        t->fadeInDuration = t->fadeOutDuration = 0.2f;
        menu->_sceneTransition = t;

        // A showroom of three vehicles, hidden until a screen shows it, as the menu's own.
        GameObject* showroom = screen("Showroom");
        auto* switcher = showroom->AddComponent<engine::VehicleSwitcher>();
        switcher->deactivateInactiveVehicles = true;
        for (int id = 0; id < SHOWROOM_VEHICLES; ++id) {
            GameObject* vehicle = GameObject::Create("ShowroomVehicle_" + std::to_string(id));
            vehicle->transform()->SetParent(showroom->transform(), false);
            // Vehicles are added in id order, so an index in the switcher equals the number in the
            // vehicle's name.
            switcher->vehicles.push_back(vehicle->AddComponent<engine::VehicleController>());
        }
        menu->_vChanger = switcher;

        GameObject* camera = GameObject::Create("Camera");
        menu->_vCamera = camera->AddComponent<engine::OrbitCameraRig>();
        menu->_carTurntable = GameObject::Create("Turntable")->AddComponent<engine::AutoRotate>();

        GameObject* sfx = GameObject::Create("SFX");
        sfx->AddComponent<engine::AudioSource>();
        auto* player = sfx->AddComponent<velbrook::SFXPlayer>();
        player->_audioClips = {engine::AudioClip::Create("Click", 0.1f)};
        menu->_sfxPlayer = player;
        GameObject* music = GameObject::Create("Music");
        auto* source = music->AddComponent<engine::AudioSource>();
        // 0.25 is exact in binary floating point, so a test can compare the volume without a
        // tolerance.
        source->SetVolume(0.25f);
        menu->_musicPlayer = source;

        // The two state objects and the badge are not parented to the tile, so whether each is
        // shown depends on its own flag alone.
        auto tile = [](const char* name) {
            GameObject* go = GameObject::Create(name);
            auto* mode = go->AddComponent<velbrook::GameMode>();
            mode->_lockedState = GameObject::Create(std::string(name) + "Locked");
            mode->_unlockedState = GameObject::Create(std::string(name) + "Unlocked");
            mode->_exclamation = GameObject::Create(std::string(name) + "Badge");
            return mode;
        };
        menu->_carGameMode = tile("Car");
        menu->_trailerGameMode = tile("Trailer");
        menu->_truckGameMode = tile("Truck");
        menu->_busGameMode = tile("Bus");
        menu->_survivalGameMode = tile("Survival");
        menu->_korvanGameMode = tile("Korvan");
        auto label = [](const char* name) { return GameObject::Create(name)->AddComponent<engine::Text>(); };
        auto bar = [](const char* name) { return GameObject::Create(name)->AddComponent<engine::Image>(); };
        menu->_carLevelsCompleted = label("CarProgress");
        menu->_trailerLevelsCompleted = label("TrailerProgress");
        menu->_truckLevelsCompleted = label("TruckProgress");
        menu->_busLevelsCompleted = label("BusProgress");
        menu->_survivalLevelsCompleted = label("SurvivalProgress");
        menu->_korvanLevelsCompleted = label("KorvanProgress");
        menu->_totalLevelsCompletedLabel = label("TotalProgress");
        menu->_carLevelsCompletionBar = bar("CarBar");
        menu->_trailerLevelsCompletionBar = bar("TrailerBar");
        menu->_truckLevelsCompletionBar = bar("TruckBar");
        menu->_busLevelsCompletionBar = bar("BusBar");
        menu->_survivalLevelsCompletionBar = bar("SurvivalBar");
        menu->_korvanLevelsCompletionBar = bar("KorvanBar");
        menu->_totalLevelsCompletionBar = bar("TotalBar");
        menu->_korvanReward1 = screen("KorvanReward1");
        menu->_korvanReward2 = screen("KorvanReward2");
        menu->_korvanReward3 = screen("KorvanReward3");
        menu->_korvanRestartButton = screen("KorvanRestartButton");
        // Left active, unlike the restart button above, so a test can see the menu hide it.
        menu->_korvanPlayButton = GameObject::Create("KorvanPlayButton");
        menu->_carModeIcon = GameObject::Create("CarIcon")->AddComponent<engine::Image>();
        // Fifteen icons, ids 0 to 14, each with its id in its name, so a test can tell which one
        // the menu has picked.
        for (int id = 0; id < 15; ++id)
            menu->_carSprites.push_back(engine::Sprite::Create("Icon_" + std::to_string(id)));

        // Fills one level list. The handler comes in as a member pointer because the lists differ
        // only in their size, their launch method and the vector that receives the buttons.
        auto list = [](const char* kind, int count, void (velbrook::MainMenuManager::*launch)(),
                       velbrook::MainMenuManager* m, std::vector<engine::Ref<engine::Button>>& out) {
            GameObject* parent = GameObject::Create(kind);
            for (int level = 1; level <= count; ++level) {
                // The object is named by its level number, counted from 1. The listener below
                // passes no level to the handler, so the number has to come from the pressed
                // button.
                GameObject* go = GameObject::Create(std::to_string(level));
                go->transform()->SetParent(parent->transform(), false);
                auto* look = go->AddComponent<velbrook::LevelButton>();
                look->_levelNumber = go->AddComponent<engine::Text>();
                auto* button = go->AddComponent<engine::Button>();
                // The listener holds a Ref and not the bare pointer, so a press after the menu has
                // been destroyed finds it empty and does nothing.
                engine::Ref<velbrook::MainMenuManager> target = m;
                button->onClick.AddListener([target, launch] {
                    if (target) (target.get()->*launch)();
                });
                // Appended in level order, which Press relies on when it turns a level into an
                // index.
                out.emplace_back(button);
            }
        };
        list("Cars", sizes.car, &velbrook::MainMenuManager::LoadScene, menu, menu->_levelButtons);
        list("Trailers", sizes.trailer, &velbrook::MainMenuManager::LoadSceneTrailer, menu,
             menu->_trailerLevelButtons);
        list("Trucks", sizes.truck, &velbrook::MainMenuManager::LoadSceneTruck, menu, menu->_truckLevelButtons);
        list("Buses", sizes.bus, &velbrook::MainMenuManager::LoadSceneBus, menu, menu->_busLevelButtons);
        list("Survival", sizes.survival, &velbrook::MainMenuManager::LoadSceneSurvival, menu,
             menu->_survivalLevelButtons);
        // These buttons go to the fixture's own list, while the other lists fill fields of the
        // menu.
        list("FreeDrive", 4, &velbrook::MainMenuManager::LoadSceneFreeDrive, menu, freeDriveButtons());
        return menu;
    }

    /// The free-drive tiles' buttons "1" to "4" of the last built menu.
    static std::vector<engine::Ref<engine::Button>>& freeDriveButtons() {
        // A single vector is shared by all tests in the program. It is returned by reference, so
        // Build can fill it and tests read the same entries.
        static std::vector<engine::Ref<engine::Button>> buttons;
        return buttons;
    }

    // Set in SetUp before a menu exists, so a test can prepare the record first and open the menu
    // afterwards. The singleton owns it.
    velbrook::PlayerDataManager* record = nullptr;
    engine::ScriptedGameServices* services = nullptr;
};

}  // namespace menu_test
