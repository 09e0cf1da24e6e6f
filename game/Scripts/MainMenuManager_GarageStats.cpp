// The garage's stats panel for the shown vehicle, the per-frame pick-up of its controller and
// the coin counter with its popup.
#include <cstdlib>
#include <string>

#include "game/Scripts/MainMenuManager.h"
#include "game/Scripts/MainMenuShared.h"
#include "game/Scripts/PlayerDataManager.h"
#include "game/Scripts/Small/SFXPlayer.h"
#include "platform/format/NumberFormat.h"
#include "platform/tween/Tweens.h"
#include "platform/vehicle/VehicleController.h"

namespace velbrook {

using engine::NumberFormat;
using menu_detail::Localized;
using menu_detail::SetFill;
using menu_detail::SetShown;
using menu_detail::SetText;

namespace {

// Kilowatts in one mechanical horsepower. Dividing by it turns kilowatts into horsepower: 100 kW
// is about 134 hp.
constexpr float KW_PER_HP = 0.7456999f;
// Power at which the bar is full; 167.5 hp fills half of it.
constexpr float FULL_POWER_HP = 335.0f;
// Money multiplier at which its bar is full; 0.75 fills half.
constexpr float FULL_MULTIPLIER = 1.5f;
constexpr int COIN_LOOP_CLIP = 3;

}  // namespace

// Returns at once while a controller is held, so the lookup only goes on while the hold is empty.
// The stats follow 0.1 seconds after the pick-up, not in the same frame.
void MainMenuManager::Update() {
    if (_currentVehicleController) return;
    engine::VehicleController* active = engine::VehicleController::ActiveVehicle();
    if (!active) return;
    _currentVehicleController = active;
    Invoke("UpdateVehicleStats", 0.1f, [this] { UpdateVehicleStats(); });
}

// Two sources meet here and must mean the same vehicle: engine and drive come from the held
// controller, while difficulty, multiplier and name come from the record under the shown index. A
// hold that lags behind the shown vehicle would mix the two.
void MainMenuManager::UpdateVehicleStats() {
    engine::VehicleController* vehicle = _currentVehicleController.get();
    if (!vehicle || !_pdM) return;
    const engine::VehicleEngine& motor = vehicle->powertrain.engine;
    const int shown = ShownVehicleIndex();

    // An engine of any other type leaves the icons and the label as they were.
    if (motor.engineType == engine::VehicleEngine::ELECTRIC) {
        SetShown(_engineElectricIcon, true);
        SetShown(_engineIceIcon, false);
        SetText(_vehicleEngineTypeLabel, Localized("Garage_Stats_Engine_Electric"));
    } else if (motor.engineType == engine::VehicleEngine::COMBUSTION) {
        SetShown(_engineIceIcon, true);
        SetShown(_engineElectricIcon, false);
        SetText(_vehicleEngineTypeLabel, Localized("Garage_Stats_Engine_Ice"));
    }

    // Plain digits and the unit as translated: a unit text is never read as a number format.
    const float hp = motor.maxPower / KW_PER_HP;
    // A half goes to the even neighbour, so 134.5 hp reads 134 and 135.5 hp reads 136. The bar
    // uses the unrounded value.
    SetText(_vehiclePowerLabel, std::to_string(NumberFormat::RoundHalfToEven(hp)) + Localized("Garage_Stats_Power_Hp"));
    SetFill(_vehiclePowerBar, hp / FULL_POWER_HP);

    const float difficulty = _pdM->GetVehicleDifficulty(shown);
    // Exact comparison works because small whole numbers are exact in a float. A value in between,
    // such as 2.5, keeps the old label while the bar still moves, to 0.625.
    const char* difficultyKey = difficulty == 1.0f   ? "Garage_Stats_Difficulty_Easy"
                                : difficulty == 2.0f ? "Garage_Stats_Difficulty_Normal"
                                : difficulty == 3.0f ? "Garage_Stats_Difficulty_Medium"
                                : difficulty == 4.0f ? "Garage_Stats_Difficulty_Hard"
                                                     : nullptr;
    if (difficultyKey) SetText(_vehicleDifficultyLabel, Localized(difficultyKey));
    SetFill(_vehicleDifficultyBar, difficulty * 0.25f);

    // The drive type is told by the name of the transmission's output. Anything but the two
    // differentials counts as all-wheel drive, an empty name included, which also logs a warning.
    const std::string output = vehicle->powertrain.transmission.OutputName();
    if (output.empty()) engine::Log::Warning("no output");
    const bool front = output == "Front Differential";
    const bool rear = output == "Rear Differential";
    SetText(_vehicleDriveLabel, Localized(front  ? "Garage_Stats_Drive_FWD"
                                          : rear ? "Garage_Stats_Drive_RWD"
                                                 : "Garage_Stats_Drive_AWD"));
    SetShown(_driveFwd, front);
    SetShown(_driveRwd, rear);
    SetShown(_driveAwd, !front && !rear);

    const float multiplier = _pdM->GetVehicleMoneyMultiplier(shown);
    // Doubled for the label only: a multiplier of 0.75 reads as 150 percent, while the bar takes
    // the plain value and stands at half.
    SetText(_vehicleMoneyMultiplierLabel, NumberFormat::FormatFloat((multiplier + multiplier) * 100.0f) + "%");
    SetFill(_vehicleMoneyMultiplierBar, multiplier / FULL_MULTIPLIER);

    SetText(_vehicleNameLabel, _pdM->GetVehicleName(shown));
}

// Panel and info button are opposites, and the flag has to change with them, because
// ToggleVehicleStats goes by the flag and not by the objects.
void MainMenuManager::ShowVehicleStats() {
    SetShown(_customizationVehicleStatsContainer, true);
    SetShown(_customizationVehicleStatsInfoButton, false);
    _vehicleStatsVisible = true;
}

void MainMenuManager::HideVehicleStats() {
    SetShown(_customizationVehicleStatsContainer, false);
    SetShown(_customizationVehicleStatsInfoButton, true);
    _vehicleStatsVisible = false;
}

void MainMenuManager::ToggleVehicleStats() {
    if (_vehicleStatsVisible)
        HideVehicleStats();
    else
        ShowVehicleStats();
    PlayClick();
}

// ---- coin counter ----

void MainMenuManager::UpdateMoneyCount(int _newCoins) {
    // The record must hold the new balance before this call; _newCoins only drives the display and
    // stores nothing. With 0 the balance is written at once. Otherwise the popup shows the change,
    // and after one second it runs down to 0 while the main counter moves to the balance.
    if (!_pdM) return;
    const int balance = _pdM->GetCurrentMoney();
    if (_newCoins == 0) {
        SetText(_moneyCount, NumberFormat::FormatN0(balance));
        return;
    }
    SetShown(_addMoneyPopup, true);
    // The tweens outlive no menu: each step checks that the menu is still there.
    engine::Ref<MainMenuManager> self = this;
    // Widened before the sign is turned below, since the negative of the lowest int does not fit
    // an int.
    const long long amount = _newCoins;
    if (_newCoins < 0) {
        if (_addMoneyCount) _addMoneyCount->SetColor(_substractMoneyColor);
        SetText(_addMoneyCount, "- " + NumberFormat::FormatN0(-amount));
        engine::Tweens::Int(_newCoins, 0, 1.0f, [self](int v) {
            if (MainMenuManager* m = self.get()) m->UpdateCoinsThatAreSubstracted(v);
        })
            .SetEase(engine::Ease::InOutSine)
            .SetDelay(1.0f)
            .SetTarget(self);
    } else {
        if (_addMoneyCount) _addMoneyCount->SetColor(_addMoneyColor);
        SetText(_addMoneyCount, "+ " + NumberFormat::FormatN0(amount));
        engine::Tweens::Int(_newCoins, 0, 1.0f, [self](int v) {
            if (MainMenuManager* m = self.get()) m->UpdateCoinsThatAreAdded(v);
        })
            .SetEase(engine::Ease::InOutSine)
            .SetDelay(1.0f)
            .SetTarget(self);
    }
    // Where the main counter starts: a balance of 500 starts from 300 after a gain of 200 and from
    // 700 after a loss of 200.
    const long long before = static_cast<long long>(balance) - amount;
    engine::Tweens::Int(static_cast<int>(before), balance, 1.0f, [self](int v) {
        if (MainMenuManager* m = self.get()) m->UpdateCoins(v);
    })
        .SetEase(engine::Ease::InOutSine)
        .SetDelay(1.0f)
        .SetTarget(self);
    // These times repeat the tweens' one second of delay and one second of run, so the sound
    // covers the count and the popup goes at its end. Change them together.
    Invoke("StartMoneyCountSound", 1.0f, [this] { StartMoneyCountSound(); });
    Invoke("StopMoneyCountSound", 2.0f, [this] { StopMoneyCountSound(); });
    Invoke("HideAddMoneyPopup", 2.0f, [this] { HideAddMoneyPopup(); });
}

void MainMenuManager::UpdateCoins(int _value) { SetText(_moneyCount, NumberFormat::FormatN0(_value)); }

// The final step, 0, closes the popup as well; HideAddMoneyPopup does the same by timer, so
// whichever comes first wins.
void MainMenuManager::UpdateCoinsThatAreAdded(int _value) {
    SetText(_addMoneyCount, "+ " + NumberFormat::FormatN0(_value));
    if (_value == 0) SetShown(_addMoneyPopup, false);
}

void MainMenuManager::UpdateCoinsThatAreSubstracted(int _value) {
    // The tween climbs from the negative amount to 0, so the sign is dropped from the number and
    // written as text: -150 shows as "- 150".
    SetText(_addMoneyCount, "- " + NumberFormat::FormatN0(std::llabs(static_cast<long long>(_value))));
    if (_value == 0) SetShown(_addMoneyPopup, false);
}

void MainMenuManager::StartMoneyCountSound() {
    if (SFXPlayer* sfx = _sfxPlayer.get()) sfx->PlayLooped(COIN_LOOP_CLIP);
}

void MainMenuManager::StopMoneyCountSound() {
    if (SFXPlayer* sfx = _sfxPlayer.get()) sfx->StopLoop();
}

void MainMenuManager::HideAddMoneyPopup() { SetShown(_addMoneyPopup, false); }

}  // namespace velbrook
