/*
 * Holds the static loading record and connects it to the scene transition, which resets it through
 * one callback and reads readiness and progress through two others.
 */
#include "game/Scripts/Small/LoadingScreenState.h"

#include <algorithm>

#include "platform/feedback/SceneTransition.h"

namespace velbrook {

void LoadingScreenState::Reset() {
    isReady = false;
    progress = 0.0f;
    statusText.clear();
}

void LoadingScreenState::SetProgress(float value) {
    progress = value;
    statusText.clear();
}

void LoadingScreenState::InstallLoadingScreenHandshake() {
    // Static, so a repeated install finds its earlier listener and replaces it instead of adding a
    // second.
    static engine::Event<>::ListenerId listener{};
    auto& hooks = engine::SceneTransition::Hooks();
    if (listener) hooks.onLoadingSequenceStart.RemoveListener(listener);
    listener = hooks.onLoadingSequenceStart.AddListener([] { Reset(); });
    // No time-out: the screen waits for as long as the destination needs.
    hooks.shouldHold = [] { return !isReady; };
    // A progress of 1.3 is reported as 1.
    hooks.progressTarget = [] { return std::clamp(progress, 0.0f, 1.0f); };
}

}  // namespace velbrook
