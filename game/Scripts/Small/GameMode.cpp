/*
 * Swaps a tile between its locked and unlocked objects and records the choice in _locked, skipping
 * objects that are unset.
 */
#include "game/Scripts/Small/GameMode.h"

namespace velbrook {

namespace {
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.get()) go->SetActive(shown);
}
}  // namespace

void GameMode::Awake() {
    // Without the flag, the objects keep their scene state until Lock or Unlock is called.
    if (_lockAtStart) Lock();
}

void GameMode::Lock() {
    SetShown(_lockedState, true);
    SetShown(_unlockedState, false);
    _locked = true;
}

void GameMode::Unlock() {
    SetShown(_lockedState, false);
    SetShown(_unlockedState, true);
    _locked = false;
}

void GameMode::ShowExclamation(bool show) { SetShown(_exclamation, show); }

}  // namespace velbrook
