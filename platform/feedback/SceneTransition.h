#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/Event.h"

namespace engine {

class GameObject;
class Image;

/// Plays a scene change behind a loading screen. Its loading sequence, one routine:
///   1. the start hooks (Hooks().onLoadingSequenceStart), before anything else happens;
///   2. fade in (fadeAlpha 0 -> 1 over fadeInDuration);
///   3. the loading screen comes up: loadingScreen is shown, loadingSceneName is loaded additively;
///   4. every open scene is unloaded (the scenes being left);
///   5. destinationScene is loaded in the background and becomes the active scene;
///   6. hold, frame by frame and with no time-out, while Hooks().shouldHold answers true; the
///      bar heads for Hooks().progressTarget meanwhile and for 1 once released, and with
///      animateProgressBar the hold also lasts until the bar shows full;
///   7. fade out (fadeAlpha 1 -> 0 over fadeOutDuration);
///   8. the loading screen goes.
/// Everything runs on unscaled time, so a paused game (time scale 0) still changes scene.
///
/// Put the transition on an object of its own, a root or not: while it plays that object is kept
/// across the scene change (DontDestroyOnLoad), and afterwards it is destroyed, since the scene
/// it came from is gone. A transition on an object that was kept across loads already stays
/// and goes idle. A loadingScreen object should sit under the transition's object, so that it
/// lives as long as the transition does.
class SceneTransition : public Behaviour {
public:
    enum class Phase { Idle, FadingIn, Loading, Holding, FadingOut };

    /// What the game plugs into every loading sequence. Process-wide, like the loading state the
    /// game keeps for its loading screen.
    struct LoadingHooks {
        /// Runs at the very start of each loading sequence, before any scene is unloaded.
        Event<> onLoadingSequenceStart;
        /// Polled once per frame after the destination is active: true keeps the loading screen
        /// up. None installed: no hold.
        std::function<bool()> shouldHold;
        /// The progress 0..1 the bar heads for (clamped); none installed: the destination load's
        /// own progress.
        std::function<float()> progressTarget;
    };
    static LoadingHooks& Hooks();
    /// Removes every hook (tests that reuse a process).
    static void ClearHooks();

    // Settings (scene data).
    std::string destinationScene;
    /// A scene holding the loading screen, loaded additively for the sequence; empty for none.
    std::string loadingSceneName;
    /// A screen object shown for the sequence; may be unset.
    Ref<GameObject> loadingScreen;
    /// An overlay whose colour alpha follows fadeAlpha; may be unset.
    Ref<Image> fader;
    /// The loading bar, its fill showing progress(); may be unset.
    Ref<Image> progressBar;
    float fadeInDuration = 0.5f;   ///< seconds, unscaled
    float fadeOutDuration = 0.5f;  ///< seconds, unscaled
    /// Move the bar toward its target at progressBarSpeed (fill per second) instead of jumping.
    bool animateProgressBar = false;
    float progressBarSpeed = 1.0f;

    /// Starts the loading sequence to destinationScene. Does nothing while it is playing. An
    /// unknown destination, or an inactive or disabled transition, logs an error and plays nothing.
    void Play();
    bool IsPlaying() const;

    Phase phase() const { return phase_; }
    /// 0 clear .. 1 fully faded.
    float fadeAlpha() const { return fadeAlpha_; }
    /// The value the loading bar shows, 0..1.
    float progress() const { return progress_; }
    /// The value the bar is heading for.
    float progressTargetValue() const { return target_; }

    void OnDisable() override;
    void OnDestroy() override;

private:
    Routine LoadingSequence(std::string destination);
    Routine Fade(float from, float to, float duration);
    Routine ShowLoadingScreen();
    void HideLoadingScreen();
    void KeepAcrossLoad();
    void SetFade(float alpha);
    void StepBar(float target);
    bool ShouldHold();
    float ProgressTarget(float fallback);
    void Abandon();

    bool playing_ = false;
    bool movedAcrossLoad_ = false;
    Phase phase_ = Phase::Idle;
    float fadeAlpha_ = 0.0f;
    float progress_ = 0.0f;
    float target_ = 0.0f;
    std::vector<Ref<GameObject>> loadingSceneRoots_;
};

}  // namespace engine
