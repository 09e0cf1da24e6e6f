// The garage screen: customise buttons and badges, the locked notice, the five panels with
// their rows, the buy offer, the test drive, the stats panel, the close-up cameras and the
// coin popup.
#include <string>

#include "content/assets/Palette.h"
#include "content/assets/WheelIcons.h"
#include "content/common/Objects.h"
#include "content/scenes/GarageItems.h"
#include "content/scenes/MainMenuScene.h"
#include "content/scenes/MenuWidgets.h"
#include "game/Scripts/MainMenuManager.h"
#include "game/Scripts/PlayerDataManager.h"
#include "game/Scripts/Small/CustomizationElement.h"
#include "game/Scripts/Small/GarageBuyButton.h"
#include "platform/feedback/AutoRotate.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/OrbitCameraRig.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSwitcher.h"

namespace velbrook::content {

using engine::GameObject;
using W = HudWidgets;
using M = MenuWidgets;

namespace {

const engine::Color kCannotBuy{0.9f, 0.2f, 0.2f, 1.0f};
const engine::Color kSubtract{0.95f, 0.25f, 0.2f, 1.0f};
const engine::Color kAdd{0.4f, 0.9f, 0.2f, 1.0f};
// Number of sensor pictures; their sprite names count from 1 up to this.
constexpr int kSensorSets = 3;

// Chooses the extra picture a row gets: none, a swatch to be coloured, or a wheel icon to be
// replaced.
enum class RowKind { Plain, Swatch, Wheel };

// Fills the grid left to right, then down, in steps of 175 pixels from (-700, 250). With 8
// columns, item 9 lands in column 1 of the second line: x = -700 + 175 = -525, y = 250 - 175 = 75.
// `columns` must not be 0, since it divides.
engine::Vector3 RowPosition(int i, int columns) {
    return {static_cast<float>(-700 + 175 * (i % columns)), static_cast<float>(250 - 175 * (i / columns)), 0.0f};
}

/// One row: locked until the first refresh; its for-sale, owned, selected and used looks off.
CustomizationElement* MakeRow(GameObject* panel, const std::string& name, int i, int columns,
                              const GarageItems::Item& item, RowKind kind) {
    // The object's name carries the item number, so "Vehicle_3" stays "Vehicle_3" even when an
    // earlier entry was refused.
    GameObject* go = W::Picture(name + "_" + std::to_string(i), panel, "Garage_Row", RowPosition(i, columns))->gameObject();
    auto* row = go->AddComponent<CustomizationElement>();
    row->_needsToBePurchased = item.purchase;
    row->_purchasePrice = item.price;
    row->_canBuyColor = engine::Color::white();
    row->_cannotBuyColor = kCannotBuy;
    row->_lockedState = W::Picture("Locked", go, "Garage_Row_Locked")->gameObject();
    row->_unlockedState = W::Panel("Unlocked", go, false);
    // The coin and the price hang under this one object, so switching it shows or hides the whole
    // price tag.
    GameObject* forSale = W::Panel("NotPurchased", go, false);
    row->_notPurchasedState = forSale;
    row->_coinBackgroundImage = W::Picture("Coin", forSale, "Menu_Coin", {-40, -60, 0});
    row->_priceLabel = W::Label("Price", forSale, "0", {20, -60, 0});
    row->_purchasedState = W::Panel("Purchased", go, false);
    row->_selectedState = W::Picture("Selected", go, "Garage_Row_Selected", {}, false)->gameObject();
    row->_usedState = W::Picture("Used", go, "Garage_Row_Used", {50, 50, 0}, false)->gameObject();
    // Only the field that matches the kind is set; a plain row leaves both as they were.
    if (kind == RowKind::Swatch) row->_imageToColorize = W::Picture("Swatch", go, "Garage_Swatch");
    if (kind == RowKind::Wheel) row->_wheelImageToReplace = W::Picture("WheelIcon", go, "Garage_WheelIcon");
    // Made after the swatch or wheel icon, so that the badge is drawn over it.
    row->_exclamation = W::Picture("Exclamation", go, "Menu_Exclamation", {60, 60, 0}, false)->gameObject();
    // The button sits on the row's own object and has no handler yet. MakeRows and BuildGarage
    // fetch it from the row with GetComponent to add theirs.
    go->AddComponent<engine::Button>();
    return row;
}

/// A category's rows, each pressing its picker with its item number.
template <class Handler>
void MakeRows(MainMenuManager& menu, GameObject* panel, const char* name, GarageItems::Category category,
              int columns, RowKind kind, std::vector<engine::Ref<CustomizationElement>>& out, Handler pick) {
    const auto& items = GarageItems::Rows(category);
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        // A refused entry leaves its place empty: the item is not in the garage.
        if (!items[static_cast<size_t>(i)]) {
            // The list keeps one slot per entry, so a slot's index is the item number. If entry 2
            // of 5 is refused, slot 2 is an empty reference and the next row still sits in slot 3
            // and passes 3 to its picker. Code that walks the list has to test each slot before
            // using it.
            out.emplace_back();
            continue;
        }
        CustomizationElement* row = MakeRow(panel, name, i, columns, *items[static_cast<size_t>(i)], kind);
        // `pick` and `i` are captured by value because the tap comes long after this loop has
        // ended; a reference to `i` would dangle.
        M::OnClick(row->GetComponent<engine::Button>(), &menu, [pick, i](MainMenuManager& m) { (m.*pick)(i); });
        out.emplace_back(row);
    }
}

// Returns the price component rather than the button. Both sit on the same object, so callers
// reach the button with GetComponent and add the handlers themselves. The label reads "0" until a
// price is set.
GarageBuyButton* MakePriceButton(GameObject* parent, const char* name, const engine::Vector3& at, bool shown) {
    engine::Button* button = M::MakeButton(name, parent, "", at, shown);
    auto* price = button->gameObject()->AddComponent<GarageBuyButton>();
    price->_priceLabel = W::Label("Price", button->gameObject(), "0", {30, 0, 0});
    W::Picture("Coin", button->gameObject(), "Menu_Coin", {-60, 0, 0});
    price->_canBuyColor = engine::Color::white();
    price->_cannotBuyColor = kCannotBuy;
    price->_myButton = button;
    return price;
}

/// The test drive is offered for a vehicle on sale and not bought yet, at its row's test
/// price; an owned, locked or prize vehicle has none.
void OfferTestDrive(MainMenuManager& menu) {
    // The handlers are wired before and after the test button is made, so the button is looked up
    // at each tap instead of being captured.
    GarageBuyButton* test = menu._garageTestButton.get();
    if (!test) return;
    // Without a switcher, vehicle 0 counts as the one shown. The index is checked against the list
    // below, and an index outside it or an empty slot gives a null row, which means no offer.
    const int shown = menu._vChanger ? menu._vChanger->activeVehicleIndex : 0;
    const auto& rows = menu._shopVehicles;
    const CustomizationElement* row =
        shown >= 0 && shown < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(shown)].get() : nullptr;
    const PlayerDataManager* record = menu._pdM;
    // The row and the record are tested first, so neither is used when null. Vehicles start at
    // _vehiclesCorrection in the unlock record: were that 10, vehicle 3 would be read from entry
    // 13. Only the state 1 counts as for sale.
    const bool forSale = row && record && record->GetUnlocksData(record->_vehiclesCorrection + shown) == 1;
    // Set in both cases, so an offer left from the vehicle shown before goes away. Past the return
    // below, `row` cannot be null, because `forSale` includes that test.
    test->gameObject()->SetActive(forSale);
    if (!forSale) return;
    test->UpdatePrice(row->_testPrice);
    // Ties the button to the vehicle now in view; without it a tap would still carry the number
    // set for an earlier one.
    test->SetItemID(shown);
}

