// The menu scene's garage as built: rows, unlocks, pickers, purchases, the test drive, the
// stats panel and the coin popup, played by pressing its buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>

#include "content/assets/Palette.h"
#include "content/scenes/GarageItems.h"
#include "game/AchievementIds.h"
#include "game/ColorsData.h"
#include "game/Scripts/CloudSaving/CloudSaveManager.h"
#include "game/Scripts/MainMenuManager.h"
#include "game/Scripts/Small/CustomizationElement.h"
#include "game/Scripts/Small/GarageBuyButton.h"
#include "game/Scripts/Small/SFXPlayer.h"
#include "game/Scripts/Small/VehicleCustomizationComponent.h"
#include "platform/format/NumberFormat.h"
#include "platform/services/LocalizationTable.h"
#include "platform/services/ScriptedGameServices.h"
#include "platform/vehicle/OrbitCameraRig.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSwitcher.h"
#include "tests/content/ContentFixture.h"
#include "tests/game/player/PlayerTestSupport.h"

using namespace engine;
using velbrook::CustomizationElement;
using velbrook::MainMenuManager;
using velbrook::PlayerDataManager;
using velbrook::VehicleCustomizationComponent;
using velbrook::content::GarageItems;

namespace content_test {
namespace {

// Reads a save file whole, in binary so that no byte is translated. A file that cannot be opened
// gives an empty result instead of an error, so a missing save shows up in the check that follows.
PlayerDataManager::SaveBytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return PlayerDataManager::SaveBytes(std::istreambuf_iterator<char>(in), {});
}

// Fixture for the garage tests: it opens the real menu scene, presses buttons by their path and
// reads the results from the manager's fields and the player record. Calls build on each other:
// OpenMenu finishes the start-up sync and loads the scene, OpenGarage goes on from there, and the
// other helpers that use `menu` need one of the two to have run first.
class GarageTest : public ContentFixture {
protected:
    // The override is static and would outlive the test, so it is cleared before the base class
    // takes the engine down.
    void TearDown() override {
        MainMenuManager::startupSyncOverride = nullptr;
        ContentFixture::TearDown();
    }
    // Looked up anew on every call, because the achievements test tears the engine down and sets
    // it up again within one test, and a kept reference could dangle.
    static PlayerDataManager& R() { return *velbrook::Singleton<PlayerDataManager>::Instance(); }
    // The sync and the first-session flag are settled before the load, since the menu's start-up
    // runs in the frames stepped after it. A missing manager is only an EXPECT failure here, as a
    // fatal assertion needs a void function; callers therefore wrap the call in ASSERT_TRUE.
    MainMenuManager* OpenMenu() {
        FinishStartupSync();
        R().thisIsFirstSession = false;
        SceneManager::LoadScene("MainMenu");
        Step(2);
        menu = FindObjectOfType<MainMenuManager>();
        EXPECT_NE(menu, nullptr);
        return menu;
    }
    /// The menu, then its garage button, then one frame so that the showroom controller is held.
    MainMenuManager* OpenGarage() {
        if (!OpenMenu()) return nullptr;
        EXPECT_TRUE(PressAt("Canvas/MainMenuScreen/GarageButton"));
        Step();
        return menu;
    }
    // False when the object is missing, has no button, or the button refuses the press, so
    // asserting on the result also proves that the control could be used.
    static bool PressAt(const std::string& path) {
        GameObject* go = GameObject::Find(path);
        return go && go->GetComponent<Button>() && go->GetComponent<Button>()->Press();
    }
    // Presses the row's own button instead of calling the manager, so the wiring from row to
    // picker is tested too. A null row gives false.
    static bool PressRow(const Ref<CustomizationElement>& row) {
        return row && row->GetComponent<Button>()->Press();
    }
    bool Customize(const char* button) { return PressAt(std::string("Canvas/GarageScreen/CustomizeButtons/") + button); }
    // Looks at the object's own active flag, not its parents', so something can count as on while
    // the screen around it is hidden.
    static bool On(const Ref<GameObject>& go) { return go && go->activeSelf(); }
    bool BuyShown() const { return menu->_garageBuyButton->gameObject()->activeSelf(); }
    // Null while no controller is held, which is the case between a switch to an owned vehicle and
    // the next frame. Tests step first, then use the result.
    VehicleCustomizationComponent* Look() const {
        return menu->_currentVehicleController ? menu->_currentVehicleController->GetComponent<VehicleCustomizationComponent>()
                                               : nullptr;
    }
    // The first argument gives the direction: true adds coins, false takes them away, as later
    // tests do. This changes the record in memory only.
    static void AddMoney(int coins) { R().SetCurrentMoney(true, coins); }

