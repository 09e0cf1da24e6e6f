// Car level 1 won by driving into its spot, through the HUD's own controls.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/levels/LevelBuilder.h"
#include "content/levels/LevelLayoutFile.h"
#include "content/scenes/LevelScenes.h"
#include "content/scenes/HudScene.h"
#include "game/Scripts/LevelRules.h"
#include "game/Scripts/PlayerDataManager.h"
#include "game/Scripts/Small/CheckpointManager.h"
#include "game/Scripts/Small/ParkingSpot.h"
#include "game/Scripts/UI/SliderPedals.h"
#include "game/Scripts/UIManager.h"
#include "game/Scripts/VehicleSpawner.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/content/ContentFixture.h"

using namespace engine;
using velbrook::UIManager;
using velbrook::content::HudScene;
using velbrook::content::LevelBuilder;
using velbrook::content::LevelLayoutFile;
using velbrook::content::LevelScenes;

namespace content_test {
namespace {

class LevelWinTest : public ContentFixture {
protected:
    static bool Shown(const Ref<GameObject>& go) { return go && go->activeSelf(); }
};

TEST_F(LevelWinTest, CarLevelOneParkedInItsSpotTurnsGreenAndWinsTheLevel) {
    UIManager* ui = PlayFromMenu(1, 1, 1);
    ASSERT_NE(ui, nullptr);
    VehicleController* car = VehicleController::ActiveVehicle();
    ASSERT_NE(car, nullptr);
    GameObject* manager = GameObject::Find(LevelBuilder::SPOT_MANAGER_NAME);
    ASSERT_NE(manager, nullptr);
    EXPECT_NE(manager->GetComponent<velbrook::CheckpointManager>(), nullptr) << "the HUD's lookup";
    auto* spot = FindObjectOfType<velbrook::ParkingSpot>();
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->transform()->parent(), manager->transform());
    EXPECT_TRUE(spot->gameObject()->activeInHierarchy()) << "shown: the level has no checkpoints";
    EXPECT_TRUE(spot->_activated);
    ASSERT_TRUE(spot->_yellowColor && spot->_greenColor);
    EXPECT_TRUE(spot->_yellowColor->activeSelf());
    EXPECT_FALSE(spot->_greenColor->activeSelf());

    // D, straight ahead, off the throttle and onto the brake short of the bay.
    ui->_gearChangeSlider->SetValue(HudScene::SLIDER_DRIVE);
    velbrook::SliderPedals* throttle = Pedal("ThrottlePedal");
    velbrook::SliderPedals* brake = Pedal("BrakePedal");
    throttle->SetValue(0.4f);
    ASSERT_TRUE(StepUntil([&] { return car->transform()->position().z >= 7.5f; }, 1200));
    EXPECT_FALSE(spot->_parkedCorrectly) << "moving through the spot is no parking";
    PointerEventData finger;
    throttle->OnPointerUp(finger);
    brake->SetValue(0.5f);
    ASSERT_TRUE(StepUntil([&] { return spot->_parkedCorrectly; }, 300)) << "never turned green";
    EXPECT_LT(car->speed(), 0.05f);
    EXPECT_TRUE(spot->_greenColor->activeSelf()) << "painted green";
    EXPECT_FALSE(spot->_yellowColor->activeSelf());
    EXPECT_TRUE(Shown(ui->_countdownObject));
    const float greenAt = Time::time();
    ASSERT_TRUE(StepUntil([&] { return ui->_levelFinished; }, 300));
    EXPECT_NEAR(Time::time() - greenAt, 1.8f, 0.1f) << "the countdown";
    EXPECT_EQ(ui->collisionCount, 0);
    const float levelTime = ui->timer;
    EXPECT_GT(levelTime, 3.0f);

    for (int i = 0; i < 20 && !Shown(ui->_summaryScreen); ++i) {
        std::string button = Shown(ui->_reviewQuestionPopup) ? "NoButton" : "ContinueButton";
        if (GameObject* go = GameObject::Find(button)) go->GetComponent<Button>()->Press();
        Step(10);
    }
    ASSERT_TRUE(Shown(ui->_summaryScreen));
    EXPECT_EQ(ui->_cashEarnedCount->text(), "550") << "vehicle 0 earns half of 1000 + 100";
    auto* record = velbrook::Singleton<velbrook::PlayerDataManager>::Instance();
    EXPECT_EQ(record->GetCurrentMoney(), 550);
    EXPECT_EQ(record->LevelsFinished(), 1);
    ASSERT_TRUE(PlayerPrefs::HasKey("BestTime_1_1"));
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("BestTime_1_1"), levelTime);
    EXPECT_EQ(ErrorCount(), 0) << Joined(Lines(LogLevel::Error));
}

