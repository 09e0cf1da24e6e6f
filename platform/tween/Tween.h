#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"

namespace engine {

/// Handle to a tween made by `Tweens`. Copies share one tween; a default handle refers to none
/// and ignores every call. The setters return the handle so that they chain:
///   Tweens::Float(0, 1, 2, set).SetEase(Ease::InOutSine).SetDelay(1);
///
/// A tween steps in the tween phase of each frame (after routines, before LateUpdate) on scaled
/// game time, starting with the frame after the one it was made in, so that it reaches its end
/// `delay + duration` seconds of game time after it was made. It reads its start value (for
/// the getter-based kinds) at its first step, writes the exact end value when it ends, and is
/// killed then unless autoKill is off. Tweens step in the order they were made, so of two
/// that drive the same value, the later one writes last in every frame.
class Tween {
public:
    struct State;

    Tween() = default;
    explicit Tween(std::shared_ptr<State> state) : state_(std::move(state)) {}

    /// Default Ease::OutQuad.
    Tween& SetEase(Ease ease);
    /// Seconds of game time before the first step; waited once, before the first forward play.
    Tween& SetDelay(float seconds);
    Tween& SetId(std::string id);
    /// On (the default) the tween is killed when it reaches its end; off, it stays and can be
    /// played backward and forward again.
    Tween& SetAutoKill(bool autoKill);
    /// The tween is killed, without further callbacks, once the target is destroyed.
    Tween& SetTarget(const Object* target);
    template <class T>
    Tween& SetTarget(const Ref<T>& target) {
        return SetTargetToken(target.lifeToken());
    }
    /// After every step that wrote a value.
    Tween& OnUpdate(std::function<void()> fn);
    /// When it reaches its end playing forward (not when played back to its start).
    Tween& OnComplete(std::function<void()> fn);

    /// Resumes in the direction it last played.
    Tween& Play();
    Tween& Pause();
    /// Plays toward the end; nothing when it is already there.
    Tween& PlayForward();
    /// Plays back toward the start value; nothing when it has not left it.
    Tween& PlayBackward();
    /// Jumps to the end value, with OnUpdate and OnComplete.
    void Complete();
    /// Stops for good; with `complete` it first jumps to the end as Complete() does.
    void Kill(bool complete = false);

    /// Not killed.
    bool IsActive() const;
    bool IsPlaying() const;
    /// At its end after playing forward.
    bool IsComplete() const;
    /// Seconds into the tween, delay excluded (0..duration).
    float Elapsed() const;
    float Duration() const;
    const std::string& Id() const;

    const std::shared_ptr<State>& state() const { return state_; }

private:
    Tween& SetTargetToken(const std::shared_ptr<LifeToken>& token);

    std::shared_ptr<State> state_;
};

/// The stepping side of a tween; owned by TweenService and the handles.
struct Tween::State {
    /// Reads the start value; run once, at the first step.
    std::function<void()> capture;
    /// Writes the value for an eased fraction, which is exactly 0 or 1 at the ends.
    std::function<void(float)> apply;
    float duration = 0.0f;
    float delay = 0.0f;
    Ease ease = Ease::OutQuad;
    std::string id;
    bool autoKill = true;
    std::shared_ptr<LifeToken> target;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    std::int64_t createdFrame = 0;

    double delayElapsed = 0;
    double position = 0;  // seconds, 0..duration
    bool captured = false;
    bool playing = true;
    bool forward = true;
    bool complete = false;
    bool killed = false;

    /// One step of `dt` seconds of game time.
    void Advance(double dt);
    void Complete();
    void PlayForward();
    void PlayBackward();
    /// Drops the callbacks, which may hold handles to this very tween.
    void Release();

private:
    /// False (and killed) once the target is gone.
    bool CheckTarget();
    void Capture();
    void Write(float easedFraction);
    void FinishForward();
};

}  // namespace engine
