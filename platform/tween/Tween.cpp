/*
 * Steps a tween through its delay, the capture of its start value and eased writes toward either
 * end, and implements the handles that share its state. Advance moves the position by the frame's
 * time, while Complete and a completing Kill jump to the end through FinishForward. User callbacks
 * run in the middle of these steps and may kill the tween through a handle, so the killed flag is
 * tested again after them. Nothing here clears that flag once it is set.
 */
#include "platform/tween/Tween.h"

namespace engine {

namespace {
// Game time is a sum of frame steps; absorb its rounding when a tween ends on a frame boundary.
constexpr double kEndSlack = 1e-6;
// Id() returns a reference, so an empty handle needs a string that outlives the call.
const std::string kNoId;
}  // namespace

// ---------------------------------------------------------------- state

bool Tween::State::CheckTarget() {
    if (target && !target->alive) killed = true;
    return !killed;
}

void Tween::State::Capture() {
    if (captured) return;
    // Set before the callback runs, so a capture that completes this tween does not start a second
    // capture.
    captured = true;
    if (capture) capture();
}

void Tween::State::Write(float easedFraction) {
    if (apply) apply(easedFraction);
    if (!killed && onUpdate) onUpdate();
}

void Tween::State::FinishForward() {
    // The end state is in place before the callbacks, so they already see the tween as complete
    // with its full time elapsed.
    position = duration;
    playing = false;
    complete = true;
    Write(1.0f);
    if (killed) return;
    if (onComplete) onComplete();
    // onComplete may have played the tween backward, which clears `complete`; such a tween is kept
    // despite autoKill.
    if (autoKill && complete) killed = true;
}

void Tween::State::Advance(double dt) {
    if (killed || !playing || !(dt > 0)) return;
    if (!CheckTarget()) return;
    if (forward && delayElapsed < delay) {
        delayElapsed += dt;
        if (delayElapsed + kEndSlack < delay) return;
        // The part of the step beyond the delay is played at once: with a delay of 1 and steps of
        // 0.4, the third step reaches 1.2 and plays 0.2.
        dt = delayElapsed - delay;
        delayElapsed = delay;
    }
    Capture();
    if (killed) return;
    if (forward) {
        position += dt;
        // A tween of zero duration ends here on its first forward step, so the division below is
        // not reached with 0.
        if (position + kEndSlack >= duration) {
            FinishForward();
            return;
        }
    } else {
        position -= dt;
        // Arriving back at the start only stops the tween; it is neither complete nor killed, and
        // PlayForward can run it again.
        if (position <= kEndSlack) {
            position = 0;
            playing = false;
            Write(0.0f);
            return;
        }
    }
    Write(EvaluateEase(ease, static_cast<float>(position / duration)));
}

void Tween::State::Complete() {
    if (killed || !CheckTarget()) return;
    // The jump may come before the first step or during the delay, when the start value has not
    // been read yet.
    Capture();
    if (!killed) FinishForward();
}

void Tween::State::PlayForward() {
    if (killed) return;
    forward = true;
    // A tween already at its end only has its direction changed.
    if (!complete) playing = true;
}

void Tween::State::PlayBackward() {
    if (killed) return;
    forward = false;
    if (captured && position > 0) {
        complete = false;
        playing = true;
    }
}

void Tween::State::Release() {
    capture = nullptr;
    apply = nullptr;
    onUpdate = nullptr;
    onComplete = nullptr;
}

// ---------------------------------------------------------------- handle

Tween& Tween::SetEase(Ease ease) {
    if (state_) state_->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Negative and NaN delays become 0.
    if (state_) state_->delay = seconds > 0 ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetId(std::string id) {
    if (state_) state_->id = std::move(id);
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (state_) state_->autoKill = autoKill;
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    // A null target removes the binding, so the tween no longer depends on an object's life.
    return SetTargetToken(target ? target->lifeToken() : nullptr);
}

Tween& Tween::SetTargetToken(const std::shared_ptr<LifeToken>& token) {
    if (state_) state_->target = token;
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (state_) state_->onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (state_) state_->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::Play() {
    if (state_) {
        if (state_->forward)
            state_->PlayForward();
        else
            state_->PlayBackward();
    }
    return *this;
}

Tween& Tween::Pause() {
    if (state_) state_->playing = false;
    return *this;
}

Tween& Tween::PlayForward() {
    if (state_) state_->PlayForward();
    return *this;
}

Tween& Tween::PlayBackward() {
    if (state_) state_->PlayBackward();
    return *this;
}

void Tween::Complete() {
    if (state_) state_->Complete();
}

void Tween::Kill(bool complete) {
    if (!state_) return;
    // A kept tween that has already ended is not completed again, which would repeat its
    // callbacks.
    if (complete && !state_->complete) state_->Complete();
    state_->killed = true;
}

bool Tween::IsActive() const { return state_ && !state_->killed; }
bool Tween::IsPlaying() const { return IsActive() && state_->playing; }
bool Tween::IsComplete() const { return state_ && state_->complete; }
float Tween::Elapsed() const { return state_ ? static_cast<float>(state_->position) : 0.0f; }
float Tween::Duration() const { return state_ ? state_->duration : 0.0f; }
const std::string& Tween::Id() const { return state_ ? state_->id : kNoId; }

}  // namespace engine
