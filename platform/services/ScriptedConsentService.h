#pragma once

#include "platform/services/ConsentService.h"

namespace engine {

/// A consent service that tests drive: what each call answers (read when the answer is given,
/// so it can change between calls), and when answers come.
class ScriptedConsentService final : public ConsentService {
public:
    void SetUpdateError(std::optional<std::string> message) { updateError_ = std::move(message); }
    void SetCanRequestAds(bool canRequestAds) { canRequestAds_ = canRequestAds; }
    /// The consent form's answer: shown or not, and its error.
    void SetFormAnswer(bool shown, std::optional<std::string> error = std::nullopt) {
        formShown_ = shown;
        formError_ = std::move(error);
    }
    void SetPrivacyStatus(PrivacyOptionsRequirementStatus status) { privacyStatus_ = status; }
    void SetPrivacyFormError(std::optional<std::string> message) {
        privacyFormError_ = std::move(message);
    }
    /// 0 answers inside the call, n > 0 n frames later.
    void SetAnswerDelayFrames(int frames) { delay_ = frames < 0 ? 0 : frames; }
    /// Keeps every later answer until ReleaseAnswers().
    void HoldAnswers() { delay_ = AnswerQueue::HOLD; }
    void ReleaseAnswers() { answers_.Release(); }

protected:
    std::optional<ConsentError> UpdateAnswer() override { return Error(updateError_); }
    bool CanRequestAdsNow() const override { return canRequestAds_; }
    FormAnswer ConsentFormAnswer() override { return {Error(formError_), formShown_}; }
    PrivacyOptionsRequirementStatus PrivacyStatusNow() const override { return privacyStatus_; }
    std::optional<ConsentError> PrivacyFormAnswer() override { return Error(privacyFormError_); }
    void ResetState() override {}
    int AnswerDelayFrames() const override { return delay_; }

private:
    static std::optional<ConsentError> Error(const std::optional<std::string>& message) {
        if (!message) return std::nullopt;
        return ConsentError{*message};
    }

    std::optional<std::string> updateError_;
    bool canRequestAds_ = true;
    bool formShown_ = false;
    std::optional<std::string> formError_;
    PrivacyOptionsRequirementStatus privacyStatus_ = PrivacyOptionsRequirementStatus::NotRequired;
    std::optional<std::string> privacyFormError_;
    int delay_ = 1;
};

}  // namespace engine
