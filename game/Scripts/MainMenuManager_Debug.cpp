// The debug menu's cheats, the best-time screen and the credits screen.
#include <string>

#include "game/Scripts/MainMenuManager.h"
#include "game/Scripts/MainMenuShared.h"
#include "game/Scripts/PlayerDataManager.h"
#include "game/Scripts/Small/Fps.h"
#include "game/Scripts/UIManager.h"
#include "platform/core/PlayerPrefs.h"

namespace velbrook {

using menu_detail::SetShown;

namespace {

constexpr int CREDITS_PRESSES_TO_REVEAL = 5;

// An opening colour tag that is not closed. Each level line starts with a colour tag of its own,
// so one line's colour does not run on into the next.
const char* const GREY = "<color=#828282>";

}  // namespace

// ---- cheats (none plays a click) ----

void MainMenuManager::Cheat_SetKorvanLevels(int _value) {
    // Like the other level-count cheats, this changes the record and makes no call here to save it
    // or redraw the menu, unlike Cheat_Add_Money.
    if (_pdM) _pdM->SetLevelsFinishedKorvan(_value);
}

void MainMenuManager::Cheat_Add_Money(int _value) {
    if (!_pdM) return;
    _pdM->SetCurrentMoney(true, _value);
    // Saved after the money is set, so that the stored data includes the change.
    _pdM->SavePlayerData();
    UpdateMoneyCount(_value);
}

void MainMenuManager::Cheat_SetLevelsFinished(int _value) {
    if (_pdM) _pdM->SetLevelsFinished(_value);
}

void MainMenuManager::Cheat_SetTraielrLevelsFinished(int _value) {
    if (_pdM) _pdM->SetLevelsFinishedTrailer(_value);
}

void MainMenuManager::Cheat_SetTruckLevelsFinished(int _value) {
    if (_pdM) _pdM->SetLevelsFinishedTruck(_value);
}

void MainMenuManager::Cheat_SetBusLevelsFinished(int _value) {
    if (_pdM) _pdM->SetLevelsFinishedBus(_value);
}

void MainMenuManager::Cheat_ClearSave() {
    if (_pdM) _pdM->ClearPlayerData();
}

void MainMenuManager::Cheat_LevelsUnlocked() {
    if (_pdM) _pdM->_levelsUnlocked = true;
}

// The first use adds the overlay component; later uses flip its enabled flag, so a second one is
// not stacked on the same object.
void MainMenuManager::Cheat_ToggleFPS() {
    if (!_pdM) return;
    // On the record's object, so the overlay stays in every scene.
    if (Fps* fps = _pdM->GetComponent<Fps>())
        fps->SetEnabled(!fps->enabled());
    else
        _pdM->gameObject()->AddComponent<Fps>();
}

// ---- screens ----

void MainMenuManager::ScreenChange_to_DebugMenu() {
    PlayClick();
    // Has to run before the wanted screen is shown, or it would hide that one too.
    ScreenChange_DisableAllScreens();
    SetShown(_debugMenuScreen, true);
}

void MainMenuManager::ScreenChange_to_BestTimeCheck() {
    PlayClick();
    ScreenChange_DisableAllScreens();
    SetShown(_bestTimeCheckScreen, true);
    // The list is built anew at each visit, so times set since the last one appear.
    Cheat_BestTimeCheck();
}

// Builds one long text for one label: 150 + 100 + 50 + 50 = 350 level lines, grouped by kind.
void MainMenuManager::Cheat_BestTimeCheck() {
    struct Kind {
        // The first number in the stored key, as GetBestTimeForLevel builds it.
        int mode;
        int levels;
        const char* heading;  ///< appended before the kind's lines
        const char* colour;
    };
    // Fixed counts, whatever the lengths of the level lists; survival is not listed.
    static constexpr Kind kKinds[] = {
        {1, 150, "", "<color=#00B2FF>"},
        {2, 100, "<color=#FFA900>\nTRAILER\n", "<color=#FFA900>"},
        {3, 50, "<color=#FF3700>\nTRUCK\n", "<color=#FF3700>"},
        {4, 50, "<color=#00E7FF>\nBUS\n", "<color=#00E7FF>"},
    };
    // The car heading is written here without a colour, which is why the first kind's own heading
    // is empty.
    std::string text = "CAR\n";
    for (const Kind& kind : kKinds) {
        text += kind.heading;
        for (int n = 1; n <= kind.levels; ++n) {
            const std::string t = ConvertFloatToTime(GetBestTimeForLevel(kind.mode, n));
            // The test is on the formatted text, so whatever formats to 00:00 goes grey, not just
            // an exact zero.
            if (t == "00:00")
                text += GREY + std::to_string(n) + "-" + t + "\n";
            else
                text += kind.colour + std::to_string(n) + "-<color=#ffffff>" + t + "\n";
        }
    }
    menu_detail::SetText(_bestTimeLabel, std::move(text));
}

// Mode 2, level 7 reads the key BestTime_2_7. A level with no stored time gives 0, the same as a
// stored zero.
float MainMenuManager::GetBestTimeForLevel(int _mode, int _id) {
    const std::string key = "BestTime_" + std::to_string(_mode) + "_" + std::to_string(_id);
    return engine::PlayerPrefs::HasKey(key) ? engine::PlayerPrefs::GetFloat(key) : 0.0f;
}

// The HUD's clocks write times the same way, safe for any stored float.
std::string MainMenuManager::ConvertFloatToTime(float _time) { return UIManager::ConvertFloatToTime(_time); }

void MainMenuManager::Credits() {
    PlayClick();
    ScreenChange_DisableAllScreens();
    SetShown(_creditsScreen, true);
    ++_creditsPressCount;
    // Presses 1 to 4 leave the hidden object alone, the 5th shows it, and the 6th and later ones
    // hide it. The count is not reset here, so going back and forth between screens adds up.
    if (_creditsPressCount == CREDITS_PRESSES_TO_REVEAL)
        SetShown(_creditsHiddenObject, true);
    else if (_creditsPressCount > CREDITS_PRESSES_TO_REVEAL)
        SetShown(_creditsHiddenObject, false);
}

}  // namespace velbrook