    MainMenuManager* menu = nullptr;
};

TEST_F(GarageTest, ContentRowsStayWithinTheRequirementTablesAndThePaletteCoversThePaints) {
    // Upper bounds for each category. Fewer rows are fine, but a row past the limit would have no
    // entry in its requirement table.
    const std::tuple<GarageItems::Category, size_t> limits[] = {
        {GarageItems::VEHICLES, 15}, {GarageItems::PAINTS, 35}, {GarageItems::WHEELS, 10},
        {GarageItems::PLATES, 20},   {GarageItems::SENSORS, 4}};
    for (auto [category, limit] : limits) {
        const auto& rows = GarageItems::Rows(category);
        EXPECT_GT(rows.size(), 1u) << GarageItems::Name(category);
        EXPECT_LE(rows.size(), limit) << GarageItems::Name(category);
        EXPECT_FALSE(rows[0].purchase) << "row 0 is owned from the start";
        EXPECT_EQ(rows[0].price, 0.0f);
        // Vehicles are left out of the mixed check because the loop further down pins each of them
        // by index.
        if (category == GarageItems::VEHICLES) continue;
        // Every other category must hold both kinds of row, sold and free, so that both ways of
        // becoming owned occur in the content.
        const auto bought = std::count_if(rows.begin(), rows.end(), [](const auto& r) { return r.purchase; });
        EXPECT_GT(bought, 0) << GarageItems::Name(category);
        EXPECT_LT(static_cast<size_t>(bought), rows.size()) << GarageItems::Name(category);
    }
    const auto& vehicles = GarageItems::Rows(GarageItems::VEHICLES);
    for (int v = 1; v <= 13; ++v) EXPECT_TRUE(vehicles[static_cast<size_t>(v)].purchase) << v;
    EXPECT_FALSE(vehicles[14].purchase) << "the prize is never sold";
    // A paint row's index picks its palette colour, so the palette may be longer than the rows but
    // never shorter.
    EXPECT_GE(velbrook::content::Palette::Asset()->_colors.size(), GarageItems::Rows(GarageItems::PAINTS).size());

    ASSERT_TRUE(OpenMenu());
    EXPECT_EQ(menu->_shopVehicles.size(), 15u);
    EXPECT_EQ(menu->_shopSensors.size(), 4u);
    // One card fewer than there are sensor rows, because row 0 has none: set 2 shows card 1, as
    // the sensor test checks.
    EXPECT_EQ(menu->_sensorsInfo.size(), 3u);
    // Showroom vehicles never show through their own cameras.
    for (const auto& v : menu->_vChanger->vehicles) EXPECT_FALSE(v->transform()->Find("Cameras")->gameObject()->activeSelf());
}

TEST_F(GarageTest, AFreshSaveOwnsRowZeroAndOffersVehicleOneOnlyWhenTheBalanceCoversIt) {
    ASSERT_TRUE(OpenGarage());
    EXPECT_TRUE(On(menu->_garageScreen));
    EXPECT_TRUE(On(menu->_customizeCarButtons));
    EXPECT_FALSE(BuyShown());
    for (auto* rows : {&menu->_shopVehicles, &menu->_shopColors, &menu->_shopWheels, &menu->_shopPlates, &menu->_shopSensors})
        EXPECT_TRUE((*rows)[0]->_isPurchased);
    const CustomizationElement& one = *menu->_shopVehicles[1];
    EXPECT_TRUE(On(one._notPurchasedState));
    EXPECT_EQ(one._priceLabel->text(), "1,500");
    // The test drive costs a twentieth of the price here: 1,500 / 20 = 75.
    EXPECT_FLOAT_EQ(one._testPrice, 75.0f);
    EXPECT_TRUE(On(menu->_shopVehicles[2]->_lockedState));

    ASSERT_TRUE(Customize("VehiclesButton"));
    ASSERT_TRUE(PressRow(menu->_shopVehicles[1]));
    EXPECT_TRUE(On(menu->_garageNotEnoughCoinsIndicator)) << "0 coins for a 1,500 vehicle";
    EXPECT_FALSE(BuyShown());
    EXPECT_EQ(R().CurrentVehicle(), 0) << "browsing to a vehicle for sale chooses nothing";

    AddMoney(1500);  // exactly the price is enough
    // The coins arrived after row 1 was picked. Going to row 0 and back picks it again, this time
    // against the new balance.
    ASSERT_TRUE(PressRow(menu->_shopVehicles[0]));
    ASSERT_TRUE(PressRow(menu->_shopVehicles[1]));
    EXPECT_FALSE(On(menu->_garageNotEnoughCoinsIndicator));
    ASSERT_TRUE(BuyShown());
    EXPECT_EQ(menu->_garageBuyButton->Price(), 1500);
    // The item ID is the index into the unlock data, where vehicles start at 0. Vehicle 1 is
    // therefore item 1, while paint 1 is item 51.
    EXPECT_EQ(menu->_garageBuyButton->ItemID(), 1);

    ASSERT_TRUE(PressAt("Canvas/GarageScreen/BuyButton"));
    // Unlock states used throughout these tests: 0 is locked, 1 is for sale and 2 is owned.
    EXPECT_EQ(R().GetUnlocksData(1), 2);
    EXPECT_EQ(R().GetCurrentMoney(), 0);
    EXPECT_EQ(R().CurrentVehicle(), 1) << "a vehicle bought in its panel is the one the player drives";
    EXPECT_TRUE(menu->_shopVehicles[1]->_isPurchased);
}

TEST_F(GarageTest, ThePrizeVehicleStaysLockedWithTheChallengeTextUntilTheRunIsComplete) {
    ASSERT_TRUE(OpenGarage());
    ASSERT_TRUE(Customize("VehiclesButton"));
    // Vehicle 13 comes first to show the ordinary level text in the same label, so the prize's own
    // text must replace it.
    ASSERT_TRUE(PressRow(menu->_shopVehicles[13]));
    EXPECT_EQ(menu->_carLockedText->text(), "Finish 200 levels to unlock");
    ASSERT_TRUE(PressRow(menu->_shopVehicles[14]));
    EXPECT_TRUE(On(menu->_lockedCarWindow));
    EXPECT_EQ(menu->_carLockedText->text(), "Complete the KORVAN CHALLENGE to unlock");
    EXPECT_FALSE(On(menu->_customizeCarButtons));
    EXPECT_FALSE(BuyShown());
    // An owned vehicle is picked up on the next frame instead, as the switching test shows, so no
    // Step is needed before this check.
    EXPECT_EQ(menu->_currentVehicleController.get(), menu->_vChanger->vehicles[14].get())
        << "a locked vehicle is held at once";

    // The refresh works out the category buttons for the vehicle on show, even one that is still
    // locked. It must not unlock the prize while the run is unfinished.
    menu->UpdateShopItems();
    EXPECT_TRUE(menu->_garageColorButton->interactable());
    EXPECT_TRUE(menu->_garagePlatesButton->interactable());
    EXPECT_FALSE(menu->_garageSensorsButton->interactable()) << "the prize carries no sensors";
    EXPECT_EQ(R().GetUnlocksData(14), 0);

    // A count equal to the total completes the run. The next refresh then moves the prize from 0
    // to 2 without passing through the for-sale state.
    R().SetLevelsFinishedKorvan(R()._totalKorvanLevels);
    menu->UpdateShopItems();
    EXPECT_EQ(R().GetUnlocksData(14), 2) << "the completed run gives it without a purchase";
    EXPECT_TRUE(menu->_shopVehicles[14]->_isPurchased);
}

TEST_F(GarageTest, AVehiclesOwnPaintTurnsOwnedWhenShownWithItButNeverPaintFourteen) {
    R().SetLevelsFinished(60);
    // Paint states start at index 50, so this is paint 14. Without it the paint could stay locked,
    // and the last part would not show that an offered paint is left alone.
    R().ChangeUnlocksData(50 + 14, 1);  // offer paint 14 too
    ASSERT_TRUE(OpenGarage());
    EXPECT_EQ(R().GetUnlocksData(50 + 5), 1) << "unlocked by progress, for sale";
    EXPECT_TRUE(On(menu->_shopColors[5]->_notPurchasedState));

    // Goes through the changer and not the row, so that vehicle 5 is shown without being bought.
    // Its own paint is number 5, the one checked as for sale just above.
    menu->_vChanger->ChangeVehicle(5);
    menu->UpdateShopItems();
    EXPECT_EQ(R().GetUnlocksData(50 + 5), 2);
    EXPECT_EQ(R().GetUnlocksData(50 + 6), 1) << "other vehicles' paints stay for sale";

    menu->_vChanger->ChangeVehicle(14);
    menu->UpdateShopItems();
    // The second refresh shows that the result is stable: paint 14 must not slip to owned on a
    // later pass with the prize still on show.
    menu->UpdateShopItems();
    EXPECT_EQ(R().GetUnlocksData(50 + 14), 1);
    EXPECT_EQ(R().GetUnlocksData(50 + 2), 2) << "the prize's stock paint is paint 2";
}

TEST_F(GarageTest, BadgesFollowTheNewItemMarksAndFreeRowsSkipThePrice) {
    R().SetLevelsFinished(30);
    // Paints and plates keep lists of new items, while the vehicle mark is a single number whose 0
    // means none.
    R()._newItemsInGaragePaint = {3, 4};
    R()._newItemsInGaragePlates = {2};
    R()._newItemsInGarageCar = 2;
    ASSERT_TRUE(OpenGarage());
    EXPECT_TRUE(On(menu->_newPaintExclamation));
    EXPECT_TRUE(On(menu->_newPlatesExclamation));
    EXPECT_TRUE(On(menu->_newCarExclamation));
    EXPECT_FALSE(On(menu->_newWheelsExclamation)) << "0 means none";
    EXPECT_FALSE(On(menu->_newSensorsExclamation));
    EXPECT_TRUE(On(menu->_shopColors[3]->_exclamation));
    EXPECT_TRUE(On(menu->_shopColors[4]->_exclamation));
    EXPECT_FALSE(On(menu->_shopColors[5]->_exclamation));
    // The wheel mark is 0 here, and that must not be taken for row 0.
    EXPECT_FALSE(On(menu->_shopWheels[0]->_exclamation));
    // Plate 2 needs no purchase: straight from locked to owned, no price.
    EXPECT_EQ(R().GetUnlocksData(150 + 2), 2);
    EXPECT_TRUE(menu->_shopPlates[2]->_isPurchased);
    EXPECT_FALSE(On(menu->_shopPlates[2]->_notPurchasedState));

    // Picking clears the item's mark; the category badge waits for the back button.
    ASSERT_TRUE(Customize("PaintButton"));
    ASSERT_TRUE(PressRow(menu->_shopColors[3]));
    // Only the picked paint leaves the list. Paint 4 is still new, which is why the category badge
    // survives the back button below.
    EXPECT_EQ(R()._newItemsInGaragePaint, std::vector<std::int32_t>{4});
    EXPECT_FALSE(On(menu->_shopColors[3]->_exclamation));
    ASSERT_TRUE(PressAt("Canvas/GarageScreen/BackButton"));
    EXPECT_TRUE(On(menu->_newPaintExclamation));
    ASSERT_TRUE(Customize("VehiclesButton"));
    ASSERT_TRUE(PressRow(menu->_shopVehicles[2]));
    // The vehicle mark is a single number, so one pick empties the category and its badge goes
    // once the panel is closed.
    EXPECT_EQ(R()._newItemsInGarageCar, 0);
    ASSERT_TRUE(PressAt("Canvas/GarageScreen/BackButton"));
    EXPECT_FALSE(On(menu->_newCarExclamation));
}

TEST_F(GarageTest, AnOfferLeftByTheStartUpIsClearedWhenTheGarageOpens) {
    // A saved sensor set still for sale: the start-up's last picker offers it.
    R().ChangeUnlocksData(250 + 2, 1);
    // Set 2 is saved on vehicle 0 although it is not owned, so the picker that restores the saved
    // look at start-up lands on an item for sale.
    R().SetVehicleSensors(0, 2);
    AddMoney(10000);
    ASSERT_TRUE(OpenMenu());
    ASSERT_TRUE(BuyShown());
    ASSERT_TRUE(PressAt("Canvas/MainMenuScreen/GarageButton"));
    EXPECT_FALSE(BuyShown()) << "no panel shows the item on offer";
    EXPECT_FALSE(On(menu->_garageNotEnoughCoinsIndicator));

    // The same with too few coins: the indicator goes too.
    SceneManager::LoadScene("MainMenu");
    // Taken between the load request and the frames that start the menu, so the start-up finds
    // 10,000 - 10,000 = 0 coins and shows the indicator instead of the buy button.
    R().SetCurrentMoney(false, 10000);
    Step(2);
    // The old pointer belongs to the scene that was replaced, so the manager has to be found
    // again.
    menu = FindObjectOfType<MainMenuManager>();
    ASSERT_TRUE(On(menu->_garageNotEnoughCoinsIndicator));
    ASSERT_TRUE(PressAt("Canvas/MainMenuScreen/GarageButton"));
    EXPECT_FALSE(On(menu->_garageNotEnoughCoinsIndicator));
}

TEST_F(GarageTest, ALockedWheelSetRestoresAtOnceWhileALockedSensorSetKeepsItsPreview) {
    // Sensor states start at index 250. Set 2 is put up for sale so that it can be previewed,
    // while set 3 stays locked.
    R().ChangeUnlocksData(250 + 2, 1);
    ASSERT_TRUE(OpenGarage());
    ASSERT_NE(Look(), nullptr);

    ASSERT_TRUE(Customize("WheelsButton"));
    // The wheel panel swaps cameras: its own goes on and the main one goes off, until the back
    // button reverses it.
    EXPECT_TRUE(menu->_wheelCamera->gameObject()->activeSelf());
    EXPECT_FALSE(menu->_vCamera->gameObject()->activeSelf());
    ASSERT_TRUE(PressRow(menu->_shopWheels[1]));
    EXPECT_EQ(Look()->_currentWheelsCustomization, 1) << "previewed";
    ASSERT_TRUE(PressRow(menu->_shopWheels[9]));
    // Set 1 was on the car until this press. A locked wheel set puts back the saved set 0 straight
    // away, without waiting for the panel to close.
    EXPECT_EQ(Look()->_currentWheelsCustomization, 0) << "the saved set is back at once";
    EXPECT_EQ(menu->_carLockedText->text(), "Finish 150 levels to unlock");
    EXPECT_EQ(R().GetVehicleWheels(0), 0);
    ASSERT_TRUE(PressAt("Canvas/GarageScreen/BackButton"));
    EXPECT_TRUE(menu->_vCamera->gameObject()->activeSelf());
    EXPECT_FALSE(On(menu->_lockedCarWindow));

    ASSERT_TRUE(Customize("SensorsButton"));
    ASSERT_TRUE(PressRow(menu->_shopSensors[2]));
    EXPECT_EQ(Look()->_currentSensorsCustomization, 2);
    EXPECT_TRUE(On(menu->_sensorsInfoContainer));
    // Cards are numbered one below their set, so set 2 shows card 1.
    EXPECT_TRUE(On(menu->_sensorsInfo[1]));
    ASSERT_TRUE(PressRow(menu->_shopSensors[3]));
    EXPECT_EQ(Look()->_currentSensorsCustomization, 2) << "the preview stays until the panel closes";
    EXPECT_FALSE(On(menu->_sensorsInfoContainer));
    ASSERT_TRUE(PressAt("Canvas/GarageScreen/BackButton"));
    // Closing the panel is what puts the saved sensor set back, since the press on a locked set
    // left the preview in place.
    EXPECT_EQ(Look()->_currentSensorsCustomization, 0);
    EXPECT_EQ(R().GetVehicleSensors(0), 0);
}

TEST_F(GarageTest, BuyingAPaintChargesItStoresItForTheShownVehicleOnlyAndSaves) {
    AddMoney(10000);
    ASSERT_TRUE(OpenGarage());
    ASSERT_TRUE(Customize("PaintButton"));
    ASSERT_TRUE(PressRow(menu->_shopColors[1]));
    ASSERT_TRUE(BuyShown());
    EXPECT_EQ(menu->_garageBuyButton->Price(), 450);
    EXPECT_EQ(menu->_garageBuyButton->ItemID(), 51);
    // The component on the car holds the preview and the record holds the choice. They differ
    // until the purchase brings them together.
    EXPECT_EQ(Look()->_currentColorCustomization_0, 1);
    EXPECT_EQ(R().GetVehicleColor(0, 0), 0) << "a preview stores nothing";

    ASSERT_TRUE(PressAt("Canvas/GarageScreen/BuyButton"));
    EXPECT_FALSE(BuyShown());
    EXPECT_EQ(R().GetUnlocksData(51), 2);
    // 10,000 - 450 = 9,550.
    EXPECT_EQ(R().GetCurrentMoney(), 9550);
    EXPECT_EQ(R().GetVehicleColor(0, 0), 1);
    // Vehicle 3 keeps paint 3, its own, which shows that the purchase was not written to every
    // vehicle.
    EXPECT_EQ(R().GetVehicleColor(3, 0), 3);
    EXPECT_TRUE(menu->_shopColors[1]->_isPurchased);
    EXPECT_EQ(menu->_addMoneyCount->text(), "- 450");
    // Decoded from the file on disk, with no back button pressed in between, so the purchase
    // itself must have saved.
    const auto saved = velbrook::PlayerDataManagerTestAccess::Decode(
        ReadBytes(R().GetPreferredSaveFilePath()));
    EXPECT_EQ(saved.money, 9550);
}

TEST_F(GarageTest, TheTestDriveChargesOnceEvenBelowItsPriceAndASecondPressDoesNothing) {
    // Below the price of 75 on purpose: a test drive is not refused for lack of coins.
    AddMoney(10);
    ASSERT_TRUE(OpenGarage());
    ASSERT_TRUE(Customize("VehiclesButton"));
    ASSERT_TRUE(PressRow(menu->_shopVehicles[1]));
    ASSERT_TRUE(PressAt("Canvas/GarageScreen/VehiclesPanel/TestDriveButton"));
    EXPECT_EQ(menu->_garageTestButton->Price(), 75);
    // The charge stops at zero: 10 - 75 gives 0 and not -65.
    EXPECT_EQ(R().GetCurrentMoney(), 0);
    EXPECT_EQ(R().TestVehicle(), 1);
    EXPECT_EQ(menu->_sceneTransition->destinationScene, "TestDrive");
    // The second press matters only while the transition is running, so the test stops here if it
    // is not.
    ASSERT_TRUE(menu->_sceneTransition->IsPlaying());

    // Enough for another drive, so a second charge would be seen as 425. At 0 coins it would go
    // unnoticed.
    AddMoney(500);
    menu->CustomizationTestButtonPress();
    EXPECT_EQ(R().GetCurrentMoney(), 500) << "one drive, one charge";
}

TEST_F(GarageTest, TheBackButtonClosesTheOpenPanelFirstThenSavesOnTheWayToTheMainScreen) {
    ASSERT_TRUE(OpenGarage());
    ASSERT_TRUE(Customize("PlatesButton"));
    EXPECT_TRUE(menu->_platesCamera->gameObject()->activeSelf());
    AddMoney(123);  // not saved yet
    // With a panel open, this press only closes the panel and puts its camera away. The garage
    // stays open until the next press.
    ASSERT_TRUE(PressAt("Canvas/GarageScreen/BackButton"));
    EXPECT_FALSE(On(menu->_customizationPlatesContainer));
    EXPECT_FALSE(menu->_platesCamera->gameObject()->activeSelf());
    EXPECT_TRUE(On(menu->_customizeCarButtons));
    EXPECT_TRUE(On(menu->_garageScreen));
    ASSERT_TRUE(PressAt("Canvas/GarageScreen/BackButton"));
    EXPECT_TRUE(On(menu->_mainMenuScreen));
    EXPECT_FALSE(On(menu->_garageScreen));
    // The coins were added after the garage opened, so finding 123 in the file shows that the
    // second back press wrote it.
    EXPECT_EQ(velbrook::PlayerDataManagerTestAccess::Decode(ReadBytes(R().GetPreferredSaveFilePath())).money, 123);
}

TEST_F(GarageTest, TheFinishButtonTogglesAndAStoredFiveBecomesMetallic) {
    // Slot 0 of a vehicle's colour is the paint and slot 1 the finish. The button knows two
    // finishes, 0 with the tick and 1 without; any other value, such as 5, shows no tick and turns
    // into 0 on the first press.
    R().SetVehicleColor(0, 1, 5);
    ASSERT_TRUE(OpenGarage());
    ASSERT_TRUE(Customize("PaintButton"));
    EXPECT_TRUE(On(menu->_customizationColorMetallicButton));
    EXPECT_FALSE(On(menu->_metallicTick));
    ASSERT_TRUE(PressAt("Canvas/GarageScreen/MetallicButton"));
    EXPECT_EQ(R().GetVehicleColor(0, 1), 0);
    EXPECT_EQ(Look()->_currentColorCustomization_1, 0);
    EXPECT_TRUE(On(menu->_metallicTick));
    ASSERT_TRUE(PressAt("Canvas/GarageScreen/MetallicButton"));
    // The second press goes from 0 to 1 and not back to the 5 that was stored at first.
    EXPECT_EQ(R().GetVehicleColor(0, 1), 1);
    EXPECT_FALSE(On(menu->_metallicTick));
}

TEST_F(GarageTest, AChoiceIsStoredUnderTheShownVehicleAfterEverySwitch) {
    // Vehicle 2 and paint 1 are owned from the start, so pressing their rows stores the choice at
    // once with no purchase in between.
    R().ChangeUnlocksData(2, 2);
    R().ChangeUnlocksData(50 + 1, 2);
    ASSERT_TRUE(OpenGarage());
    ASSERT_TRUE(Customize("VehiclesButton"));
    ASSERT_TRUE(PressRow(menu->_shopVehicles[2]));
    EXPECT_EQ(R().CurrentVehicle(), 2);
    EXPECT_FALSE(menu->_currentVehicleController) << "dropped at the switch";
    // Called in the gap when no controller is held. Storing the paint under vehicle 0 here would
    // change a vehicle that is no longer on show.
    menu->CustomizationChangeColor_0(1);
    EXPECT_EQ(R().GetVehicleColor(0, 0), 0) << "nothing stored under the vehicle that went";

    Step();  // the per-frame step holds the new vehicle
    ASSERT_EQ(Look()->_vehicleID, 2);
    ASSERT_TRUE(PressAt("Canvas/GarageScreen/BackButton"));
    ASSERT_TRUE(Customize("PaintButton"));
    ASSERT_TRUE(PressRow(menu->_shopColors[1]));
    EXPECT_EQ(R().GetVehicleColor(2, 0), 1);
    EXPECT_EQ(R().GetVehicleColor(0, 0), 0);

    // Back to the main screen and into the garage again: still vehicle 2's controller.
    ASSERT_TRUE(PressAt("Canvas/GarageScreen/BackButton"));
    // The first press closed the paint panel; this one leaves the garage.
    ASSERT_TRUE(PressAt("Canvas/GarageScreen/BackButton"));
    ASSERT_TRUE(On(menu->_mainMenuScreen));
    ASSERT_TRUE(PressAt("Canvas/MainMenuScreen/GarageButton"));
    Step();
    ASSERT_NE(Look(), nullptr);
    EXPECT_EQ(Look()->_vehicleID, 2);
}

TEST_F(GarageTest, StatsShowPowerDriveDifficultyAndRewardInSinglePrecision) {
    ASSERT_TRUE(OpenGarage());
    VehicleController* held = menu->_currentVehicleController.get();
    ASSERT_NE(held, nullptr);
    held->powertrain.engine.maxPower = 100.0f;
    held->powertrain.engine.engineType = 0;
    // The drive label is read from the differential that the transmission feeds, so a front one
    // gives FWD.
    held->powertrain.SetDrive("Front Differential", {0, 1});
    menu->UpdateVehicleStats();
    EXPECT_EQ(menu->_vehiclePowerLabel->text(), "134 HP");
    // The tolerance tells this from 100 / 250 = 0.4, which would miss by 0.0003. The bar is filled
    // from the unrounded horsepower: 134.1 / 335 is 0.4003.
    EXPECT_NEAR(menu->_vehiclePowerBar->fillAmount(), 0.4003f, 1e-4f);
    EXPECT_EQ(menu->_vehicleDriveLabel->text(), LocalizationTable::Get().GetText("Garage_Stats_Drive_FWD"));
    EXPECT_TRUE(On(menu->_driveFwd));
    EXPECT_TRUE(On(menu->_engineIceIcon));
    EXPECT_FALSE(On(menu->_engineElectricIcon));

    held->powertrain.engine.maxPower = 250.0f;
    held->powertrain.engine.engineType = 1;
    // With no output there is nothing to read the drive from. The panel falls back to AWD and logs
    // a warning instead of failing.
    held->powertrain.transmission.output = nullptr;
    menu->UpdateVehicleStats();
    EXPECT_EQ(menu->_vehiclePowerLabel->text(), "335 HP");
    // 250 kW is slightly above 335 HP, and the bar stops at full.
    EXPECT_FLOAT_EQ(menu->_vehiclePowerBar->fillAmount(), 1.0f);
    EXPECT_TRUE(On(menu->_engineElectricIcon));
    EXPECT_TRUE(On(menu->_driveAwd));
    EXPECT_EQ(Lines(LogLevel::Warning).back(), "no output");

    struct Case {
        int vehicle;
        const char* reward;
        float rewardBar;
        const char* difficultyKey;
        float difficultyBar;
    };
    // The reward bar is full at 300%, so 100% fills a third of it and 240% fills 0.8.
    for (const Case& c : {Case{0, "100%", 1.0f / 3.0f, "Garage_Stats_Difficulty_Easy", 0.25f},
                          Case{7, "240%", 0.8f, "Garage_Stats_Difficulty_Medium", 0.75f},
                          Case{13, "300%", 1.0f, "Garage_Stats_Difficulty_Hard", 1.0f}}) {
        menu->_vChanger->ChangeVehicle(c.vehicle);
        // Set by hand because no frame runs in this loop, and the per-frame step is what would
        // pick up the new vehicle.
        menu->_currentVehicleController = VehicleController::ActiveVehicle();
        menu->UpdateVehicleStats();
        EXPECT_EQ(menu->_vehicleMoneyMultiplierLabel->text(), c.reward) << c.vehicle;
        EXPECT_NEAR(menu->_vehicleMoneyMultiplierBar->fillAmount(), c.rewardBar, 1e-6f) << c.vehicle;
        EXPECT_EQ(menu->_vehicleDifficultyLabel->text(), LocalizationTable::Get().GetText(c.difficultyKey));
        EXPECT_FLOAT_EQ(menu->_vehicleDifficultyBar->fillAmount(), c.difficultyBar);
        EXPECT_EQ(menu->_vehicleNameLabel->text(), R().GetVehicleName(c.vehicle));
    }
}

TEST_F(GarageTest, TranslatedTextsAreWrittenAsTheyAreWhateverSymbolsTheyHold) {
    ASSERT_TRUE(OpenGarage());
    ASSERT_TRUE(LocalizationTable::Get().LoadFromString(R"({"languages":["English"],"texts":{
        "Garage_Stats_Power_Hp":{"English":" 0.#%,{1}"},
        "Garage_CompleteToUnlock":{"English":"{0} {1} {"},
        "MainMenu_GameMode_Korvan_ATV_Unlock":{"English":"}{0}{"},
        "MainMenu_GameMode_Korvan":{"English":"{0}"}}})"));
    menu->_currentVehicleController->powertrain.engine.maxPower = 100.0f;
    menu->UpdateVehicleStats();
    // The unit is appended as plain text. If it were part of a number format, its 0, # and % would
    // be read as digits and a percentage.
    EXPECT_EQ(menu->_vehiclePowerLabel->text(), "134 0.#%,{1}");
    ASSERT_TRUE(Customize("VehiclesButton"));
    ASSERT_TRUE(PressRow(menu->_shopVehicles[3]));
    // Only {0} is filled, with the 50 levels this vehicle needs. The {1} without a value and the
    // lone brace stay as they are.
    EXPECT_EQ(menu->_carLockedText->text(), "50 {1} {");
    ASSERT_TRUE(PressRow(menu->_shopVehicles[14]));
    // The challenge name is itself "{0}". It goes into the sentence once and is not expanded
    // again.
    EXPECT_EQ(menu->_carLockedText->text(), "}{0}{");
}

