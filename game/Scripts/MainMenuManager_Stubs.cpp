// Operations of the menu whose areas are not built yet: the garage, the cloud-save panel and
// the privacy button. Each does the least that keeps the menu running; the area's own file
// replaces it.
#include "game/Scripts/MainMenuManager.h"
#include "game/Scripts/MainMenuShared.h"
#include "game/Scripts/PlayerDataManager.h"
#include "platform/format/NumberFormat.h"
#include "platform/vehicle/VehicleController.h"

namespace velbrook {

// ---- garage ----

// The showroom shows the record's choices as the vehicle was built; nothing to re-apply yet.
void MainMenuManager::CustomizationChangeColor_0(int _id) { (void)_id; }
void MainMenuManager::CustomizationChangeWheels(int _id) { (void)_id; }
void MainMenuManager::CustomizationChangePlates(int _id) { (void)_id; }
void MainMenuManager::CustomizationChangeSensors(int _id) { (void)_id; }
// No garage screen yet.
void MainMenuManager::ScreenChange_to_Garage() {}
// The balance only; the count-up and its sound come with the garage.
void MainMenuManager::UpdateMoneyCount(int _newCoins) {
    (void)_newCoins;
    if (_pdM) menu_detail::SetText(_moneyCount, engine::NumberFormat::FormatN0(_pdM->GetCurrentMoney()));
}
// No stats panel to feed yet.
void MainMenuManager::Update() {}

// ---- privacy button ----

void MainMenuManager::UpdatePrivacyButton() {}

}  // namespace velbrook