// The car levels in groups by the environment the menu plays them in, one test each, so that
// ctest spreads them over the cores.
class CarLevelWinTest : public LevelWinTest, public testing::WithParamInterface<int> {};

TEST_P(CarLevelWinTest, EveryCarLevelIsWonByStandingStillInItsSpot) {
    const int environment = GetParam();
    auto file = LevelLayoutFile::Load(LevelScenes::Folder() / "car.json");
    ASSERT_NE(file, nullptr);
    const std::vector<int> levels = file->LevelNumbers();
    ASSERT_EQ(levels.size(), 150u);
    EXPECT_EQ(levels.front(), 1);
    EXPECT_EQ(levels.back(), 150) << "no gaps";
    bool first = true;
    for (int level : levels) {
        const int played = velbrook::EnvironmentOfLevel(1, level);
        ASSERT_TRUE(played >= 1 && played <= 4) << "car level " << level << " has an environment";
        if (played != environment) continue;
        SCOPED_TRACE("car level " + std::to_string(level));
        if (!first) FreshEngine();
        first = false;
        UIManager* ui = PlayFromMenu(1, level, environment);
        ASSERT_NE(ui, nullptr);
        EXPECT_TRUE(SceneManager::GetSceneByName(std::to_string(environment)).isLoaded());
        VehicleController* car = VehicleController::ActiveVehicle();
        ASSERT_NE(car, nullptr);
        ASSERT_NE(GameObject::Find(LevelBuilder::SPOT_MANAGER_NAME), nullptr);
        auto* spot = FindObjectOfType<velbrook::ParkingSpot>();
        ASSERT_NE(spot, nullptr);
        ASSERT_TRUE(spot->gameObject()->activeInHierarchy());

        // Set down in the middle of the spot, facing its way, held on the brake.
        ui->_gearChangeSlider->SetValue(HudScene::SLIDER_DRIVE);
        Pedal("BrakePedal")->SetValue(1.0f);
        Vector3 at = spot->transform()->position();
        car->rigidbody->MovePosition({at.x, 0.1f, at.z});
        car->rigidbody->MoveRotation(spot->transform()->rotation());
        ASSERT_TRUE(StepUntil([&] { return spot->_parkedCorrectly; }, 300)) << "never turned green";
        EXPECT_TRUE(StepUntil([&] { return ui->_levelFinished; }, 200)) << "the countdown won it";
    }
    EXPECT_FALSE(first) << "environment " << environment << " plays car levels";
}

INSTANTIATE_TEST_SUITE_P(Environments, CarLevelWinTest, testing::Values(1, 2, 3, 4), EnvironmentName);

TEST_F(LevelWinTest, EveryLevelSceneHasItsStartAndItsSpot) {
    int levels = 0;
    for (const std::string& scene : SceneNames()) {
        if (scene.rfind("Level_", 0) != 0) continue;
        SCOPED_TRACE(scene);
        ++levels;
        SceneManager::LoadScene(scene);
        Step();
        const bool start = FindObjectOfType<velbrook::VehicleSpawner>() != nullptr ||
                           FindObjectOfType<VehicleController>() != nullptr;
        EXPECT_TRUE(start) << "a spawner or a vehicle";
        GameObject* manager = GameObject::Find(LevelBuilder::SPOT_MANAGER_NAME);
        ASSERT_NE(manager, nullptr);
        EXPECT_NE(manager->GetComponent<velbrook::CheckpointManager>(), nullptr);
        auto* spot = FindObjectOfType<velbrook::ParkingSpot>(true);
        ASSERT_NE(spot, nullptr);
        EXPECT_NE(spot->GetComponent<BoxCollider>(), nullptr) << "the box on the spot's own object";
        EXPECT_EQ(spot->transform()->root(), manager->transform());
    }
    EXPECT_EQ(levels, 150 + 100 + 50 + 50 + 4 + 18) << "car, trailer, truck, bus, free drive, survival";
}

}  // namespace
}  // namespace content_test
