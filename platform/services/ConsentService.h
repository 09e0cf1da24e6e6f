#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/services/AnswerQueue.h"
#include "platform/services/ServiceSlot.h"

namespace engine {

class LocalConsentService;

/// Whether the user must be offered the privacy-options form.
enum class PrivacyOptionsRequirementStatus { Required, NotRequired, Unknown };

/// What a consent-information update is asked with.
struct ConsentRequestParameters {
    bool TagForUnderAgeOfConsent = false;
};

/// An error answer of the consent service.
struct ConsentError {
    std::string Message;
};

using ConsentCallback = std::function<void(std::optional<ConsentError>)>;

/// Stand-in for the advertising SDK's user-consent service: consent-information update, whether
/// ads may be requested, the consent form when one is required, the privacy-options status and
/// form, and the reset of the stored consent. Answers come on the main thread, one frame later
/// unless an implementation says otherwise; each is decided when it is given.
///
/// Get() gives LocalConsentService unless something was put in its place with Use<T>() (tests
/// use ScriptedConsentService).
class ConsentService {
public:
    virtual ~ConsentService() = default;

    static ConsentService& Get();
    template <class T, class... Args>
    static T& Use(Args&&... args) {
        return ServiceSlot<ConsentService, LocalConsentService>::Use<T>(
            std::forward<Args>(args)...);
    }

    void Update(const ConsentRequestParameters& parameters, ConsentCallback onDone);
    bool CanRequestAds() const { return CanRequestAdsNow(); }
    /// Shows the consent form only when the service requires one; onDone gets its error or none.
    void LoadAndShowConsentFormIfRequired(ConsentCallback onDone);
    PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() const {
        return PrivacyStatusNow();
    }
    void ShowPrivacyOptionsForm(ConsentCallback onDone);
    /// Forgets the stored consent state.
    void Reset();

    int updates() const { return updates_; }
    /// Parameters of the last update, if any.
    const std::optional<ConsentRequestParameters>& lastParameters() const {
        return lastParameters_;
    }
    int formRequests() const { return formRequests_; }
    int consentFormsShown() const { return consentFormsShown_; }
    int privacyFormsShown() const { return privacyFormsShown_; }
    int resets() const { return resets_; }
    bool answerPending() const { return answers_.pending(); }

    void AnswerDue() { answers_.AnswerDue(); }

protected:
    struct FormAnswer {
        std::optional<ConsentError> error;
        bool shown = false;
    };
    virtual std::optional<ConsentError> UpdateAnswer() = 0;
    virtual bool CanRequestAdsNow() const = 0;
    virtual FormAnswer ConsentFormAnswer() = 0;
    virtual PrivacyOptionsRequirementStatus PrivacyStatusNow() const = 0;
    virtual std::optional<ConsentError> PrivacyFormAnswer() = 0;
    virtual void ResetState() = 0;
    /// 0 answers inside the call, n > 0 n frames later, AnswerQueue::HOLD until released.
    virtual int AnswerDelayFrames() const { return 1; }

    AnswerQueue answers_;

private:
    int updates_ = 0;
    std::optional<ConsentRequestParameters> lastParameters_;
    int formRequests_ = 0;
    int consentFormsShown_ = 0;
    int privacyFormsShown_ = 0;
    int resets_ = 0;
};

}  // namespace engine
