#pragma once

// The HUD of tests/game/hud with its clocks, countdown display and survival popups wired, and
// a survival "ParkingSpotManager" when asked.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Scripts/Small/CheckpointManager.h"
#include "tests/game/hud/HudFixture.h"

namespace velbrook::countdown_test {

using namespace engine;

/// Counts how often its object is shown.
class ShowCounter : public Behaviour {
public:
    int shown = 0;
    void OnEnable() override { ++shown; }
};

inline const Color NORMAL_COLOR{1, 1, 1, 1};
inline const Color SHORT_COLOR{1, 0, 0, 1};

class CountdownTest : public hud_test::HudTest {
protected:
    /// An attempt in the record's session as the test set it, with the HUD's clock, countdown
    /// and survival popups wired after the HUD's start.
    void Begin() {
        StartAttempt();
        ui->_countdownObject = countdown = Panel("Countdown");
        ui->_timer = clock = Label("LevelClock");
        ui->_survivalAddedTimeBase = addedBase = Panel("AddedTimeBase");
        addedShows = addedBase->AddComponent<ShowCounter>();
        ui->_survivalAddedTimer = added = Label("AddedTime");
        ui->_parkingSuccessfulPopupBase = countBase = Panel("ParkingCountBase");
        countShows = countBase->AddComponent<ShowCounter>();
        ui->_parkingSuccessfulPopup = count = Label("ParkingCount");
        ui->_normalTimerColor = NORMAL_COLOR;
        ui->_shortTimerColor = SHORT_COLOR;
    }

    /// A survival session of `level`, past the tutorial.
    void Survival(int level) {
        record->_survivalMode = true;
        record->_currentLevel = level;
    }

    /// "ParkingSpotManager" in survival with three plain spots; it starts with the next frame.
    void MakeSpotManager() {
        GameObject* go = GameObject::Create("ParkingSpotManager");
        go->SetActive(false);
        spotManager = go->AddComponent<CheckpointManager>();
        spotManager->_survivalMode = true;
        for (const char* name : {"SpotA", "SpotB", "SpotC"}) {
            GameObject* s = GameObject::Create(name);
            s->transform()->SetParent(go->transform(), false);
        }
        go->SetActive(true);
    }

    bool CountdownRunning() const { return ui->IsRoutineRunning("Countdown"); }
    void ShiftTo(float sliderValue) { slider->SetValue(sliderValue); }

    GameObject* countdown = nullptr;
    Text* clock = nullptr;
    GameObject* addedBase = nullptr;
    ShowCounter* addedShows = nullptr;
    Text* added = nullptr;
    GameObject* countBase = nullptr;
    ShowCounter* countShows = nullptr;
    Text* count = nullptr;
    CheckpointManager* spotManager = nullptr;
};

}  // namespace velbrook::countdown_test
