// The garage screen: opening it, browsing vehicles, the customisation panels and their
// pickers, buying, the test drive and the way back.
#include <algorithm>

#include "game/Scripts/MainMenuManager.h"
#include "game/Scripts/MainMenuShared.h"
#include "game/Scripts/PlayerDataManager.h"
#include "game/Scripts/Small/CustomizationElement.h"
#include "game/Scripts/Small/GarageBuyButton.h"
#include "game/Scripts/Small/SFXPlayer.h"
#include "game/Scripts/Small/VehicleCustomizationComponent.h"
#include "game/WheelsSpritesData.h"
#include "platform/feedback/SceneTransition.h"
#include "platform/vehicle/OrbitCameraRig.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSwitcher.h"

namespace velbrook {

using menu_detail::SetShown;

namespace {

constexpr int PURCHASE_CLIP = 1;
/// The click stays silent this long after the application started (real seconds).
constexpr float CLICK_GUARD_SECONDS = 3.0f;

void RemoveMark(std::vector<std::int32_t>& marks, int id) {
    marks.erase(std::remove(marks.begin(), marks.end(), id), marks.end());
}

void ShowCamera(const engine::Ref<engine::OrbitCameraRig>& rig, bool shown) {
    if (engine::OrbitCameraRig* r = rig.get()) r->gameObject()->SetActive(shown);
}

// A missing panel counts as closed, so the back and buy handlers move on to the next panel in
// their chain.
bool IsOpen(const engine::Ref<engine::GameObject>& panel) { return panel && panel->activeSelf(); }

/// The menu is on its way out: its offers are no longer the player's to take.
bool Leaving(const engine::Ref<engine::SceneTransition>& transition) { return transition && transition->IsPlaying(); }

}  // namespace

// ---- opening the garage and browsing ----

void MainMenuManager::ScreenChange_to_Garage() {
    PlayClick();
    UpdateShopItems();
    ScreenChange_DisableAllScreens();
    SetShown(_garageScreen, true);
    SetShown(_lockedCarWindow, false);
    // The start-up refresh may have left an offer for an item no panel shows.
    HideBuyOffer();
    if (_vChanger) _vChanger->gameObject()->SetActive(true);
    if (_vCamera) _vCamera->allowRotation = true;
    SetShown(_customizeCarButtons, true);
    SetShown(_moneyCountObject, true);
    // An existing hold is moved to the active vehicle; an empty hold stays empty here.
    engine::VehicleController* active = engine::VehicleController::ActiveVehicle();
    if (active && _currentVehicleController && _currentVehicleController.get() != active)
        _currentVehicleController = active;
}

// Picking the vehicle already on show, or an index outside the changer's list, does nothing, not
// even a click. ChangeVehicle must run before OnVehicleSwitch, which reads the new index from the
// changer.
void MainMenuManager::CustomizationShowVehicle(int _ID) {
    if (!_vChanger || _ID == ShownVehicleIndex()) return;
    if (_ID < 0 || _ID >= static_cast<int>(_vChanger->vehicles.size())) return;
    PlayClick();
    _vChanger->ChangeVehicle(_ID);
    OnVehicleSwitch();
}

// ---- panels ----

void MainMenuManager::BeginShowPanel() {
    // Shared opening of the colours, plates and sensors panels. The vehicles and wheels panels run
    // these steps themselves and add a refresh of their own before the panel appears.
    PlayClick();
    UpdateShopItems();
    SetShown(_customizeCarButtons, false);
}

void MainMenuManager::CustomizationShowVehicles() {
    PlayClick();
    UpdateShopItems();
    UpdateVehicleStats();
    SetShown(_customizeCarButtons, false);
    SetShown(_customizationVehiclesContainer, true);
    ShowStatsOrInfoButton();
}

// The metallic button is shown separately from the container, so CustomizationHideColors has to
// hide it as well.
void MainMenuManager::CustomizationShowColors() {
    BeginShowPanel();
    SetShown(_customizationColorsContainer, true);
    SetShown(_customizationColorMetallicButton, true);
}

void MainMenuManager::CustomizationShowWheels() {
    PlayClick();
    UpdateShopItems();
    // Wheel icons depend on the shown vehicle, so they are replaced on each opening, before the
    // container is shown.
    UpdateShopWheelsSprites();
    SetShown(_customizeCarButtons, false);
    SetShown(_customizationWheelsContainer, true);
    ShowCamera(_vCamera, false);
    ShowCamera(_wheelCamera, true);
}

void MainMenuManager::CustomizationShowPlates() {
    BeginShowPanel();
    SetShown(_customizationPlatesContainer, true);
    ShowCamera(_platesCamera, true);
    ShowCamera(_vCamera, false);
}

void MainMenuManager::CustomizationShowSensors() {
    BeginShowPanel();
    SetShown(_customizationSensorsContainer, true);
    // Starts from the set stored for the shown vehicle; the picker later switches the info as sets
    // are tried.
    ShowSensorsInfoIfPossible();
}

// Sprites are looked up by vehicle, then by wheel index. The loop stops at the shorter of rows and
// icons, and a vehicle without an entry leaves the icons as they were.
void MainMenuManager::UpdateShopWheelsSprites() {
    if (!_wheelsSpritesData) return;
    const int shown = ShownVehicleIndex();
    const auto& vehicles = _wheelsSpritesData->_vehicles;
    if (shown < 0 || shown >= static_cast<int>(vehicles.size())) return;
    const auto& icons = vehicles[static_cast<size_t>(shown)]._wheels;
    for (size_t i = 0; i < _shopWheels.size() && i < icons.size(); ++i)
        if (CustomizationElement* row = _shopWheels[i].get()) row->ReplaceWheelImage(icons[i]);
}

// Id 0 means no sensor set and closes the container; set n uses entry n - 1, so id 2 shows
// _sensorsInfo[1]. The entries are all hidden first so that two are not open together. A negative
// id leaves the container as it is.
void MainMenuManager::ShowSensorsInfo(int _sensorsID) {
    for (const auto& info : _sensorsInfo) SetShown(info, false);
    if (_sensorsID >= 1) {
        if (_sensorsID - 1 < static_cast<int>(_sensorsInfo.size()))
            SetShown(_sensorsInfo[static_cast<size_t>(_sensorsID - 1)], true);
        SetShown(_sensorsInfoContainer, true);
    } else if (_sensorsID == 0) {
        SetShown(_sensorsInfoContainer, false);
    }
}

void MainMenuManager::ShowSensorsInfoIfPossible() {
    if (!_pdM) return;
    const int saved = _pdM->GetVehicleSensors(ShownVehicleIndex());
    if (saved >= 0 && saved < static_cast<int>(_shopSensors.size())) ShowSensorsInfo(saved);
}

// ---- pickers ----

bool MainMenuManager::BeginPick(const std::vector<engine::Ref<CustomizationElement>>& rows, int id) {
    // A false result tells the picker to stop with nothing changed. A true one guarantees player
    // data, an id in range and a row at that place, which is why the pickers use _pdM and the row
    // without checking again.
    if (!_pdM || id < 0 || id >= static_cast<int>(rows.size()) || !rows[static_cast<size_t>(id)]) return false;
    PlayClick();
    // The old selection is cleared here because the for-sale and locked branches of the pickers
    // return without UpdateShopItems.
    for (const auto& row : rows)
        if (row) row->Deselect();
    CustomizationElement& picked = *rows[static_cast<size_t>(id)];
    picked.Select();
    picked.ShowExclamation(false);
    return true;
}

// The unlock cell decides the result, as in the other pickers. At 1 the paint is offered and
// previewed without being stored; at 0 the vehicle goes back to its stored paint, which drops any
// earlier preview; at 2 or more the paint is applied, stored under the component's own _vehicleID
// and flagged through _settingsAreDirty.
void MainMenuManager::CustomizationChangeColor_0(int _id) {
    if (!BeginPick(_shopColors, _id)) return;
    PlayerDataManager& r = *_pdM;
    RemoveMark(r._newItemsInGaragePaint, _id);
    const CustomizationElement& row = *_shopColors[static_cast<size_t>(_id)];
    VehicleCustomizationComponent* look = ShownCustomization();
    const int cell = r.GetUnlocksData(r._colorsCorrection + _id);
    // A paint whose index equals the shown vehicle's is free there: with vehicle 5 on show, paint
    // 5 at cell 1 skips the offer and is applied below like an owned one. On vehicle 6 the same
    // paint is for sale.
    if (cell == 1 && _id != ShownVehicleIndex()) {
        SetShown(_lockedCarWindow, false);
        OfferForSale(row, r._colorsCorrection + _id);
        if (look) look->SetColor_0(_id);
        return;
    }
    if (cell == 0) {
        ShowLockedNotice(r.GetColorUnlockRequirement(_id));
        HideBuyOffer();
        if (look) look->SetColor_0(r.GetVehicleColor(look->_vehicleID, 0));
        return;
    }
    SetShown(_lockedCarWindow, false);
    HideBuyOffer();
    if (look) {
        look->SetColor_0(_id);
        r.SetVehicleColor(look->_vehicleID, 0, _id);
        _settingsAreDirty = true;
    }
    // Runs after the store, because the selected and used looks are chosen from the stored paint.
    UpdateShopItems();
}

// Has the three outcomes of the paint picker without its free case: a wheel set at cell 1 is for
// sale whichever vehicle is shown.
void MainMenuManager::CustomizationChangeWheels(int _id) {
    if (!BeginPick(_shopWheels, _id)) return;
    PlayerDataManager& r = *_pdM;
    if (r._newItemsInGarageWheels == _id) r._newItemsInGarageWheels = 0;
    const CustomizationElement& row = *_shopWheels[static_cast<size_t>(_id)];
    VehicleCustomizationComponent* look = ShownCustomization();
    const int cell = r.GetUnlocksData(r._wheelsCorrection + _id);
    if (cell == 1) {
        SetShown(_lockedCarWindow, false);
        OfferForSale(row, r._wheelsCorrection + _id);
        // A preview alone: CustomizationHideWheels puts the stored set back unless a purchase has
        // stored this one.
        if (look) look->SetWheels(_id);
        return;
    }
    if (cell == 0) {
        ShowLockedNotice(r.GetWheelsUnlockRequirement(_id));
        HideBuyOffer();
        if (look) look->SetWheels(r.GetVehicleWheels(look->_vehicleID));
        return;
    }
    SetShown(_lockedCarWindow, false);
    HideBuyOffer();
    if (look) {
        look->SetWheels(_id);
        r.SetVehicleWheels(look->_vehicleID, _id);
        _settingsAreDirty = true;
    }
    UpdateShopItems();
}

// Plates keep a list of marks like paints, so a pick removes its own mark and leaves the others.
void MainMenuManager::CustomizationChangePlates(int _id) {
    if (!BeginPick(_shopPlates, _id)) return;
    PlayerDataManager& r = *_pdM;
    RemoveMark(r._newItemsInGaragePlates, _id);
    const CustomizationElement& row = *_shopPlates[static_cast<size_t>(_id)];
    VehicleCustomizationComponent* look = ShownCustomization();
    const int cell = r.GetUnlocksData(r._platesCorrection + _id);
    if (cell == 1) {
        SetShown(_lockedCarWindow, false);
        OfferForSale(row, r._platesCorrection + _id);
        if (look) look->SetPlates(_id);
        return;
    }
    if (cell == 0) {
        ShowLockedNotice(r.GetPlatesUnlockRequirement(_id));
        HideBuyOffer();
        // BeginPick has already selected the locked row, but the vehicle itself returns to its
        // stored plates.
        if (look) look->SetPlates(r.GetVehiclePlates(look->_vehicleID));
        return;
    }
    SetShown(_lockedCarWindow, false);
    HideBuyOffer();
    if (look) {
        look->SetPlates(_id);
        r.SetVehiclePlates(look->_vehicleID, _id);
        _settingsAreDirty = true;
    }
    UpdateShopItems();
}

// Differs from the other pickers in the info: a set that is for sale or owned shows its entry,
// while a locked one closes the container.
void MainMenuManager::CustomizationChangeSensors(int _id) {
    if (!BeginPick(_shopSensors, _id)) return;
    PlayerDataManager& r = *_pdM;
    if (r._newItemsInGarageSensors == _id) r._newItemsInGarageSensors = 0;
    const CustomizationElement& row = *_shopSensors[static_cast<size_t>(_id)];
    VehicleCustomizationComponent* look = ShownCustomization();
    const int cell = r.GetUnlocksData(r._sensorsCorrection + _id);
    if (cell == 1) {
        SetShown(_lockedCarWindow, false);
        OfferForSale(row, r._sensorsCorrection + _id);
        if (look) look->SetSensors(_id);
        ShowSensorsInfo(_id);
        return;
    }
    if (cell == 0) {
        // The preview stays until the panel closes.
        ShowLockedNotice(r.GetSensorsUnlockRequirement(_id));
        HideBuyOffer();
        SetShown(_sensorsInfoContainer, false);
        return;
    }
    SetShown(_lockedCarWindow, false);
    HideBuyOffer();
    if (look) {
        look->SetSensors(_id);
        r.SetVehicleSensors(look->_vehicleID, _id);
        _settingsAreDirty = true;
    }
    UpdateShopItems();
    ShowSensorsInfo(_id);
}

// The finish has no unlock cell or price, so a press toggles and stores it at once. A stored 0
// becomes 1 and hides the tick; a stored 1 becomes 0 and shows it.
void MainMenuManager::CustomizationChangeColor_1() {
    PlayClick();
    VehicleCustomizationComponent* look = ShownCustomization();
    if (!_pdM || !look) return;
    const int vehicle = look->_vehicleID;
    // 0 metallic, 1 matte; anything stored other than 0 counts as matte.
    const int finish = _pdM->GetVehicleColor(vehicle, 1) == 0 ? 1 : 0;
    look->SetColor_1(finish);
    _pdM->SetVehicleColor(vehicle, 1, finish);
    SetShown(_metallicTick, finish == 0);
    _settingsAreDirty = true;
}

// ---- buying and the test drive ----

void MainMenuManager::CustomizationBuyButtonPress() {
    // A purchase during the test drive's fade would take the balance the drive just charged.
    if (Leaving(_sceneTransition)) return;
    GarageBuyButton* buy = _garageBuyButton.get();
    if (!_pdM || !buy) return;
    PlayerDataManager& r = *_pdM;
    if (SFXPlayer* sfx = _sfxPlayer.get()) sfx->PlayClip(PURCHASE_CLIP);
    buy->gameObject()->SetActive(false);
    // _itemID is the unlock cell set by OfferForSale, so one write serves whichever category is
    // open. It must come before OnVehicleSwitch and UpdateShopItems below, which read the cell to
    // treat the item as owned.
    r.ChangeUnlocksData(buy->_itemID, 2);
    r.SetCurrentMoney(false, buy->_price);
    UpdateMoneyCount(-buy->_price);

    // What the vehicle shows is the item on offer.
    VehicleCustomizationComponent* look = ShownCustomization();
    // With the cell now written as 2, OnVehicleSwitch takes its owned branch and makes the bought
    // vehicle the current one. In the other panels the previewed item becomes the vehicle's stored
    // choice, read from the customisation component.
    if (IsOpen(_customizationVehiclesContainer)) {
        OnVehicleSwitch();
    } else if (look && IsOpen(_customizationColorsContainer)) {
        r.SetVehicleColor(look->_vehicleID, 0, look->_currentColorCustomization_0);
    } else if (look && IsOpen(_customizationWheelsContainer)) {
        r.SetVehicleWheels(look->_vehicleID, look->_currentWheelsCustomization);
    } else if (look && IsOpen(_customizationPlatesContainer)) {
        r.SetVehiclePlates(look->_vehicleID, look->_currentPlatesCustomization);
    } else if (look && IsOpen(_customizationSensorsContainer)) {
        r.SetVehicleSensors(look->_vehicleID, look->_currentSensorsCustomization);
    }
    // The save waits until the unlock, the charge and the stored choice are in place, so one save
    // holds them together.
    r.SavePlayerData();
    UpdateShopItems();
}

void MainMenuManager::CustomizationTestButtonPress() {
    // A second press while the transition plays would charge and save again for one drive.
    if (Leaving(_sceneTransition)) return;
    GarageBuyButton* test = _garageTestButton.get();
    if (!_pdM || !test) return;
    // Charged and saved before the transition starts, so the payment is written before the scene
    // is left.
    _pdM->SetCurrentMoney(false, test->_price);
    _pdM->SavePlayerData();
    _pdM->SetTestVehicle(test->_itemID);
    if (engine::SceneTransition* transition = _sceneTransition.get()) {
        transition->destinationScene = "TestDrive";
        if (!transition->IsPlaying()) transition->Play();
    }
}

// ---- going back ----

void MainMenuManager::CustomizationBackButton() {
    // The pickers can remove a mark and return without a full refresh, so the category badges are
    // brought up to date here.
    UpdateCategoryBadges();
    HideBuyOffer();
    // One press closes one panel; the main menu follows when none of the five is open. The offer
    // is hidden first, since it belongs to the panel being closed.
    if (IsOpen(_customizationVehiclesContainer))
        CustomizationHideVehicles();
    else if (IsOpen(_customizationColorsContainer))
        CustomizationHideColors();
    else if (IsOpen(_customizationWheelsContainer))
        CustomizationHideWheels();
    else if (IsOpen(_customizationPlatesContainer))
        CustomizationHidePlates();
    else if (IsOpen(_customizationSensorsContainer))
        CustomizationHideSensors();
    else
        ScreenChange_to_MainMenu(false, true);
    if (engine::Time::realtimeSinceStartup() > CLICK_GUARD_SECONDS) PlayClick();
}

// Leaving with an unowned vehicle on show returns to the current one, which drops the preview.
// OnVehicleSwitch is not called on this path, so the hold is renewed directly; otherwise
// ShownCustomization would go on using the old or empty hold.
void MainMenuManager::CustomizationHideVehicles() {
    SetShown(_customizationVehiclesContainer, false);
    SetShown(_customizeCarButtons, true);
    SetShown(_customizationVehicleStatsContainer, false);
    SetShown(_customizationVehicleStatsInfoButton, false);
    if (_pdM && _vChanger) _vChanger->ChangeVehicle(_pdM->CurrentVehicle());
    // The switch and the new hold are one step: the held controller is the shown vehicle's.
    engine::VehicleController* active = engine::VehicleController::ActiveVehicle();
    if (_currentVehicleController.get() != active) _currentVehicleController = active;
    SetShown(_lockedCarWindow, false);
}

// Puts back the stored paint, which ends an unbought preview; a paint that was owned or just
// bought is already stored, so it stays. The finish needs no such step, as each press stores it.
void MainMenuManager::CustomizationHideColors() {
    SetShown(_customizeCarButtons, true);
    SetShown(_customizationColorsContainer, false);
    SetShown(_customizationColorMetallicButton, false);
    SetShown(_lockedCarWindow, false);
    if (VehicleCustomizationComponent* look = ShownCustomization(); look && _pdM)
        look->SetColor_0(_pdM->GetVehicleColor(look->_vehicleID, 0));
}

// Reverses the camera swap made on opening and returns to the stored wheels, so a set tried but
// not bought does not stay on the vehicle.
void MainMenuManager::CustomizationHideWheels() {
    ShowCamera(_vCamera, true);
    ShowCamera(_wheelCamera, false);
    SetShown(_customizeCarButtons, true);
    SetShown(_customizationWheelsContainer, false);
    SetShown(_lockedCarWindow, false);
    if (VehicleCustomizationComponent* look = ShownCustomization(); look && _pdM)
        look->SetWheels(_pdM->GetVehicleWheels(look->_vehicleID));
}

void MainMenuManager::CustomizationHidePlates() {
    ShowCamera(_platesCamera, false);
    ShowCamera(_vCamera, true);
    SetShown(_customizeCarButtons, true);
    SetShown(_customizationPlatesContainer, false);
    SetShown(_lockedCarWindow, false);
    if (VehicleCustomizationComponent* look = ShownCustomization(); look && _pdM)
        look->SetPlates(_pdM->GetVehiclePlates(look->_vehicleID));
}

// Restoring the stored set here is what ends a preview that CustomizationChangeSensors left in
// place on a locked pick.
void MainMenuManager::CustomizationHideSensors() {
    SetShown(_customizeCarButtons, true);
    SetShown(_customizationSensorsContainer, false);
    SetShown(_sensorsInfoContainer, false);
    SetShown(_lockedCarWindow, false);
    if (VehicleCustomizationComponent* look = ShownCustomization(); look && _pdM)
        look->SetSensors(_pdM->GetVehicleSensors(look->_vehicleID));
}

}  // namespace velbrook
