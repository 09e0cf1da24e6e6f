#pragma once

#include "platform/services/ConsentService.h"
#include "platform/services/ServiceStateFile.h"

namespace engine {

/// The consent service on this machine: updates always succeed, the first consent form shown
/// records the user's consent in "consent_state.json" of the persistent folder, ads may be
/// requested once consent is recorded, and privacy options are required once the information
/// is current. A reset deletes the file.
class LocalConsentService final : public ConsentService {
public:
    static constexpr const char* STATE_FILE = "consent_state.json";

protected:
    std::optional<ConsentError> UpdateAnswer() override;
    bool CanRequestAdsNow() const override;
    FormAnswer ConsentFormAnswer() override;
    PrivacyOptionsRequirementStatus PrivacyStatusNow() const override;
    std::optional<ConsentError> PrivacyFormAnswer() override { return std::nullopt; }
    void ResetState() override;

private:
    ServiceStateFile state_{STATE_FILE};
    bool informationCurrent_ = false;
};

}  // namespace engine