// Makes a fixed view: the rig has a target but neither follows its turning nor lets the player
// rotate. The object starts inactive, so the camera stays off until it is switched on. `target`
// may be null when there is no turntable.
engine::OrbitCameraRig* CloseUpCamera(const char* name, engine::Transform* target, const engine::Vector3& at,
                                      float distance) {
    GameObject* go = Objects::Create(name, nullptr, at);
    go->AddComponent<engine::Camera>();
    auto* rig = go->AddComponent<engine::OrbitCameraRig>();
    rig->target = target;
    rig->followTargetPitchAndYaw = false;
    rig->allowRotation = false;
    rig->distance = distance;
    go->SetActive(false);
    return rig;
}

// Builds the panel with empty texts to be filled in for the shown vehicle. The two engine icons
// share one position, as do the three drive icons, and all start hidden: at most one of each group
// should be on at a time, or they overlap.
void BuildStats(MainMenuManager& menu, GameObject* vehiclesPanel) {
    GameObject* stats = W::Panel("VehicleStats", vehiclesPanel, false, {620, 0, 0});
    menu._customizationVehicleStatsContainer = stats;
    menu._vehicleNameLabel = W::Label("Name", stats, "", {0, 220, 0});
    menu._engineIceIcon = W::Picture("EngineIceIcon", stats, "Garage_Engine_Ice", {-160, 150, 0}, false)->gameObject();
    menu._engineElectricIcon =
        W::Picture("EngineElectricIcon", stats, "Garage_Engine_Electric", {-160, 150, 0}, false)->gameObject();
    menu._vehicleEngineTypeLabel = W::Label("EngineType", stats, "", {40, 150, 0});
    menu._vehiclePowerLabel = W::Label("Power", stats, "", {40, 80, 0});
    menu._vehiclePowerBar = W::Picture("PowerBar", stats, "Garage_StatsBar", {40, 50, 0});
    menu._driveFwd = W::Picture("DriveFwd", stats, "Garage_Drive_FWD", {-160, 0, 0}, false)->gameObject();
    menu._driveRwd = W::Picture("DriveRwd", stats, "Garage_Drive_RWD", {-160, 0, 0}, false)->gameObject();
    menu._driveAwd = W::Picture("DriveAwd", stats, "Garage_Drive_AWD", {-160, 0, 0}, false)->gameObject();
    menu._vehicleDriveLabel = W::Label("Drive", stats, "", {40, 0, 0});
    menu._vehicleDifficultyLabel = W::Label("Difficulty", stats, "", {40, -70, 0});
    menu._vehicleDifficultyBar = W::Picture("DifficultyBar", stats, "Garage_StatsBar", {40, -100, 0});
    menu._vehicleMoneyMultiplierLabel = W::Label("MoneyMultiplier", stats, "", {40, -150, 0});
    menu._vehicleMoneyMultiplierBar = W::Picture("MoneyMultiplierBar", stats, "Garage_StatsBar", {40, -180, 0});
    M::OnClick(M::MakeButton("CloseButton", stats, "", {180, 220, 0}), &menu, &MainMenuManager::ToggleVehicleStats);

    // A sibling of the stats panel, not a child, so it can stay visible while the panel is closed.
    // It and the close button call the same toggle.
    engine::Button* info = M::MakeButton("StatsInfoButton", vehiclesPanel, "", {860, 200, 0}, false);
    menu._customizationVehicleStatsInfoButton = info->gameObject();
    M::OnClick(info, &menu, &MainMenuManager::ToggleVehicleStats);
}

}  // namespace

