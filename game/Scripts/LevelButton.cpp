/*
 * Switches a level button between three exclusive looks by activating one state object and
 * deactivating the other two; the number label is hidden only in the locked look. References that
 * yield null are skipped, so a button may lack some of its parts. The number's text and the star
 * colours are set by separate calls.
 */
#include "game/Scripts/LevelButton.h"

#include <string>

namespace velbrook {

namespace {
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.get()) go->SetActive(shown);
}
void SetNumberShown(const engine::Ref<engine::Text>& label, bool shown) {
    if (engine::Text* t = label.get()) t->gameObject()->SetActive(shown);
}
}  // namespace

void LevelButton::SetLocked() {
    SetShown(_lockedState, true);
    SetShown(_unlockedState, false);
    SetShown(_completedState, false);
    SetNumberShown(_levelNumber, false);
}

void LevelButton::SetUnlocked() {
    SetShown(_lockedState, false);
    SetShown(_unlockedState, true);
    SetShown(_completedState, false);
    SetNumberShown(_levelNumber, true);
}

void LevelButton::SetCompleted() {
    SetShown(_lockedState, false);
    SetShown(_unlockedState, false);
    SetShown(_completedState, true);
    SetNumberShown(_levelNumber, true);
    if (_levelNumber) _levelNumber->SetColor(_levelCompletedColor);
}

void LevelButton::SetLevelNumber(int levelNum) {
    if (_levelNumber) _levelNumber->SetText(std::to_string(levelNum));
}

void LevelButton::SetStarsEarned(int starsEarned) {
    // With three icons and 2 stars, icons 0 and 1 get the earned colour and icon 2 the other.
    for (int i = 0; i < static_cast<int>(_starsIcons.size()); ++i)
        if (engine::Image* star = _starsIcons[static_cast<size_t>(i)].get())
            star->SetColor(i < starsEarned ? _starEarnedColor : _starNotEarnedColor);
}

}  // namespace velbrook
