/*
 * Runs a scene change as one coroutine. Play checks the request and starts LoadingSequence, which
 * awaits the fades, the loading screen, the unloads and the load in turn. It writes phase_,
 * progress_ and target_ as it goes, so other code can poll them. The process-wide hooks steer the
 * bar through StepBar and decide how long the Holding phase lasts. If the routine is cut short,
 * Abandon resets the state and removes the loading scene's objects.
 */
#include "platform/feedback/SceneTransition.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"

namespace engine {

namespace {
constexpr const char* kSequence = "LoadingSequence";

// NaN fails every comparison, and progress_ carries over from frame to frame, so a single NaN from
// a progress hook could spoil the bar for the rest of the sequence.
float Clamp01OrZero(float v) { return std::isnan(v) ? 0.0f : Mathf::Clamp01(v); }
}  // namespace

SceneTransition::LoadingHooks& SceneTransition::Hooks() {
    static LoadingHooks hooks;
    return hooks;
}

void SceneTransition::ClearHooks() {
    LoadingHooks& h = Hooks();
    h.onLoadingSequenceStart.RemoveAllListeners();
    h.shouldHold = nullptr;
    h.progressTarget = nullptr;
}

// The flag alone is not enough: it stays set when the routine is stopped from outside, until
// Abandon runs.
bool SceneTransition::IsPlaying() const { return playing_ && IsRoutineRunning(kSequence); }

void SceneTransition::Play() {
    if (IsPlaying()) return;
    if (!isActiveAndEnabled()) {
        Log::Error("SceneTransition on '" + gameObject()->name() +
                   "' can't play: its object is inactive or it is disabled.");
        return;
    }
    if (!SceneManager::IsRegistered(destinationScene)) {
        Log::Error("SceneTransition: the destination scene '" + destinationScene +
                   "' is not in the build settings.");
        return;
    }
    playing_ = true;
    // The destination goes in by value, so a change to destinationScene during the sequence does
    // not redirect it.
    StartCoroutine(kSequence, LoadingSequence(destinationScene));
}

Routine SceneTransition::LoadingSequence(std::string destination) {
    // The hooks run before anything of the sequence, in the frame of Play.
    try {
        Hooks().onLoadingSequenceStart.Invoke();
    } catch (const std::exception& e) {
        Log::Error(std::string("SceneTransition: a loading-start hook failed: ") + e.what());
    }
    // Has to come before the unloads: this object runs the routine and would otherwise go with its
    // scene.
    KeepAcrossLoad();
    progress_ = 0.0f;
    target_ = 0.0f;
    if (progressBar) progressBar->SetFillAmount(0.0f);

    phase_ = Phase::FadingIn;
    co_await Fade(0.0f, 1.0f, fadeInDuration);
    co_await ShowLoadingScreen();

    phase_ = Phase::Loading;
    // The scenes are listed first because unloading changes the count and the indices. All unloads
    // are then requested before the first one is awaited.
    std::vector<Scene> leaving;
    for (int i = 0; i < SceneManager::sceneCount(); ++i) leaving.push_back(SceneManager::GetSceneAt(i));
    std::vector<AsyncOperationPtr> unloads;
    for (const Scene& s : leaving)
        if (s.isLoaded()) unloads.push_back(SceneManager::UnloadSceneAsync(s));
    for (auto& op : unloads)
        if (op) co_await op;

    // Nothing but the kept objects is open now, so the single load only makes the destination
    // the active scene before its objects wake.
    AsyncOperationPtr load = SceneManager::LoadSceneAsync(destination, LoadSceneMode::Single);
    if (!load) {
        // Unregistered since Play: nothing to wait for.
        Log::Error("SceneTransition: loading '" + destination + "' failed.");
    }
    while (load && !load->isDone()) {
        StepBar(ProgressTarget(load->progress()));
        co_await NextFrame();
    }

    phase_ = Phase::Holding;
    while (true) {
        // Asked once per pass, so the bar's target and the exit test use the same answer. On
        // release an unanimated bar jumps to 1 and the loop ends in that pass; an animated one at
        // 0.4 with speed 1 needs another 0.6 seconds.
        bool held = ShouldHold();
        StepBar(held ? ProgressTarget(1.0f) : 1.0f);
        if (!held && (!animateProgressBar || progress_ >= 1.0f)) break;
        co_await NextFrame();
    }

    phase_ = Phase::FadingOut;
    co_await Fade(1.0f, 0.0f, fadeOutDuration);
    HideLoadingScreen();

    phase_ = Phase::Idle;
    // Cleared before Destroy, so that the Abandon call in OnDestroy finds nothing left to do.
    playing_ = false;
    if (movedAcrossLoad_) {
        movedAcrossLoad_ = false;
        Destroy(gameObject());
    }
}

Routine SceneTransition::Fade(float from, float to, float duration) {
    // Written as a negated test so that NaN also lands here: the end value is set at once, without
    // waiting a frame.
    if (!(duration > 0.0f)) {
        SetFade(to);
        co_return;
    }
    SetFade(from);
    float elapsed = 0.0f;
    while (elapsed < duration) {
        co_await NextFrame();
        elapsed += Time::unscaledDeltaTime();
        // Fading 1 to 0 over 0.5 s, an elapsed 0.125 s gives 1 - 0.25 = 0.75. The clamp makes a
        // last frame that overshoots end exactly on `to`.
        SetFade(from + (to - from) * Mathf::Clamp01(elapsed / duration));
    }
}

Routine SceneTransition::ShowLoadingScreen() {
    if (loadingScreen) loadingScreen->SetActive(true);
    if (loadingSceneName.empty()) co_return;
    AsyncOperationPtr op = SceneManager::LoadSceneAsync(loadingSceneName, LoadSceneMode::Additive);
    if (!op) co_return;  // logged by the scene manager; the sequence goes on without it
    co_await op;
    // Its objects travel with the transition, so that leaving the open scenes keeps them.
    Scene screen = SceneManager::GetSceneByName(loadingSceneName);
    for (GameObject* root : screen.GetRootGameObjects()) {
        DontDestroyOnLoad(root);
        // Moved out of their scene, the roots no longer go when it is unloaded, so
        // HideLoadingScreen or Abandon destroys them through these references.
        loadingSceneRoots_.emplace_back(root);
    }
}

void SceneTransition::HideLoadingScreen() {
    if (loadingScreen) loadingScreen->SetActive(false);
    for (auto& root : loadingSceneRoots_)
        if (root) Destroy(root.get());
    loadingSceneRoots_.clear();
}

void SceneTransition::KeepAcrossLoad() {
    GameObject* go = gameObject();
    // An object that is already persistent leaves movedAcrossLoad_ false, which is what spares it
    // from being destroyed at the end of the sequence.
    if (go->sceneRecord() && go->sceneRecord()->persistent) return;
    if (go->transform()->parent()) go->transform()->SetParent(nullptr, true);
    DontDestroyOnLoad(go);
    movedAcrossLoad_ = true;
}

void SceneTransition::SetFade(float alpha) {
    // Recorded even without a fader, so a game that draws its own overlay can follow fadeAlpha().
    fadeAlpha_ = alpha;
    if (fader) fader->SetColor(fader->color().WithAlpha(alpha));
}

// An animated bar moves by at most speed times frame time: from 0.2 toward 0.9 at speed 1, a 0.1 s
// frame gives 0.3. A negative speed counts as 0, so it can't drive the bar away from its target.
void SceneTransition::StepBar(float target) {
    target_ = Clamp01OrZero(target);
    if (animateProgressBar)
        progress_ = Mathf::MoveTowards(progress_, target_,
                                       std::max(0.0f, progressBarSpeed) * Time::unscaledDeltaTime());
    else
        progress_ = target_;
    if (progressBar) progressBar->SetFillAmount(progress_);
}

bool SceneTransition::ShouldHold() {
    auto& hold = Hooks().shouldHold;
    if (!hold) return false;
    try {
        return hold();
    } catch (const std::exception& e) {
        // A broken condition must not leave the player behind a loading screen for good.
        Log::Error(std::string("SceneTransition: the hold condition failed: ") + e.what());
        return false;
    }
}

// The fallback is the load's own progress while loading and 1 while holding. A source that throws
// is asked again on the next frame.
float SceneTransition::ProgressTarget(float fallback) {
    auto& source = Hooks().progressTarget;
    if (!source) return fallback;
    try {
        return source();
    } catch (const std::exception& e) {
        Log::Error(std::string("SceneTransition: the progress source failed: ") + e.what());
        return fallback;
    }
}

void SceneTransition::Abandon() {
    // Makes a second call harmless, as when OnDisable has cleaned up before OnDestroy.
    if (!playing_) return;
    playing_ = false;
    phase_ = Phase::Idle;
    for (auto& root : loadingSceneRoots_)
        if (root && !root->destroyRequested()) Destroy(root.get());
    loadingSceneRoots_.clear();
}

void SceneTransition::OnDisable() {
    // Deactivation stops the sequence; a plain disable lets it run on.
    if (playing_ && !IsRoutineRunning(kSequence)) Abandon();
}

void SceneTransition::OnDestroy() { Abandon(); }

}  // namespace engine
