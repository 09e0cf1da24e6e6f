#pragma once

#include <optional>
#include <string>

#include "platform/services/GameServices.h"
#include "platform/services/ScriptedSavedGames.h"

namespace engine {

/// Game services that tests drive: what each sign-in answers, after how many frames (or
/// never), and the signed-in state directly.
class ScriptedGameServices final : public GameServices {
public:
    // ---- activation, status sign-in and saved games ----
    ScriptedGameServices() : scriptedSavedGames_(&UseSavedGames<ScriptedSavedGames>()) {}
    /// A non-empty message makes activation fail with it.
    void SetActivationError(std::string message) { activationError_ = std::move(message); }
    /// A non-empty message makes sign-ins with a status fail to start with it.
    void SetSignInStartError(std::string message) { signInStartError_ = std::move(message); }
    /// What the automatic sign-in with a status answers (by default as the automatic answer).
    void SetAutomaticSignInStatus(SignInStatus status) { automaticStatus_ = status; }
    ScriptedSavedGames& savedGames() { return *scriptedSavedGames_; }
    /// False: the platform has no local player (nobody counts as signed in).
    void SetHasLocalPlayer(bool present) { hasLocalPlayer_ = present; }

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
    std::string ActivationError() override { return activationError_; }
    std::string SignInStartError() override { return signInStartError_; }
    SignInStatus AutomaticSignInStatus() override {
        return automaticStatus_.value_or(automatic_ ? SignInStatus::Success : SignInStatus::Canceled);
    }

private:
    bool HasLocalPlayerAnswer() const override { return hasLocalPlayer_; }

    ScriptedSavedGames* scriptedSavedGames_;
    bool hasLocalPlayer_ = true;
    std::string activationError_;
    std::string signInStartError_;
    std::optional<SignInStatus> automaticStatus_;
    bool automatic_ = true;
    SignInStatus manual_ = SignInStatus::Success;
    int delay_ = 1;
};

}  // namespace engine
