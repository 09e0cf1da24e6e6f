/*
 * Sets the destination before playing, and does not restart a transition that is already running.
 */
#include "game/Scripts/Small/StartSceneManager.h"

namespace velbrook {

void StartSceneManager::Start() {
    if (!_sceneTransition) return;
    _sceneTransition->destinationScene = "MainMenu";
    if (!_sceneTransition->IsPlaying()) _sceneTransition->Play();
}

}  // namespace velbrook
