/*
 * Counts _flashSpeed down by frame time and toggles the object at zero; any overshoot is dropped,
 * so intervals run slightly long.
 */
#include "game/Scripts/Small/FlashingObject.h"

namespace velbrook {

void FlashingObject::Start() { _currentFlashtime = _flashSpeed; }

void FlashingObject::Update() {
    _currentFlashtime -= engine::Time::deltaTime();
    if (_currentFlashtime > 0.0f) return;
    Flash();
    _currentFlashtime = _flashSpeed;
}

void FlashingObject::Flash() { _go->SetActive(!_go->activeSelf()); }

}  // namespace velbrook
