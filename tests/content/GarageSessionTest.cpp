// The garage end to end through the real scenes: buying, the save file, the level that
// follows, and the test drive there and back.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "game/Scripts/MainMenuManager.h"
#include "game/Scripts/Small/CustomizationElement.h"
#include "game/Scripts/Small/GarageBuyButton.h"
#include "game/Scripts/Small/LoadingScreenState.h"
#include "game/Scripts/Small/VehicleCustomizationComponent.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/content/ContentFixture.h"
#include "tests/game/player/PlayerTestSupport.h"

using namespace engine;
using velbrook::LoadingScreenState;
using velbrook::MainMenuManager;
using velbrook::PlayerDataManager;
using velbrook::VehicleCustomizationComponent;

namespace content_test {
namespace {

// Goes through the menu by pressing its buttons, so a step counts only if the screen before it
// really led there. Money and progress are the exception: they are set on the record before the
// menu opens.
class GarageSessionTest : public ContentFixture {
protected:
    void TearDown() override {
        // The override is static and would outlive this test's engine, so it is cleared here to
        // keep it out of the next test.
        MainMenuManager::startupSyncOverride = nullptr;
        ContentFixture::TearDown();
    }
    static PlayerDataManager& R() { return *velbrook::Singleton<PlayerDataManager>::Instance(); }
    // False for a missing object, an object without a button, or a button that refuses the press,
    // so the caller's assertion covers all three.
    static bool Press(const std::string& path) {
        GameObject* go = GameObject::Find(path);
        return go && go->GetComponent<Button>() && go->GetComponent<Button>()->Press();
    }
    static bool PressRow(const Ref<velbrook::CustomizationElement>& row) {
        return row && row->GetComponent<Button>()->Press();
    }
    MainMenuManager* OpenMenu() {
        FinishStartupSync();
        // A fresh profile's menu goes straight on into car level 1; the flag is cleared before the
        // scene loads so that the menu stays open.
        R().thisIsFirstSession = false;
        SceneManager::LoadScene("MainMenu");
        Step(2);
        return FindObjectOfType<MainMenuManager>();
    }
    /// The customisation component of the garage vehicle `id` in the loaded scenes, or null.
    static VehicleCustomizationComponent* VehicleLook(int id) {
        // Searches by vehicle number, so a null result also tells that a different vehicle was
        // spawned.
        for (auto* look : FindObjectsOfType<VehicleCustomizationComponent>())
            if (look->_vehicleID == id) return look;
        return nullptr;
    }
};

TEST_F(GarageSessionTest, BoughtVehicleAndPaintReachTheSaveFileAndTheNextCarLevel) {
    R().SetLevelsFinished(30);
    R().SetCurrentMoney(true, 20000);
    R().SavePlayerData();

    MainMenuManager* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(Press("Canvas/MainMenuScreen/GarageButton"));
    Step();
    const velbrook::CustomizationElement& two = *menu->_shopVehicles[2];
    EXPECT_TRUE(two._notPurchasedState->activeSelf()) << "30 levels unlock vehicle 2 for sale";
    EXPECT_EQ(two._priceLabel->text(), "2,500");

    ASSERT_TRUE(Press("Canvas/GarageScreen/CustomizeButtons/VehiclesButton"));
    // The row has to be selected before the buy button is pressed, because that button buys the
    // item currently chosen.
    ASSERT_TRUE(PressRow(menu->_shopVehicles[2]));
    ASSERT_TRUE(Press("Canvas/GarageScreen/BuyButton"));
    EXPECT_EQ(R().CurrentVehicle(), 2);
    ASSERT_TRUE(Press("Canvas/GarageScreen/BackButton"));

    ASSERT_TRUE(Press("Canvas/GarageScreen/CustomizeButtons/PaintButton"));
    ASSERT_TRUE(PressRow(menu->_shopColors[4]));
    // Paint row 4 is item 54 in the table of unlocks, the same cell that is read from the save
    // below.
    ASSERT_EQ(menu->_garageBuyButton->ItemID(), 54);
    ASSERT_TRUE(Press("Canvas/GarageScreen/BuyButton"));
    ASSERT_TRUE(Press("Canvas/GarageScreen/BackButton"));
    // Back twice: the first press above leaves the paint list, this one leaves the garage. The
    // check of the main screen would fail with one too few.
    ASSERT_TRUE(Press("Canvas/GarageScreen/BackButton"));
    ASSERT_TRUE(menu->_mainMenuScreen->activeSelf());

    // Reads the file from disk instead of asking the record. The test itself does not save after
    // the purchases, so what is found here was written by the game on the way.
    std::ifstream in(R().GetPreferredSaveFilePath(), std::ios::binary);
    const PlayerDataManager::SaveBytes bytes(std::istreambuf_iterator<char>(in), {});
    const auto saved = velbrook::PlayerDataManagerTestAccess::Decode(bytes);
    // Sized from the live table so that FillTable has a cell for each item to unpack into.
    std::vector<std::int32_t> cells(R().unlocksDataTable.size());
    velbrook::PlayerDataManagerTestAccess::FillTable(saved.unlocksData, cells);
    // Protects the reads of cells 2 and 54 below from running past the end.
    ASSERT_GT(cells.size(), 54u);
    EXPECT_EQ(cells[2], 2);
    EXPECT_EQ(cells[54], 2);
    // The vehicle cost 2500 and the paint 600, so 16900 must be left of the 20000.
    EXPECT_EQ(saved.money, 20000 - 2500 - 600);
    EXPECT_EQ(saved.currentVehicle, 2);

    ASSERT_TRUE(Press("Canvas/MainMenuScreen/PlayButton"));
    ASSERT_TRUE(Press("Canvas/ModeSelectionScreen/Modes/Page_0/CarMode/Unlocked/OpenButton"));
    ASSERT_TRUE(Press("Canvas/CarLevels/Pages/Page_0/1"));
    // Copied out of the menu, which is unloaded on the way to the level. The Ref becomes null when
    // the transition is gone, and menu must not be used after that.
    Ref<SceneTransition> transition = menu->_sceneTransition;
    ASSERT_TRUE(StepUntil([&] { return !transition; }, 900)) << "the loading screen never closed";
    ASSERT_TRUE(SceneManager::GetSceneByName("Level_1_1").isLoaded());
    VehicleCustomizationComponent* look = VehicleLook(2);
    ASSERT_NE(look, nullptr) << "the level spawned vehicle 2";
    // Row 4 of the paint list, carried from the garage through the record to the vehicle spawned
    // in the level.
    EXPECT_EQ(look->_currentColorCustomization_0, 4);
    EXPECT_TRUE(UnexpectedErrors().empty()) << Joined(UnexpectedErrors());
}

TEST_F(GarageSessionTest, ATestDriveLoadsItsSceneAndItsButtonReturnsToTheMenu) {
    R().SetCurrentMoney(true, 1000);
    MainMenuManager* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(Press("Canvas/MainMenuScreen/GarageButton"));
    ASSERT_TRUE(Press("Canvas/GarageScreen/CustomizeButtons/VehiclesButton"));
    ASSERT_TRUE(PressRow(menu->_shopVehicles[1]));
    ASSERT_TRUE(Press("Canvas/GarageScreen/VehiclesPanel/TestDriveButton"));
    // The drive is paid for at the press, before the scene changes: 1000 less 75 leaves 925.
    EXPECT_EQ(R().GetCurrentMoney(), 1000 - 75);

    Ref<SceneTransition> transition = menu->_sceneTransition;
    ASSERT_TRUE(StepUntil([&] { return !transition; }, 900)) << "the loading screen never closed";
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "TestDrive");
    EXPECT_TRUE(LoadingScreenState::isReady);
    VehicleCustomizationComponent* look = VehicleLook(1);
    ASSERT_NE(look, nullptr) << "the test vehicle is there";
    // Being present is not enough: the test vehicle must also be the active one, since the scene's
    // controls are meant for it.
    EXPECT_EQ(VehicleController::ActiveVehicle(), look->GetComponent<VehicleController>());
    ASSERT_TRUE(Press("Canvas/ReverseButton"));
    // Gear -1 is reverse, so the scene's button did reach this vehicle's transmission.
    EXPECT_EQ(look->GetComponent<VehicleController>()->powertrain.transmission.gear(), -1);

