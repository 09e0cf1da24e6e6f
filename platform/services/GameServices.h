#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/services/AnswerQueue.h"
#include "platform/services/SavedGames.h"

namespace engine {

/// Answer of a manual sign-in to the platform's game services.
enum class SignInStatus { Success, InternalError, Canceled };

std::string_view SignInStatusName(SignInStatus status);

/// Stand-in for the platform's game services: activation as the platform's social service,
/// automatic and manual sign-in of the local player, the signed-in state and the achievements
/// screen. Answers come on the main thread on a later frame (one frame later unless an
/// implementation says otherwise), like the analytics SDK's.
///
/// Get() gives the implementation of the running engine: LocalGameServices unless something
/// was put in its place with Use<T>() (tests use ScriptedGameServices).
class GameServices {
public:
    virtual ~GameServices() = default;

    static GameServices& Get();
    /// Puts a new T in place of the engine's implementation and returns it. Answers still
    /// pending with the old one are dropped.
    template <class T, class... Args>
    static T& Use(Args&&... args) {
        auto impl = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *impl;
        Install(std::move(impl));
        return ref;
    }

    /// Makes these services the platform's social service.
    void Activate();
    bool activated() const { return activated_; }
    int activations() const { return activations_; }

    /// Signs the local player in without asking them; onDone gets true when signed in.
    void Authenticate(std::function<void(bool)> onDone);
    /// Asks the player to sign in; onDone gets the status.
    void ManuallyAuthenticate(std::function<void(SignInStatus)> onDone);
    /// The local player is signed in.
    bool IsAuthenticated() const { return signedIn_; }

    /// Opens the platform's achievements screen (recorded).
    void ShowAchievementsUI();
    int achievementsScreensShown() const { return achievementsShown_; }

    int automaticSignIns() const { return automaticSignIns_; }
    int manualSignIns() const { return manualSignIns_; }
    bool answerPending() const { return answers_.pending(); }

    /// Runs the answers that are due; the engine calls it once per frame.
    void AnswerDue();

    // ---- achievement progress ----

    /// One progress report as the platform received it.
    struct ProgressReport {
        std::string id;
        double percent = 0.0;
    };
    /// Reports an achievement's progress (100 completes it); onDone gets true when the report
    /// was taken, which needs a signed-in player.
    void ReportProgress(std::string id, double percent, std::function<void(bool)> onDone);
    const std::vector<ProgressReport>& progressReports() const { return progressReports_; }

    // ---- activation that can fail, sign-in with a status, saved games ----

    /// Activate() that reports a failure: false with the platform's message, not activated.
    bool TryActivate(std::string& error);
    /// The automatic sign-in answered with a status; false with a message (and no answer)
    /// when it could not start.
    bool AuthenticateWithStatus(std::function<void(SignInStatus)> onDone, std::string& startError);
    /// The platform's saved games (LocalSavedGames unless an implementation puts its own).
    SavedGames& SavedGame();
    /// The platform has a local player; signed in only when IsAuthenticated() too.
    bool HasLocalPlayer() const { return HasLocalPlayerAnswer(); }

protected:
    virtual bool HasLocalPlayerAnswer() const { return true; }
    /// Empty when activation works, else the platform's message.
    virtual std::string ActivationError() { return {}; }
    /// Empty when a sign-in can start, else the platform's message.
    virtual std::string SignInStartError() { return {}; }
    /// What an automatic sign-in with a status answers.
    virtual SignInStatus AutomaticSignInStatus() {
        return AutomaticSignInAnswer() ? SignInStatus::Success : SignInStatus::Canceled;
    }
    template <class T>
    T& UseSavedGames() {
        auto impl = std::make_unique<T>();
        T& ref = *impl;
        savedGames_ = std::move(impl);
        return ref;
    }

    /// What an automatic sign-in answers.
    virtual bool AutomaticSignInAnswer() = 0;
    /// What a manual sign-in answers.
    virtual SignInStatus ManualSignInAnswer() = 0;
    /// Frames until an answer, at least 1; a negative value holds answers for good.
    virtual int AnswerDelayFrames() const { return 1; }

    void SetSignedIn(bool signedIn) { signedIn_ = signedIn; }
    /// A report of a signed-in player, for an implementation to keep; false when it could not
    /// be kept, and the report then answers not taken.
    virtual bool KeepProgress(const ProgressReport& report) {
        (void)report;
        return true;
    }

private:
    static void Install(std::unique_ptr<GameServices> impl);
    void Queue(std::function<void()> answer);

    bool activated_ = false;
    int activations_ = 0;
    bool signedIn_ = false;
    int achievementsShown_ = 0;
    int automaticSignIns_ = 0;
    int manualSignIns_ = 0;
    AnswerQueue answers_;
    std::vector<ProgressReport> progressReports_;
    std::unique_ptr<SavedGames> savedGames_;
};

}  // namespace engine
