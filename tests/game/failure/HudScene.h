#pragma once

// A level in miniature for the failure and hook tests: the player record in a profile folder,
// a "UIManager" object wired with plain UI objects, a "LevelManager", and a driven car.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/Scripts/LevelManager.h"
#include "game/Scripts/PlayerDataManager.h"
#include "game/Scripts/Small/CarCollisionCheck.h"
#include "game/Scripts/Small/HitEffect.h"
#include "game/Scripts/Small/SFXPlayer.h"
#include "game/Scripts/UIManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioLog.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TargetIndicators.h"
#include "platform/vehicle/OrbitCameraRig.h"
#include "platform/vehicle/VehicleHooks.h"
#include "tests/platform/vehicle/VehicleScene.h"

namespace velbrook {

/// Reaches the HUD's private steps.
class UIManagerTestAccess {
public:
    static std::string FailReason(bool survival, bool instantFail, bool flipOverFail) {
        return UIManager::LevelFailReason(survival, instantFail, flipOverFail);
    }
};

}  // namespace velbrook

namespace failure_test {

using namespace engine;
using velbrook::CarCollisionCheck;
using velbrook::PlayerDataManager;
using velbrook::UIManager;
using velbrook::UIManagerTestAccess;

/// Modes of the player record.
constexpr int kCarMode = 1;
constexpr int kFreeDriveMode = 5;

class HudFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The record's legacy copy goes beside the persistent folder: keep it in ours.
        std::filesystem::create_directories(profileDir());
        Application::SetPersistentDataPath(profileDir().string());
        // The level loader of the tests stays put; the HUD scene it asks for is empty.
        SceneManager::Register("IngameUI", [] {});
    }
    void TearDown() override {
        VehicleHooks::Reset();
        EngineFixture::TearDown();
    }

    std::filesystem::path profileDir() const { return dataDir / "profile"; }
    std::filesystem::path savePath() const { return profileDir() / "qv.dat"; }
    std::vector<char> SaveFileBytes() const {
        std::ifstream in(savePath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    static PlayerDataManager& Record() {
        return *velbrook::Singleton<PlayerDataManager>::Instance();
    }

    /// The session the HUD will start in. Level 2 keeps the tutorial out of the way.
    static void SetSession(int mode, bool survival = false, bool korvan = false, int level = 2) {
        PlayerDataManager& r = Record();
        r._currentMode = mode;
        r._currentLevel = level;
        r._survivalMode = survival;
        r._korvanMode = korvan;
    }

    static GameObject* Panel(const std::string& name, bool shown) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(shown);
        return go;
    }

    /// The HUD with its panels, gear slider, sound effects (clip 2 "fail") and orbit camera.
    UIManager* MakeHud() {
        GameObject* go = GameObject::Create("UIManager");
        go->SetActive(false);  // wire first, then wake it
        hud = go->AddComponent<UIManager>();
        hud->_backdropOverlay = Panel("Backdrop", false);
        hud->_countdownObject = Panel("Countdown", false);
        hud->_ingameControls = Panel("Controls", true);
        hud->_failedScreen = Panel("Failed", false);
        hud->_failedScreen_Korvan = Panel("FailedKorvan", false);
        hud->_notification = Panel("WrongWay", false);
        hud->_summaryScreen = Panel("Summary", false);
        hud->_summaryScreen_Korvan = Panel("SummaryKorvan", false);
        hud->_levelStartPopups = Panel("StartPopup", false);
        hud->_mirrorsContainer = Panel("Mirrors", true);
        hud->_rearViewMirror = Panel("RearMirror", false);
        hud->_sideViewMirrors = Panel("SideMirrors", false);
        GameObject* sliderObject = GameObject::Create("GearSlider");
        slider = sliderObject->AddComponent<Slider>();
        slider->SetMaxValue(3.0f);
        slider->SetWholeNumbers(true);
        slider->SetValueWithoutNotify(1.0f);
        hud->_gearChangeSlider = slider;

        GameObject* sfxObject = GameObject::Create("SFX");
        sfxObject->AddComponent<AudioSource>()->SetPlayOnAwake(false);
        auto* sfx = sfxObject->AddComponent<velbrook::SFXPlayer>();
        for (const char* clip : {"click", "reward", "fail"})
            sfx->_audioClips.push_back(AudioClip::Create(clip, 1.0f));
        hud->_sfxPlayer = sfx;

        GameObject* cameraObject = GameObject::Create("Main Camera");
        rig = cameraObject->AddComponent<OrbitCameraRig>();
        hud->_cmd = rig;
        go->SetActive(true);
        return hud;
    }

    /// A level loader that loads nothing, reporting the record's mode as its level type.
    static velbrook::LevelManager* MakeLevelManager() {
        GameObject* go = GameObject::Create("LevelManager");
        go->SetActive(false);
        auto* lm = go->AddComponent<velbrook::LevelManager>();
        lm->_dontLoadLevel = true;
        go->SetActive(true);
        return lm;
    }

    /// Road-tagged ground and the active car with its collision check.
    VehicleController* MakeDrivenCar(const Vector3& pos = {0, 0.1f, 0}) {
        vehicle_test::MakeGround()->SetTag("Road");
        car = vehicle_test::MakeCar(pos);
        check = car->gameObject()->AddComponent<CarCollisionCheck>();
        return car;
    }

    /// HUD, level loader and car, and frames until the HUD has picked the car up.
    void MakeLevel(int mode, bool survival = false, bool korvan = false) {
        SetSession(mode, survival, korvan);
        MakeLevelManager();
        MakeDrivenCar();
        MakeHud();
        ASSERT_TRUE(StepUntil([&] { return hud->_currentVehicleController.get() == car; }, 10));
    }

    static int FailClips() { return AudioLog::Current().Count("fail"); }
    static int EffectCount() {
        int n = 0;
        for (auto& obj : Engine::Get().objects())
            if (obj->alive() && obj->name() == "FX_CarCollisionPrefab(Clone)") ++n;
        return n;
    }
    static GameObject* LastEffect() {
        GameObject* last = nullptr;
        for (auto& obj : Engine::Get().objects())
            if (obj->alive() && obj->name() == "FX_CarCollisionPrefab(Clone)") last = obj.get();
        return last;
    }

    UIManager* hud = nullptr;
    Slider* slider = nullptr;
    OrbitCameraRig* rig = nullptr;
    VehicleController* car = nullptr;
    CarCollisionCheck* check = nullptr;
};

/// A contact with `other`, as the physics layer would report it, touching at `point`.
inline Collision ContactWith(GameObject* other, const Vector3& point = {0, 1, 2}) {
    ContactPoint p;
    p.point = point;
    p.normal = {0, 0, -1};
    p.otherCollider = other->GetComponent<Collider>();
    return Collision(other->GetComponent<Collider>(), nullptr, {}, {p});
}

/// A static wall with a box collider.
inline GameObject* MakeWall(const std::string& name, const Vector3& pos,
                            const std::string& tag = "Untagged") {
    GameObject* wall = vehicle_test::MakeBox(name, pos, {4, 2, 0.5f});
    wall->SetTag(tag);
    return wall;
}

}  // namespace failure_test
