#pragma once

// The HUD test level of tests/game/hud for the failure and hook tests: the driven car carries
// its collision check, and helpers stand in for the physics layer's contacts.

#include <gtest/gtest.h>

#include <string>

#include "game/Scripts/Small/CarCollisionCheck.h"
#include "game/Scripts/Small/HitEffect.h"
#include "platform/physics/Collision.h"
#include "tests/game/hud/HudFixture.h"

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

class FailureFixture : public velbrook::hud_test::HudTest {
protected:
    /// The session the HUD will start in. Level 2 keeps the tutorial out of the way.
    static void SetSession(int mode, bool survival = false, bool korvan = false, int level = 2) {
        PlayerDataManager& r = Record();
        r._currentMode = mode;
        r._currentLevel = level;
        r._survivalMode = survival;
        r._korvanMode = korvan;
    }

    /// Road and the HUD test car, active, with its collision check.
    VehicleController* MakeDrivenCar(const Vector3& pos = {0, 0.1f, 0}) {
        vehicle_test::MakeGround()->SetTag("Road");
        vehicle = MakeVehicle(2, pos);
        check = vehicle->gameObject()->AddComponent<CarCollisionCheck>();
        return vehicle;
    }

    /// HUD, level loader and car, and frames until the HUD has picked the car up.
    void MakeLevel(int mode, bool survival = false, bool korvan = false) {
        SetSession(mode, survival, korvan);
        MakeLevelManager();
        MakeDrivenCar();
        MakeHud();
        ASSERT_TRUE(StepUntil([&] { return ui->_currentVehicleController.get() == vehicle; }, 10));
    }

    /// How often the fail sound (clip 2) has played.
    int FailClips() const { return GearSoundCount(2); }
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
