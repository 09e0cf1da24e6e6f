// Mode selection, the free-drive and challenge screens and the level lists.
#include "game/AchievementIds.h"
#include "game/Scripts/LevelButton.h"
#include "game/Scripts/MainMenuManager.h"
#include "game/Scripts/MainMenuShared.h"
#include "game/Scripts/PlayerDataManager.h"
#include "game/Scripts/Small/GameMode.h"
#include "platform/feedback/AutoRotate.h"

namespace velbrook {

using menu_detail::LocalizedFormat;
using menu_detail::Progress;
using menu_detail::SetFill;
using menu_detail::SetShown;
using menu_detail::SetText;

namespace {

// Both sides are converted before dividing, as whole-number division would give 0 for any
// unfinished list: 21 of 168 is 0.125. With b at 0 there is no usable fraction.
float Fraction(int a, int b) { return static_cast<float>(a) / static_cast<float>(b); }

// Last level number of each page, 21 to a page. ShowPageOfNextLevel counts the limits a level lies
// beyond, so 21 stays on page 0 and 22 goes to page 1.
const std::vector<int> kCarPages{21, 42, 63, 84, 105, 126, 147, 168};
const std::vector<int> kTrailerPages{21, 42, 63, 84, 105};
const std::vector<int> kTruckAndBusPages{21, 42, 63};

}  // namespace

void MainMenuManager::ScreenChange_to_ModeSelection() {
    if (!_pdM) return;
    PlayerDataManager& record = *_pdM;
    PlayClick();
    ScreenChange_DisableAllScreens();
    if (_gameModesScroller) _gameModesScroller->ScrollToPage(0);
    SetShown(_modeSelectionScreen, true);
    if (_carTurntable) _carTurntable->rotating = false;

    // A loaded vehicle id can lie past the sprite list: keep the icon rather than read past it.
    const int vehicle = record.CurrentVehicle();
    if (vehicle >= 0 && vehicle < static_cast<int>(_carSprites.size())) {
        if (_carModeIcon) _carModeIcon->SetSprite(_carSprites[static_cast<size_t>(vehicle)]);
    } else {
        engine::Log::Error("No mode icon for vehicle " + std::to_string(vehicle) + "; the icon stays.");
    }

    SetText(_carLevelsCompleted, Progress(record.LevelsFinished(), _totalCarLevels));
    SetFill(_carLevelsCompletionBar, Fraction(record.LevelsFinished(), _totalCarLevels));

    // Holds the widgets by reference and the counts by value, which lets four modes share one
    // loop. The car mode is filled in above, as its tile gets no Unlock call.
    struct Tile {
        engine::Ref<GameMode>& mode;
        engine::Ref<engine::Text>& label;
        engine::Ref<engine::Image>& bar;
        int finished;
        int total;
    };
    for (const Tile& tile :
         {Tile{_trailerGameMode, _trailerLevelsCompleted, _trailerLevelsCompletionBar,
               record.LevelsFinishedTrailer(), _totalTrailerLevels},
          Tile{_truckGameMode, _truckLevelsCompleted, _truckLevelsCompletionBar,
               record.LevelsFinishedTruck(), _totalTruckLevels},
          Tile{_busGameMode, _busLevelsCompleted, _busLevelsCompletionBar, record.LevelsFinishedBus(),
               _totalBusLevels},
          Tile{_survivalGameMode, _survivalLevelsCompleted, _survivalLevelsCompletionBar,
               record.LevelsFinishedSurvival(), _totalSurvivalLevels}}) {
        SetText(tile.label, Progress(tile.finished, tile.total));
        SetFill(tile.bar, Fraction(tile.finished, tile.total));
        // No condition: these modes are open whatever the progress.
        if (tile.mode) tile.mode->Unlock();
    }

    // The run counts as one unit of progress.
    const int f = record.LevelsFinishedKorvan();
    const int T = record._totalKorvanLevels;
    // A run in progress still reads 0/1: with 20 levels, 19 finished gives an empty bar and 20 a
    // full one.
    SetText(_korvanLevelsCompleted, f < T ? "0/1" : "1/1");
    SetFill(_korvanLevelsCompletionBar, f < T ? 0.0f : 1.0f);
    if (_korvanGameMode) _korvanGameMode->Unlock();
    const std::string description = LocalizedFormat("MainMenu_GameMode_Korvan_Description", T);
    SetText(_korvanDescriptionLabel, description);
    SetText(_korvanDescriptionLabel2, description);
    // Only switched on here: the scene starts them hidden at every visit.
    if (static_cast<float>(T) * 0.25f <= static_cast<float>(f)) SetShown(_korvanReward1, true);
    // With a run of 20 levels the first reward shows from 5 finished, the second from 15, and the
    // third from 20, together with the swap from play to restart button.
    if (static_cast<float>(T) * 0.75f <= static_cast<float>(f)) SetShown(_korvanReward2, true);
    if (f >= T) {
        SetShown(_korvanPlayButton, false);
        SetShown(_korvanRestartButton, true);
        SetShown(_korvanReward3, true);
    }

    // A mode keeps its exclamation until its first level is finished. The pairs hold pointers, so
    // the loop works on the members themselves and not on copies of the references.
    for (const auto& [mode, counter] :
         {std::pair{&_survivalGameMode, record.LevelsFinishedSurvival()}, std::pair{&_korvanGameMode, f},
          std::pair{&_carGameMode, record.LevelsFinished()},
          std::pair{&_trailerGameMode, record.LevelsFinishedTrailer()},
          std::pair{&_truckGameMode, record.LevelsFinishedTruck()},
          std::pair{&_busGameMode, record.LevelsFinishedBus()}})
        if (*mode) (*mode)->ShowExclamation(counter <= 0);

    // The challenge adds 1, in line with its 0/1 counter above, and not its number of levels.
    const int total = _totalCarLevels + _totalTrailerLevels + _totalTruckLevels + _totalBusLevels +
                      _totalSurvivalLevels + 1;
    const int progress = record.TotalLevelsFinished();
    SetText(_totalLevelsCompletedLabel, Progress(progress, total));
    SetFill(_totalLevelsCompletionBar, Fraction(progress, total));
    // Equal counts divide to exactly 1, so the comparison needs no margin. The value is read back
    // from the bar, so without a bar the achievement is not requested. A finished record asks for
    // it again at each visit.
    if (_totalLevelsCompletionBar && _totalLevelsCompletionBar->fillAmount() == 1.0f)
        record.UnlockAchievement(AchievementIds::achievement_full_progress);

    // Asked last, when the screen is already shown and filled in.
    if (record.ShowReviewQuestion()) ReviewQuestionShow();
}

// The buttons are brought up to date before the screen appears, then the scroller goes to the page
// of the next open level. The trailer, truck and bus lists take the same course with their own
// buttons, counts and page limits.
void MainMenuManager::ScreenChange_to_LevelSelection() {
    if (!_pdM) return;
    PlayClick();
    UpdateLevelButtons();
    ScreenChange_DisableAllScreens();
    SetShown(_levelSelectionScreen, true);
    ShowPageOfNextLevel(_levelButtons, _pdM->LevelsFinished(), kCarPages, _carPageScroller.get(),
                        _carPageView);
}

void MainMenuManager::ScreenChange_to_LevelSelectionTrailer() {
    if (!_pdM) return;
    PlayClick();
    UpdateTrailerLevelButtons();
    ScreenChange_DisableAllScreens();
    SetShown(_trailerLevelSelectionScreen, true);
    ShowPageOfNextLevel(_trailerLevelButtons, _pdM->LevelsFinishedTrailer(), kTrailerPages,
                        _trailerPageScroller.get(), _trailerPageView);
}

void MainMenuManager::ScreenChange_to_LevelSelectionTruck() {
    if (!_pdM) return;
    PlayClick();
    UpdateTruckLevelButtons();
    ScreenChange_DisableAllScreens();
    SetShown(_truckLevelSelectionScreen, true);
    ShowPageOfNextLevel(_truckLevelButtons, _pdM->LevelsFinishedTruck(), kTruckAndBusPages,
                        _truckPageScroller.get(), _truckPageView);
}

void MainMenuManager::ScreenChange_to_LevelSelectionBus() {
    if (!_pdM) return;
    PlayClick();
    UpdateBusLevelButtons();
    ScreenChange_DisableAllScreens();
    SetShown(_busLevelSelectionScreen, true);
    ShowPageOfNextLevel(_busLevelButtons, _pdM->LevelsFinishedBus(), kTruckAndBusPages,
                        _busPageScroller.get(), _busPageView);
}

// No page is chosen here, unlike in the other level lists; refreshing the buttons is all the
// preparation it needs.
void MainMenuManager::ScreenChange_to_Survival() {
    UpdateSurvivalLevelButtons();
    ScreenChange_DisableAllScreens();
    SetShown(_survivalScreen, true);
}

void MainMenuManager::ScreenChange_to_FreeDrive() {
    if (!_pdM) return;
    ScreenChange_DisableAllScreens();
    SetShown(_freeDriveScreen, true);
    // Environments open by the total over the modes, not by one list. With 100 levels finished the
    // first three tiles unlock and the fourth names the 140 it needs.
    const int finished = _pdM->TotalLevelsFinished();
    struct Environment {
        engine::Ref<GameMode>& tile;
        engine::Ref<engine::Text>& requirement;
        int needed;
    };
    for (const Environment& e : {Environment{_freeDriveEnviro1, _freeDriveEnviro1Requirement, 0},
                                 Environment{_freeDriveEnviro2, _freeDriveEnviro2Requirement, 70},
                                 Environment{_freeDriveEnviro3, _freeDriveEnviro3Requirement, 100},
                                 Environment{_freeDriveEnviro4, _freeDriveEnviro4Requirement, 140}}) {
        if (finished >= e.needed) {
            if (e.tile) e.tile->Unlock();
        } else {
            // A closed tile only gets its text here, so its locked look has to be in place
            // beforehand.
            SetText(e.requirement, LocalizedFormat("Garage_CompleteToUnlock", e.needed));
        }
    }
}

void MainMenuManager::ScreenChange_to_KorvanChallenge() {
    if (!_pdM) return;
    ScreenChange_DisableAllScreens();
    SetShown(_korvanChallengeScreen, true);
    const int f = _pdM->LevelsFinishedKorvan();
    SetText(_korvanProgressBarLabel, Progress(f, _totalKorvanLevels));
    // Here the run shows its real progress, 5 of 20 as 0.25, where the mode tile knows only done
    // and not done.
    if (_korvanProgressSlider) _korvanProgressSlider->SetValue(Fraction(f, _totalKorvanLevels));
}

void MainMenuManager::PlayPageChangeSound() { PlayClick(); }

// f is the number of finished levels and so also the index of the next one. With f at 3, buttons 0
// to 2 show levels 1 to 3 as completed, button 3 shows level 4 as open, and the rest are locked
// unless the record opens them all. A button without a LevelButton still has its interactable
// state set.
void MainMenuManager::UpdateButtons(const std::vector<engine::Ref<engine::Button>>& buttons, int f) {
    const bool allOpen = _pdM && _pdM->_levelsUnlocked;
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
        engine::Button* button = buttons[static_cast<size_t>(i)].get();
        if (!button) continue;
        LevelButton* look = button->GetComponent<LevelButton>();
        if (i < f) {
            if (look) {
                look->SetLevelNumber(i + 1);
                look->SetCompleted();
            }
            button->SetInteractable(true);
        } else if (i == f) {
            if (look) {
                look->SetLevelNumber(f + 1);
                look->SetUnlocked();
            }
            button->SetInteractable(true);
        } else {
            if (look) look->SetLocked();
            button->SetInteractable(false);
            // Has to come after the locking above: both act on the same button, and the last call
            // decides how it ends up.
            if (allOpen) {
                if (look) {
                    look->SetLevelNumber(i + 1);
                    look->SetUnlocked();
                }
                button->SetInteractable(true);
            }
        }
    }
}