// Needs the showroom and the coin counter already stored in the controller. Inside, the vehicle
// rows and the buy button must exist before the test drive's handler is added to them.
void MainMenuScene::BuildGarage(MainMenuManager& menu, GameObject* canvas) {
    GameObject* screen = W::Panel("GarageScreen", canvas, false);
    menu._garageScreen = screen;
    menu._colorsData = Palette::Asset();
    menu._wheelsSpritesData = WheelIcons::Asset();
    M::OnClick(M::MakeButton("BackButton", screen, "MainMenu_Back", {-820, 460, 0}), &menu,
               &MainMenuManager::CustomizationBackButton);

    // ---- customise buttons with their badges ----
    GameObject* customize = W::Panel("CustomizeButtons", screen, true, {0, -420, 0});
    menu._customizeCarButtons = customize;
    struct Customize {
        const char* name;
        void (MainMenuManager::*open)();
        engine::Ref<engine::Selectable>* selectable;
        engine::Ref<GameObject>& badge;
    };
    // Each entry names the controller fields its button fills. The badge is a reference because
    // each button has one; the selectable is a pointer because the vehicles button has no such
    // field and passes null.
    const Customize buttons[] = {
        {"VehiclesButton", &MainMenuManager::CustomizationShowVehicles, nullptr, menu._newCarExclamation},
        {"PaintButton", &MainMenuManager::CustomizationShowColors, &menu._garageColorButton, menu._newPaintExclamation},
        {"WheelsButton", &MainMenuManager::CustomizationShowWheels, &menu._garageWheelsButton,
         menu._newWheelsExclamation},
        {"PlatesButton", &MainMenuManager::CustomizationShowPlates, &menu._garagePlatesButton,
         menu._newPlatesExclamation},
        {"SensorsButton", &MainMenuManager::CustomizationShowSensors, &menu._garageSensorsButton,
         menu._newSensorsExclamation},
    };
    // Five buttons 300 pixels apart, centred on the panel: x = -600, -300, 0, 300, 600. A sixth
    // would need a new start value to stay centred.
    float x = -600.0f;
    for (const Customize& c : buttons) {
        engine::Button* button = M::MakeButton(c.name, customize, "", {x, 0, 0});
        M::OnClick(button, &menu, c.open);
        // Added after the handler that opens the panel, so the offer is worked out from the state
        // that one leaves behind.
        if (c.open == &MainMenuManager::CustomizationShowVehicles) M::OnClick(button, &menu, OfferTestDrive);
        if (c.selectable) *c.selectable = button;
        c.badge = W::Picture("Exclamation", button->gameObject(), "Menu_Exclamation", {70, 50, 0}, false)->gameObject();
        x += 300.0f;
    }

    // ---- locked notice and the buy offer ----
    GameObject* locked = W::Panel("LockedCarWindow", screen, false, {0, 300, 0});
    menu._lockedCarWindow = locked;
    W::Picture("Lock", locked, "Garage_Lock", {-200, 0, 0});
    menu._carLockedText = W::Label("Text", locked, "");
    // One buy button serves the whole garage, so it hangs on the screen and not on a panel;
    // closing a panel does not hide it.
    GarageBuyButton* buy = MakePriceButton(screen, "BuyButton", {700, -300, 0}, false);
    menu._garageBuyButton = buy;
    M::OnClick(buy->GetComponent<engine::Button>(), &menu, &MainMenuManager::CustomizationBuyButtonPress);
    // Placed exactly where the buy button is and made after it, so it covers the button when both
    // are shown.
    menu._garageNotEnoughCoinsIndicator =
        W::Picture("NotEnoughCoins", screen, "Garage_NotEnoughCoins", {700, -300, 0}, false)->gameObject();

    // ---- the five panels ----
    GameObject* vehicles = W::Panel("VehiclesPanel", screen, false);
    menu._customizationVehiclesContainer = vehicles;
    MakeRows(menu, vehicles, "Vehicle", GarageItems::VEHICLES, 8, RowKind::Plain, menu._shopVehicles,
             &MainMenuManager::CustomizationShowVehicle);
    GarageBuyButton* test = MakePriceButton(vehicles, "TestDriveButton", {700, -180, 0}, false);
    menu._garageTestButton = test;
    M::OnClick(test->GetComponent<engine::Button>(), &menu, &MainMenuManager::CustomizationTestButtonPress);
    // Whatever the panel shows next, the offer follows: on opening, browsing and buying.
    for (const auto& row : menu._shopVehicles)
        if (row) M::OnClick(row->GetComponent<engine::Button>(), &menu, OfferTestDrive);
    // Comes after the purchase handler added above: once the vehicle is bought its state is no
    // longer 1, and the test drive is withdrawn.
    M::OnClick(buy->GetComponent<engine::Button>(), &menu, OfferTestDrive);
    BuildStats(menu, vehicles);

    GameObject* paints = W::Panel("ColorsPanel", screen, false);
    menu._customizationColorsContainer = paints;
    MakeRows(menu, paints, "Paint", GarageItems::PAINTS, 9, RowKind::Swatch, menu._shopColors,
             &MainMenuManager::CustomizationChangeColor_0);
    // Belongs to the screen, not to the paints panel, so it has to be shown and hidden separately
    // when that panel opens or closes.
    engine::Button* finish = M::MakeButton("MetallicButton", screen, "", {700, 300, 0}, false);
    menu._customizationColorMetallicButton = finish->gameObject();
    M::OnClick(finish, &menu, &MainMenuManager::CustomizationChangeColor_1);
    menu._metallicTick = W::Picture("Tick", finish->gameObject(), "Garage_Tick", {-60, 0, 0}, false)->gameObject();

    GameObject* wheels = W::Panel("WheelsPanel", screen, false);
    menu._customizationWheelsContainer = wheels;
    MakeRows(menu, wheels, "Wheels", GarageItems::WHEELS, 5, RowKind::Wheel, menu._shopWheels,
             &MainMenuManager::CustomizationChangeWheels);

    GameObject* plates = W::Panel("PlatesPanel", screen, false);
    menu._customizationPlatesContainer = plates;
    MakeRows(menu, plates, "Plates", GarageItems::PLATES, 10, RowKind::Plain, menu._shopPlates,
             &MainMenuManager::CustomizationChangePlates);

    GameObject* sensors = W::Panel("SensorsPanel", screen, false);
    menu._customizationSensorsContainer = sensors;
    MakeRows(menu, sensors, "Sensors", GarageItems::SENSORS, 4, RowKind::Plain, menu._shopSensors,
             &MainMenuManager::CustomizationChangeSensors);
    GameObject* info = W::Panel("SensorsInfo", sensors, false, {0, -200, 0});
    menu._sensorsInfoContainer = info;
    // The names count from 1 but the list from 0: "SensorsInfo_1" goes into slot 0 and
    // "SensorsInfo_3" into slot 2.
    for (int k = 1; k <= kSensorSets; ++k)
        menu._sensorsInfo.emplace_back(
            W::Picture("SensorsInfo_" + std::to_string(k), info, "Garage_SensorsInfo_" + std::to_string(k), {}, false)
                ->gameObject());

    // ---- showroom: close-up cameras; the shown vehicle's own cameras stay off ----
    engine::Transform* turntable = menu._carTurntable ? menu._carTurntable->transform() : nullptr;
    // Both close-ups aim at the turntable, not at a vehicle, so they need no new target when
    // another vehicle is shown.
    menu._wheelCamera = CloseUpCamera("WheelCamera", turntable, {2.5f, 0.6f, -1.5f}, 3.0f);
    menu._platesCamera = CloseUpCamera("PlatesCamera", turntable, {0.0f, 0.8f, -4.0f}, 3.5f);
    if (menu._vChanger)
        for (const auto& vehicle : menu._vChanger->vehicles)
            if (vehicle)
                if (engine::Transform* cameras = vehicle->transform()->Find("Cameras"))
                    cameras->gameObject()->SetActive(false);

    // ---- coin popup ----
    if (GameObject* coins = menu._moneyCountObject.get()) {
        // A child of the coin counter, so it moves and hides with it. The counter is at (760,
        // 460), which puts the popup at (760, 390) on the canvas.
        GameObject* popup = W::Panel("AddMoneyPopup", coins, false, {0, -70, 0});
        menu._addMoneyPopup = popup;
        menu._addMoneyCount = W::Label("Amount", popup, "");
    }
    menu._substractMoneyColor = kSubtract;
    menu._addMoneyColor = kAdd;
}

}  // namespace velbrook::content