TEST_F(GarageTest, APurchaseCountsTheBalanceDownBetweenOneAndTwoSeconds) {
    AddMoney(4000);
    ASSERT_TRUE(OpenMenu());
    EXPECT_EQ(menu->_moneyCount->text(), "4,000");
    // The record changes first and the menu is told afterwards, so the label has to count from the
    // old 4,000 to the new 2,500.
    R().SetCurrentMoney(false, 1500);
    menu->UpdateMoneyCount(-1500);
    EXPECT_TRUE(On(menu->_addMoneyPopup));
    EXPECT_EQ(menu->_addMoneyCount->text(), "- 1,500");
    // Still inside the first second, when the popup is up but the balance has not begun to move.
    StepSeconds(0.9f);
    EXPECT_EQ(menu->_moneyCount->text(), "4,000");
    EXPECT_EQ(menu->_addMoneyCount->text(), "- 1,500");
    StepSeconds(0.6f);
    // The label has thousands separators, which are stripped before parsing: "3,250" becomes 3250.
    const int shown = *NumberFormat::TryParseInt([&] {
        std::string t = menu->_moneyCount->text();
        t.erase(std::remove(t.begin(), t.end(), ','), t.end());
        return t;
    }());
    // At 1.5 seconds the count must be strictly between its ends. The exact value is left open
    // because it depends on the frame steps.
    EXPECT_GT(shown, 2500);
    EXPECT_LT(shown, 4000);
    EXPECT_TRUE(menu->_sfxPlayer->GetComponent<AudioSource>()->isPlaying()) << "the coin loop sounds";
    StepSeconds(0.6f);
    EXPECT_EQ(menu->_moneyCount->text(), "2,500");
    EXPECT_FALSE(On(menu->_addMoneyPopup));
    // Checks the loop flag and not isPlaying, so a last pass of the clip may still ring out.
    EXPECT_FALSE(menu->_sfxPlayer->GetComponent<AudioSource>()->loop());

    // A change of zero must neither show the popup nor leave the delayed sound scheduled.
    menu->UpdateMoneyCount(0);
    EXPECT_FALSE(On(menu->_addMoneyPopup));
    EXPECT_FALSE(menu->IsInvoking("StartMoneyCountSound"));
}

