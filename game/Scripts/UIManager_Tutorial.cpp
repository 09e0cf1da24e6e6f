// The tutorial: message panels over the dark overlay, advanced by one button.
#include "game/Scripts/LevelManager.h"
#include "game/Scripts/PlayerDataManager.h"
#include "game/Scripts/UIManager.h"
#include "platform/services/LocalizationTable.h"

namespace velbrook {

namespace {

// Compared with the record's _currentMode, which is a separate value from the level type.
constexpr int MODE_CAR = 1;
constexpr int LAST_LEVEL_WITH_DRIVE_OUTLINE = 4;
constexpr float INDICATORS_DELAY = 1.0f;
const char* const PLAY_LEVEL_KEY = "MainMenu_PlayLevel";

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

// Each call moves one panel on. The counter is raised before it is used, so it must start at -1
// for the first panel to be seen.
void UIManager::Tutorial_ShowNextMessage() {
    if (!_pdM) return;
    PlayerDataManager& record = *_pdM;

    // Looked up only while the reference is unset; a manager found here is kept for the following
    // calls.
    if (!_levelManager) {
        engine::GameObject* go = engine::GameObject::Find("LevelManager");
        if (go) _levelManager = go->GetComponent<LevelManager>();
    }
    // Without a level manager the attempt plays as a car level.
    const LevelManager::LevelType type =
        _levelManager ? _levelManager->_levelType : LevelManager::LevelType::Normal;

    // Points at the member list itself, so the address comparisons below can tell which tutorial
    // is running. The challenge takes precedence over survival, and survival over the level type.
    std::vector<engine::Ref<engine::GameObject>>* list = nullptr;
    if (record._korvanMode) {
        list = &_tutorialMessages_Korvan;
    } else if (record._survivalMode) {
        list = &_tutorialMessages_Survival;
    } else {
        switch (type) {
            case LevelManager::LevelType::Normal:
                list = &_tutorialMessages;
                break;
            case LevelManager::LevelType::Trailer:
                list = &_tutorialMessages_Trailer;
                break;
            case LevelManager::LevelType::Truck:
                list = &_tutorialMessages_Truck;
                break;
            case LevelManager::LevelType::Bus:
                list = &_tutorialMessages_Bus;
                break;
            // Free drive has no tutorial and leaves before the counter or any panel changes.
            default:
                return;
        }
    }
    const bool carTutorial = list == &_tutorialMessages;
    const bool truckTutorial = list == &_tutorialMessages_Truck;
    const bool survivalTutorial = list == &_tutorialMessages_Survival;

    for (auto& panel : *list) SetShown(panel, false);
    _currentTutorialMessage += 1;
    SetShown(_tutorialNextButton, false);

    const int count = static_cast<int>(list->size());
    // With three panels, the counter shows them at 0, 1 and 2, and the button is relabeled at 2.
    // The next press gives 3 and falls through to the ending, as an empty list does at once.
    if (_currentTutorialMessage < count) {
        SetShown((*list)[static_cast<size_t>(_currentTutorialMessage)], true);
        SetShown(_tutorialNextButton, true);
        if (_currentTutorialMessage == count - 1) {
            if (_tutorialNextButtonLocalize) _tutorialNextButtonLocalize->SetKey(PLAY_LEVEL_KEY);
            if (_tutorialNextButtonLabel)
                _tutorialNextButtonLabel->SetText(
                    engine::LocalizationTable::Get().GetText(PLAY_LEVEL_KEY));
            if (truckTutorial) _startWithTutorial = false;
        }
        return;
    }

    // The ending gives back what the tutorial held: the controls, a clear view, and then the
    // indicators after a delay.
    for (auto& control : _controlsToHideForTutorial) SetShown(control, true);
    SetShown(_backdropOverlay, false);
    SetShown(_tutorialNextButton, false);
    if (carTutorial && record._currentLevel <= LAST_LEVEL_WITH_DRIVE_OUTLINE &&
        record._currentMode == MODE_CAR)
        SetShown(_driveGearOutline, true);
    Invoke("ToggleIndicators", INDICATORS_DELAY, [this] { ToggleIndicators(); });
    SetShown(_levelStartPopups, true);
    // The timer's display appears only now, once the survival messages are over.
    if (survivalTutorial) SetShown(_survivalTimerBase, true);
}

}  // namespace velbrook
