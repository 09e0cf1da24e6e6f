/*
 * Answers consent requests from one stored integer and one flag in memory. The integer outlives
 * the run, while the flag starts false each time, so an update has to come before a form can
 * record consent.
 */
#include "platform/services/LocalConsentService.h"

namespace engine {

namespace {
constexpr const char* CONSENT_KEY = "consent_obtained";
}

std::optional<ConsentError> LocalConsentService::UpdateAnswer() {
    informationCurrent_ = true;
    return std::nullopt;
}

bool LocalConsentService::CanRequestAdsNow() const {
    return state_.GetInt(CONSENT_KEY, 0) == 1;
}

ConsentService::FormAnswer LocalConsentService::ConsentFormAnswer() {
    // Once consent is stored, later forms stop here until a reset.
    if (!informationCurrent_ || CanRequestAdsNow()) return {};
    // A failed write still counts as a form shown, now with an error.
    if (!state_.SetInt(CONSENT_KEY, 1)) return {ConsentError{"Consent could not be stored."}, true};
    return {std::nullopt, true};
}

PrivacyOptionsRequirementStatus LocalConsentService::PrivacyStatusNow() const {
    return informationCurrent_ ? PrivacyOptionsRequirementStatus::Required
                               : PrivacyOptionsRequirementStatus::Unknown;
}

void LocalConsentService::ResetState() {
    state_.Clear();
    informationCurrent_ = false;
}

}  // namespace engine
