// The garage's shop state: rows against the unlock table, progress unlocks, badges and the
// handling of a showroom switch.
#include <algorithm>

#include "game/AchievementIds.h"
#include "game/ColorsData.h"
#include "game/Scripts/MainMenuManager.h"
#include "game/Scripts/MainMenuShared.h"
#include "game/Scripts/PlayerDataManager.h"
#include "game/Scripts/Small/CustomizationElement.h"
#include "game/Scripts/Small/GarageBuyButton.h"
#include "game/Scripts/Small/VehicleCustomizationComponent.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSwitcher.h"

namespace velbrook {

using menu_detail::Localized;
using menu_detail::SetShown;

namespace {

// This index has rules of its own: finishing the Korvan levels grants it, its free paint is 2
// instead of its own index, and its sensors button is disabled.
constexpr int PRIZE_VEHICLE = 14;

bool Contains(const std::vector<std::int32_t>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

/// Step 3 of a row's refresh: its locked or unlocked look, badge and price colour. Returns
/// whether the row counts as owned.
bool ShowRowLook(CustomizationElement& row, int cell, bool badge, int money, bool ownedAnyway = false) {
    // Cell values run 0 locked, 1 unlocked but not yet bought, 2 and up owned. A locked row
    // returns before the badge and price calls, so neither is touched for it.
    if (cell == 0) {
        row.SetLocked();
        return false;
    }
    row.SetUnlocked();
    row.ShowExclamation(badge);
    // A price equal to the balance is affordable: 500 against 500 takes SetCanBuy.
    if (static_cast<double>(row._purchasePrice) > static_cast<double>(money))
        row.SetCannotBuy();
    else
        row.SetCanBuy();
    // SetPurchased is applied after the price look, so an owned row ends on it. With ownedAnyway,
    // a cell of 1 counts as owned too.
    if (cell >= 2 || ownedAnyway) {
        row.SetPurchased();
        return true;
    }
    return false;
}

/// A place whose row the content left out: it shows nothing and unlocks nothing, and its item
/// is owned only when the unlock table already says so.
bool OwnedWithoutRow(const PlayerDataManager& r, int cell) { return r.GetUnlocksData(cell) >= 2; }

/// Step 4: the shown vehicle's choice is selected; the current vehicle's keeps its used look.
void ShowChoice(CustomizationElement& row, int i, int shownChoice, int currentChoice) {
    // With shown choice 3 and current choice 1, row 3 is selected and gets the used look if
    // purchased, row 1 is deselected but not set to unused, and the other rows get both calls.
    // Because it reads _isPurchased, UpdateShopItems calls it after ShowRowLook.
    if (i == shownChoice) {
        if (row._isPurchased) row.SetUsed();
        row.Select();
        return;
    }
    if (i != currentChoice) row.SetUnused();
    row.Deselect();
}

}  // namespace

int MainMenuManager::ShownVehicleIndex() const {
    return _vChanger ? _vChanger->activeVehicleIndex : 0;
}

// Goes through the held controller, not the vehicle changer. OnVehicleSwitch clears that hold, so
// the result is null until a controller is held again, and callers must check it.
VehicleCustomizationComponent* MainMenuManager::ShownCustomization() const {
    engine::VehicleController* held = _currentVehicleController.get();
    return held ? held->GetComponent<VehicleCustomizationComponent>() : nullptr;
}

void MainMenuManager::ShowStatsOrInfoButton() {
    SetShown(_customizationVehicleStatsContainer, _vehicleStatsVisible);
    SetShown(_customizationVehicleStatsInfoButton, !_vehicleStatsVisible);
}

void MainMenuManager::ShowLockedNotice(int requirement) {
    SetShown(_lockedCarWindow, true);
    menu_detail::SetText(_carLockedText, menu_detail::LocalizedFormat("Garage_CompleteToUnlock", requirement));
}

// itemID is a cell of the unlock table, the category's correction plus the row index, because
// CustomizationBuyButtonPress writes that cell directly. If _colorsCorrection were 30, paint 4
// would be offered as 34. When the price exceeds the balance, the button gives way to the
// not-enough-coins indicator; without player data that comparison is skipped.
void MainMenuManager::OfferForSale(const CustomizationElement& row, int itemID) {
    GarageBuyButton* buy = _garageBuyButton.get();
    if (_pdM && static_cast<double>(row._purchasePrice) > static_cast<double>(_pdM->GetCurrentMoney())) {
        if (buy) buy->gameObject()->SetActive(false);
        SetShown(_garageNotEnoughCoinsIndicator, true);
        return;
    }
    SetShown(_garageNotEnoughCoinsIndicator, false);
    if (buy) {
        buy->UpdatePrice(row._purchasePrice);
        buy->_itemID = itemID;
        buy->gameObject()->SetActive(true);
    }
}

void MainMenuManager::HideBuyOffer() {
    if (GarageBuyButton* buy = _garageBuyButton.get()) buy->gameObject()->SetActive(false);
    SetShown(_garageNotEnoughCoinsIndicator, false);
}

// Car, wheels and sensors hold a single marked index with 0 for none, so item 0 cannot carry a
// mark there; paint and plates hold lists, where 0 is an ordinary entry.
void MainMenuManager::UpdateCategoryBadges() {
    if (!_pdM) return;
    const PlayerDataManager& r = *_pdM;
    SetShown(_newCarExclamation, r._newItemsInGarageCar != 0);
    SetShown(_newPaintExclamation, !r._newItemsInGaragePaint.empty());
    SetShown(_newWheelsExclamation, r._newItemsInGarageWheels != 0);
    SetShown(_newPlatesExclamation, !r._newItemsInGaragePlates.empty());
    SetShown(_newSensorsExclamation, r._newItemsInGarageSensors != 0);
}

// Brings the whole shop in line with player data, one category after another. A row first has its
// progress unlock written, then its cell is read back for the look, and then its selection is set;
// reading the cell earlier would show a fresh unlock one refresh late. The look's result feeds a
// flag per category, and the flags decide the achievements.
void MainMenuManager::UpdateShopItems() {
    if (!_pdM) return;
    PlayerDataManager& r = *_pdM;
    // The marks as they stand now: nothing below may see a mark change half-way.
    const int carMark = r._newItemsInGarageCar;
    const std::vector<std::int32_t> paintMarks = r._newItemsInGaragePaint;
    const int wheelMark = r._newItemsInGarageWheels;
    const std::vector<std::int32_t> plateMarks = r._newItemsInGaragePlates;
    const int sensorMark = r._newItemsInGarageSensors;

    SetShown(_newCarExclamation, carMark != 0);
    SetShown(_newPaintExclamation, !paintMarks.empty());
    SetShown(_newWheelsExclamation, wheelMark != 0);
    SetShown(_newPlatesExclamation, !plateMarks.empty());
    SetShown(_newSensorsExclamation, sensorMark != 0);

    const int shown = ShownVehicleIndex();
    const int current = r.CurrentVehicle();
    const int money = r.GetCurrentMoney();
    const int total = r.TotalLevelsFinished();
    const bool held = static_cast<bool>(_currentVehicleController);
    // With a requirement of 10 and 12 levels finished, the cell is written as 1 if the item has to
    // be bought and as 2 if it comes free; at 9 levels nothing is written.
    auto progress = [&](const CustomizationElement& row, int cell, int requirement) {
        if (total >= requirement) r.ChangeUnlocksData(cell, row._needsToBePurchased ? 1 : 2);
    };

    bool allVehicles = true;
    for (size_t k = 0; k < _shopVehicles.size(); ++k) {
        CustomizationElement* row = _shopVehicles[k].get();
        const int i = static_cast<int>(k);
        const int cell = r._vehiclesCorrection + i;
        if (!row) {
            if (!OwnedWithoutRow(r, cell)) allVehicles = false;
            continue;
        }
        progress(*row, cell, r.GetVehicleUnlockRequirement(i));
        // Runs after progress so that finishing the Korvan levels writes 2, owned, as the last
        // word on this cell.
        if (i == PRIZE_VEHICLE && r.LevelsFinishedKorvan() >= r._totalKorvanLevels) r.ChangeUnlocksData(cell, 2);
        if (!ShowRowLook(*row, r.GetUnlocksData(cell), carMark != 0 && carMark == i, money)) allVehicles = false;
        ShowChoice(*row, i, shown, current);
    }
    if (allVehicles) r.UnlockAchievement(AchievementIds::achievement_complete_car_collection);

    bool allPaints = true;
    const int shownPaint = r.GetVehicleColor(shown, 0);
    const int currentPaint = r.GetVehicleColor(current, 0);
    for (size_t k = 0; k < _shopColors.size(); ++k) {
        CustomizationElement* row = _shopColors[k].get();
        const int i = static_cast<int>(k);
        const int cell = r._colorsCorrection + i;
        if (!row) {
            if (!OwnedWithoutRow(r, cell)) allPaints = false;
            continue;
        }
        progress(*row, cell, r.GetColorUnlockRequirement(i));
        // A vehicle's own paint is free once it is for sale and shown on that vehicle.
        const bool forSale = row->_notPurchasedState && row->_notPurchasedState->activeSelf();
        // Vehicle 5 on show grants paint 5, while vehicle 14 grants paint 2 and not paint 14.
        // forSale is read before ShowRowLook handles the row, so it reflects the row as it stood
        // before this pass.
        if (forSale && ((i != PRIZE_VEHICLE && i == shown) || (i == 2 && shown == PRIZE_VEHICLE)))
            r.ChangeUnlocksData(cell, 2);
        // Read after both possible writes above, so a paint granted just now is already drawn as
        // owned.
        const int value = r.GetUnlocksData(cell);
        if (value != 0 && _colorsData && k < _colorsData->_colors.size()) row->SetColor(_colorsData->_colors[k]);
        if (!ShowRowLook(*row, value, Contains(paintMarks, i), money)) allPaints = false;
        ShowChoice(*row, i, shownPaint, currentPaint);
    }

    SetShown(_metallicTick, r.GetVehicleColor(shown, 1) == 0);

    bool allWheels = true;
    for (size_t k = 0; k < _shopWheels.size(); ++k) {
        CustomizationElement* row = _shopWheels[k].get();
        const int i = static_cast<int>(k);
        const int cell = r._wheelsCorrection + i;
        if (!row) {
            if (!OwnedWithoutRow(r, cell)) allWheels = false;
            continue;
        }
        progress(*row, cell, r.GetWheelsUnlockRequirement(i));
        if (!ShowRowLook(*row, r.GetUnlocksData(cell), wheelMark != 0 && wheelMark == i, money)) allWheels = false;
        // Without a held vehicle the wheel rows keep their earlier selection; the plate rows below
        // follow the same rule.
        if (held) ShowChoice(*row, i, r.GetVehicleWheels(shown), r.GetVehicleWheels(current));
    }

    bool allPlates = true;
    for (size_t k = 0; k < _shopPlates.size(); ++k) {
        CustomizationElement* row = _shopPlates[k].get();
        const int i = static_cast<int>(k);
        const int cell = r._platesCorrection + i;
        if (!row) {
            if (!OwnedWithoutRow(r, cell)) allPlates = false;
            continue;
        }
        progress(*row, cell, r.GetPlatesUnlockRequirement(i));
        if (!ShowRowLook(*row, r.GetUnlocksData(cell), Contains(plateMarks, i), money)) allPlates = false;
        if (held) ShowChoice(*row, i, r.GetVehiclePlates(shown), r.GetVehiclePlates(current));
    }

    bool allSensors = true;
    for (size_t k = 0; k < _shopSensors.size(); ++k) {
        CustomizationElement* row = _shopSensors[k].get();
        const int i = static_cast<int>(k);
        const int cell = r._sensorsCorrection + i;
        if (!row) {
            if (!OwnedWithoutRow(r, cell)) allSensors = false;
            continue;
        }
        progress(*row, cell, r.GetSensorsUnlockRequirement(i));
        // A sensor set that needs no purchase is owned as soon as it is unlocked.
        if (!ShowRowLook(*row, r.GetUnlocksData(cell), sensorMark != 0 && sensorMark == i, money,
                         !row->_needsToBePurchased))
            allSensors = false;
        ShowChoice(*row, i, r.GetVehicleSensors(shown), r.GetVehicleSensors(current));
    }

    if (allVehicles && allPaints && allWheels && allPlates && allSensors)
        r.UnlockAchievement(AchievementIds::achievement_garage_connoisseur);

    // The prize vehicle carries no sensors.
    const bool below = shown < PRIZE_VEHICLE;
    // Vehicle 3 enables all four buttons, vehicle 14 the first three without sensors, and a higher
    // index none.
    const bool atPrize = shown == PRIZE_VEHICLE;
    for (const auto* button : {&_garageColorButton, &_garageWheelsButton, &_garagePlatesButton})
        if (engine::Selectable* b = button->get()) b->SetInteractable(below || atPrize);
    if (engine::Selectable* b = _garageSensorsButton.get()) b->SetInteractable(below);
}

// Runs after the changer has switched, since it reads the new index from there. The unlock cell
// then picks one of three results: 1 offers the vehicle for sale, 2 or more makes it the current
// vehicle, and 0 shows the locked notice.
void MainMenuManager::OnVehicleSwitch() {
    _settingsAreDirty = true;
    _currentVehicleController = nullptr;
    if (!_pdM) return;
    PlayerDataManager& r = *_pdM;
    const int shown = ShownVehicleIndex();

    // The for-sale and locked branches end without UpdateShopItems, so the selection has to be
    // moved here for them.
    for (const auto& row : _shopVehicles)
        if (row) row->Deselect();
    CustomizationElement* row =
        shown >= 0 && shown < static_cast<int>(_shopVehicles.size()) ? _shopVehicles[static_cast<size_t>(shown)].get()
                                                                       : nullptr;
    if (row) {
        row->Select();
        row->ShowExclamation(false);
    }
    if (r._newItemsInGarageCar == shown) r._newItemsInGarageCar = 0;

    const int cell = r.GetUnlocksData(r._vehiclesCorrection + shown);
    // A vehicle for sale is a preview: SetCurrentVehicle is not called, so
    // CustomizationHideVehicles can go back to the vehicle the player had.
    if (cell == 1) {
        SetShown(_lockedCarWindow, false);
        ShowStatsOrInfoButton();
        // Without its row there is no price: no offer, and none left from the last vehicle.
        if (row)
            OfferForSale(*row, r._vehiclesCorrection + shown);
        else
            HideBuyOffer();
        return;
    }
    if (cell >= 2) {
        HideBuyOffer();
        SetShown(_lockedCarWindow, false);
        // Must precede UpdateShopItems, which reads CurrentVehicle to decide which rows keep the
        // used look.
        r.SetCurrentVehicle(shown);
        ShowStatsOrInfoButton();
        UpdateShopItems();
        return;
    }
    SetShown(_lockedCarWindow, true);
    HideBuyOffer();
    // The prize vehicle's text names the Korvan mode, since finishing that mode's levels grants
    // it; other vehicles state their requirement number.
    if (shown == PRIZE_VEHICLE)
        menu_detail::SetText(_carLockedText, menu_detail::SubstituteFirst(Localized("MainMenu_GameMode_Korvan_ATV_Unlock"),
                                                                          Localized("MainMenu_GameMode_Korvan")));
    else
        menu_detail::SetText(_carLockedText,
                             menu_detail::LocalizedFormat("Garage_CompleteToUnlock", r.GetVehicleUnlockRequirement(shown)));
    SetShown(_customizeCarButtons, false);
    // The hold cleared at the top is taken again here, because ShownCustomization returns null
    // without it and SetLockedVehicle would be skipped.
    _currentVehicleController = engine::VehicleController::ActiveVehicle();
    if (VehicleCustomizationComponent* look = ShownCustomization()) look->SetLockedVehicle();
    SetShown(_customizationVehicleStatsContainer, false);
    SetShown(_customizationVehicleStatsInfoButton, false);
}

}  // namespace velbrook
