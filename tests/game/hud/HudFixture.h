#pragma once

// A small level for the HUD tests: the player record in a profile folder, a level manager, a
// car on flat road with a camera switcher, and the HUD object "UIManager" wired to plain UI
// objects, an orbit camera and a sound-effect player.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "game/Scripts/LevelManager.h"
#include "game/Scripts/PlayerDataManager.h"
#include "game/Scripts/Small/GearChangeButton.h"
#include "game/Scripts/Small/ParkingSensorBase.h"
#include "game/Scripts/Small/SFXPlayer.h"
#include "game/Scripts/UIManager.h"
#include "platform/audio/AudioLog.h"
#include "platform/render/Camera.h"
#include "platform/services/LocalizationTable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TargetIndicators.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CameraSwitcher.h"
#include "platform/vehicle/OrbitCameraRig.h"
#include "platform/vehicle/VehicleHooks.h"
#include "tests/platform/vehicle/VehicleScene.h"
#include "tests/support/EngineFixture.h"

namespace velbrook::hud_test {

using namespace engine;

// Settings cells of the player record.
constexpr int SFX_LEVEL = 4;
constexpr int MUSIC_LEVEL = 5;
constexpr int START_CAMERA = 6;
constexpr int AUTO_HOLD = 13;

// Gear slider positions inside each band.
constexpr float SLIDER_D = 0.1f;
constexpr float SLIDER_N = 0.3f;
constexpr float SLIDER_R = 0.55f;
constexpr float SLIDER_P = 0.9f;

class HudTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The record's legacy copy goes beside the persistent folder: keep it inside ours.
        std::filesystem::create_directories(profileDir());
        Application::SetPersistentDataPath(profileDir().string());
        record = Singleton<PlayerDataManager>::Instance();
        ASSERT_NE(record, nullptr);
        ASSERT_TRUE(LocalizationTable::Get().LoadFromString(R"({
            "languages": ["English"],
            "texts": {
                "MainMenu_Level": {"English": "LEVEL"},
                "MainMenu_GameMode_Survival": {"English": "SURVIVAL"},
                "MainMenu_FreeRide": {"English": "FREE RIDE"}
            }})"));
        // The level manager loads the HUD scene; the tests build the HUD themselves.
        SceneManager::Register("IngameUI", [] {});
        // A car level past the tutorial, unless a test says otherwise.
        record->_currentLevel = 7;
        record->_currentMode = 1;
    }
    void TearDown() override {
        VehicleHooks::Reset();
        EngineFixture::TearDown();
    }

    std::filesystem::path profileDir() const { return dataDir / "profile"; }
    /// The save file as it stands now; empty when there is none.
    std::vector<char> SaveFileBytes() const {
        std::ifstream in(profileDir() / "qv.dat", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    /// The live record, also after an engine reset.
    static PlayerDataManager& Record() { return *Singleton<PlayerDataManager>::Instance(); }

    /// The environment's level manager; its level type follows the record's mode.
    LevelManager* MakeLevelManager() {
        GameObject* go = GameObject::Create("LevelManager");
        go->SetActive(false);
        auto* lm = go->AddComponent<LevelManager>();
        lm->_dontLoadLevel = true;
        go->SetActive(true);
        return lm;
    }

    GameObject* Panel(const std::string& name, bool shown = false) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(shown);
        return go;
    }

    Text* Label(const std::string& name, const std::string& text = "scene text") {
        auto* label = GameObject::Create(name)->AddComponent<Text>();
        label->SetText(text);
        return label;
    }

    /// The HUD object, its references wired to plain objects unless `wire` is false. Its
    /// creation step runs now, its start on the next frame.
    UIManager* MakeHud(bool wire = true) {
        ui = GameObject::Create("UIManager")->AddComponent<UIManager>();
        if (!wire) return ui;

        ui->_ingameControls = controls = Panel("IngameControls", false);
        ui->_summaryScreen = summary = Panel("Summary", true);
        ui->_backdropOverlay = overlay = Panel("BackdropOverlay");
        ui->_levelStartPopups = popup = Panel("LevelStartPopup");
        ui->_startPopupLevelNumber = popupNumber = Label("PopupNumber");
        ui->_startPopupLevelLabel = popupCaption = Label("PopupCaption");
        ui->_driveGearOutline = driveOutline = Panel("DriveGearOutline");
        ui->_outlineParkObject = parkOutline = Panel("ParkOutline");
        ui->_mirrorsContainer = mirrors = Panel("Mirrors");
        ui->_rearViewMirror = rearMirror = Panel("RearMirror");
        ui->_sideViewMirrors = sideMirrors = Panel("SideMirrors");
        ui->_survivalTimerBase = survivalBase = Panel("SurvivalTimerBase");
        survivalMovable = Panel("SurvivalMovable", true);
        ui->_survivalMovableTimerBase = survivalMovable->transform();
        ui->_survivalTimer = survivalTimer = Label("SurvivalTimer");
        ui->_countdownObject = Panel("Countdown");
        ui->_failedScreen = failedScreen = Panel("Failed");
        ui->_failedScreen_Korvan = failedScreenKorvan = Panel("FailedKorvan");
        ui->_summaryScreen_Korvan = Panel("SummaryKorvan");
        ui->_notification = notification = Panel("WrongWay");
        rig = GameObject::Create("Main Camera")->AddComponent<OrbitCameraRig>();
        ui->_cmd = rig;
        hiddenControl = Panel("SteeringWheel", true);
        ui->_controlsToHideForTutorial = {hiddenControl};

        auto* uiCam = GameObject::Create("UICamera")->AddComponent<Camera>();
        uiCam->SetRenderType(CameraRenderType::Overlay);
        ui->_uiCamera = uiCamera = uiCam;

        GameObject* sfxObject = GameObject::Create("HudSFX");
        sfxObject->AddComponent<AudioSource>();
        sfx = sfxObject->AddComponent<SFXPlayer>();
        for (int i = 0; i < 8; ++i)
            sfx->_audioClips.push_back(AudioClip::Create("clip" + std::to_string(i), 0.3f));
        ui->_sfxPlayer = sfx;

        // P, R, N, D from the bottom of the slider to its top.
        handle = GameObject::Create("ShiftHandle");
        const char* names[] = {"Gear_P", "Gear_R", "Gear_N", "Gear_D"};
        const float heights[] = {-90.0f, -30.0f, 30.0f, 90.0f};
        buttons.clear();
        for (int i = 0; i < 4; ++i) {
            GameObject* go = GameObject::Create(names[i]);
            go->transform()->SetLocalPosition({0, heights[i], 0});
            auto* button = go->AddComponent<GearChangeButton>();
            button->_gearNameMesh_notSelected = Panel(std::string(names[i]) + "_normal", true);
            button->_gearNameMesh_selected = Panel(std::string(names[i]) + "_selected");
            button->_gearShiftHandle = handle;
            buttons.push_back(button);
            ui->_gearChangeButtons.push_back(button);
        }

        slider = GameObject::Create("GearSlider")->AddComponent<Slider>();
        slider->SetValue(SLIDER_N);
        UIManager* hud = ui;
        slider->onValueChanged.AddListener([hud](float) { hud->SwitchGear(); });
        ui->_gearChangeSlider = slider;
        return ui;
    }

    /// A car on the ground whose camera switcher holds `cameraCount` views (the first outside).
    VehicleController* MakeVehicle(int cameraCount = 2, const Vector3& pos = {0, 0.1f, 0}) {
        VehicleController* vc = vehicle_test::MakeCar(pos);
        GameObject* rig = GameObject::Create("Cameras");
        rig->transform()->SetParent(vc->transform(), false);
        auto* switcher = rig->AddComponent<CameraSwitcher>();
        for (int i = 0; i < cameraCount; ++i) {
            GameObject* cam = GameObject::Create("Cam" + std::to_string(i));
            cam->transform()->SetParent(rig->transform(), false);
            cam->AddComponent<Camera>();
            switcher->cameras.push_back(cam);
            if (i > 0) switcher->insideCameras.push_back(i);
        }
        // A sensor set with one front and one rear zone, hidden until the pick-up.
        GameObject* sensors = GameObject::Create("SensorSet");
        sensors->transform()->SetParent(vc->transform(), false);
        sensors->SetActive(false);
        auto* set = sensors->AddComponent<ParkingSensorBase>();
        for (const char* zone : {"FrontZone", "RearZone"}) {
            GameObject* go = GameObject::Create(zone);
            go->transform()->SetParent(sensors->transform(), false);
            (zone[0] == 'F' ? set->_frontSensor : set->_rearSensor) = go;
        }
        vc->steering.parkingSensorBase = set;
        return vc;
    }

    /// Level manager, ground, car and HUD; the car is picked up in the first frame.
    void StartAttempt(int cameraCount = 2) {
        MakeLevelManager();
        vehicle_test::MakeGround()->SetTag("Road");
        vehicle = MakeVehicle(cameraCount);
        MakeHud();
        Step();
    }

    ParkingSensorBase* Sensors(VehicleController* vc) const {
        return vc->steering.ParkingSensorBaseAs<ParkingSensorBase>();
    }
    CameraSwitcher* Switcher(VehicleController* vc) const {
        return vc->GetComponentInChildren<CameraSwitcher>();
    }
    /// How often sound-effect clip `clip` has played (6 D and N, 7 R and P, 2 the failure).
    int GearSoundCount(int clip) const {
        return AudioLog::Current().Count("clip" + std::to_string(clip));
    }
    /// The selected gear button (P 0, R 1, N 2, D 3), -1 for none, -2 for several.
    int SelectedButton() const {
        int found = -1;
        for (int i = 0; i < static_cast<int>(buttons.size()); ++i)
            if (buttons[static_cast<size_t>(i)]->_selected) found = found == -1 ? i : -2;
        return found;
    }

    PlayerDataManager* record = nullptr;
    UIManager* ui = nullptr;
    VehicleController* vehicle = nullptr;
    GameObject* controls = nullptr;
    GameObject* summary = nullptr;
    GameObject* overlay = nullptr;
    GameObject* popup = nullptr;
    Text* popupNumber = nullptr;
    Text* popupCaption = nullptr;
    GameObject* driveOutline = nullptr;
    GameObject* parkOutline = nullptr;
    GameObject* mirrors = nullptr;
    GameObject* rearMirror = nullptr;
    GameObject* sideMirrors = nullptr;
    GameObject* survivalBase = nullptr;
    GameObject* survivalMovable = nullptr;
    Text* survivalTimer = nullptr;
    GameObject* hiddenControl = nullptr;
    Camera* uiCamera = nullptr;
    GameObject* failedScreen = nullptr;
    GameObject* failedScreenKorvan = nullptr;
    GameObject* notification = nullptr;
    OrbitCameraRig* rig = nullptr;
    SFXPlayer* sfx = nullptr;
    GameObject* handle = nullptr;
    std::vector<GearChangeButton*> buttons;
    Slider* slider = nullptr;
};

}  // namespace velbrook::hud_test