    GameObject* back = GameObject::Find("SceneTransition");
    ASSERT_NE(back, nullptr);
    // Fetched before the press and held as a Ref, because the return trip destroys this transition
    // and its end is seen by the Ref turning null.
    Ref<SceneTransition> backTransition = back->GetComponent<SceneTransition>();
    ASSERT_TRUE(Press("Canvas/MainMenuButton"));
    ASSERT_TRUE(StepUntil([&] { return !backTransition; }, 900)) << "the way back never finished";
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "MainMenu");
    MainMenuManager* again = FindObjectOfType<MainMenuManager>();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->_mainMenuScreen->activeSelf());
    EXPECT_TRUE(UnexpectedErrors().empty()) << Joined(UnexpectedErrors());
}

TEST_F(GarageSessionTest, ATestVehicleOutsideTheGarageDrivesVehicleZero) {
    R().SetTestVehicle(99);
    // Cleared first, so that the wait below ends on the signal of this scene and not on one left
    // from before.
    LoadingScreenState::isReady = false;
    SceneManager::LoadScene("TestDrive");
    ASSERT_TRUE(StepUntil([] { return LoadingScreenState::isReady; }, 120));
    // No garage vehicle has the number 99, so finding vehicle 0 shows the fallback at work.
    EXPECT_NE(VehicleLook(0), nullptr);
}

}  // namespace
}  // namespace content_test