void MainMenuManager::UpdateLevelButtons() {
    if (!_pdM) return;
    UpdateButtons(_levelButtons, _pdM->LevelsFinished());
    // LaunchListLevel raises these when the last level of a list starts. Dropping them with the
    // car list keeps a later launch of an earlier level from being taken for the last one. All
    // four go here, not only the car flag.
    _pdM->_playingLastCarLevel = false;
    _pdM->_playingLastTrailerLevel = false;
    _pdM->_playingLastTruckLevel = false;
    _pdM->_playingLastBusLevel = false;
}

// Refreshes the buttons alone and leaves the last-level flags as they are; the truck, bus and
// survival versions do the same.
void MainMenuManager::UpdateTrailerLevelButtons() {
    if (_pdM) UpdateButtons(_trailerLevelButtons, _pdM->LevelsFinishedTrailer());
}

void MainMenuManager::UpdateTruckLevelButtons() {
    if (_pdM) UpdateButtons(_truckLevelButtons, _pdM->LevelsFinishedTruck());
}

void MainMenuManager::UpdateBusLevelButtons() {
    if (_pdM) UpdateButtons(_busLevelButtons, _pdM->LevelsFinishedBus());
}

void MainMenuManager::UpdateSurvivalLevelButtons() {
    if (_pdM) UpdateButtons(_survivalLevelButtons, _pdM->LevelsFinishedSurvival());
}

// The page is the number of limits the next level lies beyond: 42 finished makes it level 43,
// which passes 21 and 42 and lands on page 2. When the list is finished, next becomes 0 and the
// view returns to the first page.
void MainMenuManager::ShowPageOfNextLevel(const std::vector<engine::Ref<engine::Button>>& buttons,
                                          int f, const std::vector<int>& thresholds,
                                          engine::PageScroller* scroller,
                                          const std::vector<engine::Ref<engine::PageView>>& views) {
    const int next = f < static_cast<int>(buttons.size()) ? f + 1 : 0;
    int page = 0;
    for (int threshold : thresholds)
        if (next > threshold) ++page;
    // With fewer views than the limits allow for, a page that has no view falls back to the first.
    if (page >= static_cast<int>(views.size())) page = 0;
    if (scroller) scroller->ScrollToPage(page);
    // Still needed after the fallback, because with an empty list of views page 0 is out of range
    // too.
    if (page < static_cast<int>(views.size()))
        if (engine::PageView* view = views[static_cast<size_t>(page)].get()) view->BecomeActivePage();
}

}  // namespace velbrook