// The two collection achievements are reported when the garage refreshes its rows with every
// row of their kind owned, and only while the player is signed in.
TEST_F(GarageTest, TheCollectionAchievementsAreReportedOnlyForFullCollectionsWhileSignedIn) {
    struct Case {
        const char* what;
        bool vehicles, everything, signedIn;
        std::vector<std::string> reported;
    };
    const std::string cars = velbrook::AchievementIds::achievement_complete_car_collection.id();
    const std::string all = velbrook::AchievementIds::achievement_garage_connoisseur.id();
    // Each row adds one condition to the one before, and the last takes only the sign-in away, so
    // a wrong report points to a single cause.
    const Case cases[] = {
        {"a fresh save", false, false, true, {}},
        {"every vehicle", true, false, true, {cars}},
        {"every row", true, true, true, {cars, all}},
        {"every row, signed out", true, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Gives every case its own fresh save. The framework's own SetUp comes before the first
        // pass and its TearDown after the last, so the calls stay paired.
        TearDown();
        SetUp();
        // A new launch in this process: the last one's cloud manager went with its engine.
        velbrook::Singleton<velbrook::CloudSaveManager>::ResetForTesting();
        // The sign-in answers must be in place before the menu opens, because its start-up is what
        // asks for them.
        auto& services = GameServices::Use<ScriptedGameServices>();
        services.SetSignedIn(c.signedIn);
        services.SetAutomaticSignInAnswer(c.signedIn);
        PlayerDataManager& r = R();
        auto own = [&](int first, int count) {
            for (int i = 0; i < count; ++i) r.ChangeUnlocksData(first + i, 2);
        };
        // The counts are the full category limits from the content test, so every row is covered
        // even where a category has fewer.
        if (c.vehicles) own(r._vehiclesCorrection, 15);
        if (c.everything) {
            own(r._colorsCorrection, 35);
            own(r._wheelsCorrection, 10);
            own(r._platesCorrection, 20);
            own(r._sensorsCorrection, 4);
        }
        ASSERT_TRUE(OpenGarage());
        Step(2);
        std::vector<std::string> reported;
        for (const auto& report : services.progressReports()) {
            EXPECT_DOUBLE_EQ(report.percent, 100.0);
            // Several refreshes may report the same achievement, so repeats are dropped. The order
            // of first reports is kept and compared: cars before the whole collection.
            if (std::find(reported.begin(), reported.end(), report.id) == reported.end())
                reported.push_back(report.id);
        }
        EXPECT_EQ(reported, c.reported);
    }
}

}  // namespace
}  // namespace content_test
