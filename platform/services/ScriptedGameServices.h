#pragma once

#include "platform/services/GameServices.h"

namespace engine {

/// Game services that tests drive: what each sign-in answers, after how many frames (or
/// never), and the signed-in state directly.
class ScriptedGameServices final : public GameServices {
public:
    void SetAutomaticSignInAnswer(bool signedIn) { automatic_ = signedIn; }
    void SetManualSignInAnswer(SignInStatus status) { manual_ = status; }
    /// Frames between a request and its answer; at least 1. NeverAnswer() holds every answer.
    void SetAnswerDelayFrames(int frames) { delay_ = frames < 1 ? 1 : frames; }
    void NeverAnswer() { delay_ = -1; }
    using GameServices::SetSignedIn;

protected:
    bool AutomaticSignInAnswer() override { return automatic_; }
    SignInStatus ManualSignInAnswer() override { return manual_; }
    int AnswerDelayFrames() const override { return delay_; }

private:
    bool automatic_ = true;
    SignInStatus manual_ = SignInStatus::Success;
    int delay_ = 1;
};

}  // namespace engine
