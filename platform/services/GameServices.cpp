/*
 * Runs sign-in, achievement progress and saved games against one replaceable implementation held
 * by an engine service. Requests are counted or recorded at once, while their outcome is worked
 * out later, inside a queued answer that the host's frame hook sets off through AnswerDue.
 * signedIn_ links the two sides: a successful sign-in answer sets it, and progress answers need
 * it.
 */
#include "platform/services/GameServices.h"

#include <algorithm>
#include <utility>

#include "platform/core/Log.h"
#include "platform/services/LocalGameServices.h"
#include "platform/services/LocalSavedGames.h"

namespace engine {

namespace {

/// Holds the engine's implementation and answers it each frame.
class GameServicesHost final : public EngineService {
public:
    GameServicesHost() {
        // The hooks die with the engine, before its services, so `this` outlives the hook.
        Engine::Get().AddHook(FramePhase::AfterRoutines, [this] {
            // impl is looked up on each frame, so a newly installed implementation is answered
            // without another hook.
            if (impl) impl->AnswerDue();
        });
    }
    std::unique_ptr<GameServices> impl;
};

GameServicesHost& Host() { return Engine::Get().GetService<GameServicesHost>(); }

}  // namespace

std::string_view SignInStatusName(SignInStatus status) {
    switch (status) {
        case SignInStatus::Success:
            return "Success";
        case SignInStatus::InternalError:
            return "InternalError";
        case SignInStatus::Canceled:
            return "Canceled";
    }
    return "InternalError";
}

GameServices& GameServices::Get() {
    GameServicesHost& host = Host();
    if (!host.impl) host.impl = std::make_unique<LocalGameServices>();
    return *host.impl;
}

// Destroys the previous implementation, so references obtained from Get() before this call dangle.
// After installing null, the next Get() makes a LocalGameServices.
void GameServices::Install(std::unique_ptr<GameServices> impl) { Host().impl = std::move(impl); }

void GameServices::Activate() {
    ++activations_;
    activated_ = true;
}

void GameServices::Authenticate(std::function<void(bool)> onDone) {
    ++automaticSignIns_;
    Queue([this, onDone = std::move(onDone)] {
        const bool ok = AutomaticSignInAnswer();
        // Set before onDone runs, so the callback already sees the new state. A failed attempt
        // does not clear an earlier sign-in.
        if (ok) signedIn_ = true;
        Log::Info(std::string("[GameServices] automatic sign-in: ") + (ok ? "signed in" : "not signed in"));
        if (onDone) onDone(ok);
    });
}

void GameServices::ManuallyAuthenticate(std::function<void(SignInStatus)> onDone) {
    ++manualSignIns_;
    Queue([this, onDone = std::move(onDone)] {
        const SignInStatus status = ManualSignInAnswer();
        if (status == SignInStatus::Success) signedIn_ = true;
        Log::Info("[GameServices] manual sign-in: " + std::string(SignInStatusName(status)));
        if (onDone) onDone(status);
    });
}

void GameServices::ShowAchievementsUI() {
    ++achievementsShown_;
    Log::Info("[GameServices] achievements screen shown");
}

void GameServices::ReportProgress(std::string id, double percent, std::function<void(bool)> onDone) {
    // The id is copied here first, because the next statement moves it away. The report is
    // recorded even if it is later not taken.
    progressReports_.push_back({id, percent});
    Queue([this, report = ProgressReport{std::move(id), percent}, onDone = std::move(onDone)] {
        // Sign-in is tested when the answer runs, so a sign-in answered earlier in the same frame
        // counts. KeepProgress is not called without it.
        const bool taken = signedIn_ && KeepProgress(report);
        if (onDone) onDone(taken);
    });
}

void GameServices::Queue(std::function<void()> answer) {
    const int delay = AnswerDelayFrames();
    // A delay of 0 is raised to 1, so onDone does not run inside the request; 3 stays 3 and a
    // negative delay holds the answer.
    answers_.Post(delay < 0 ? AnswerQueue::HOLD : std::max(delay, 1), std::move(answer));
}

void GameServices::AnswerDue() {
    if (savedGames_) savedGames_->AnswerDue();
    answers_.AnswerDue();
}

// ---- activation that can fail, sign-in with a status, saved games ----

bool GameServices::TryActivate(std::string& error) {
    error = ActivationError();
    if (!error.empty()) return false;
    Activate();
    return true;
}

bool GameServices::AuthenticateWithStatus(std::function<void(SignInStatus)> onDone, std::string& startError) {
    startError = SignInStartError();
    // On a start error nothing is counted or queued, and onDone is not called; the caller learns
    // of it only from the return value and startError.
    if (!startError.empty()) return false;
    ++automaticSignIns_;
    Queue([this, onDone = std::move(onDone)] {
        const SignInStatus status = AutomaticSignInStatus();
        if (status == SignInStatus::Success) signedIn_ = true;
        Log::Info("[GameServices] automatic sign-in: " + std::string(SignInStatusName(status)));
        if (onDone) onDone(status);
    });
    return true;
}

SavedGames& GameServices::SavedGame() {
    // Made on first use; until then AnswerDue passes over saved games.
    if (!savedGames_) savedGames_ = std::make_unique<LocalSavedGames>();
    return *savedGames_;
}

}  // namespace engine
