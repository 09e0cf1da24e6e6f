/*
 * Counts consent requests and queues their answers, leaving the outcome to the virtual methods of
 * the implementation. Those are called when the answer runs, not when the request is made, so
 * state changed in between affects the result.
 */
#include "platform/services/ConsentService.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/services/LocalConsentService.h"

namespace engine {

ConsentService& ConsentService::Get() {
    return ServiceSlot<ConsentService, LocalConsentService>::Get();
}

void ConsentService::Update(const ConsentRequestParameters& parameters, ConsentCallback onDone) {
    ++updates_;
    // Stored before Post, because with a delay of 0 UpdateAnswer runs inside this call.
    lastParameters_ = parameters;
    answers_.Post(AnswerDelayFrames(), [this, onDone = std::move(onDone)] {
        std::optional<ConsentError> error = UpdateAnswer();
        if (onDone) onDone(std::move(error));
    });
}

void ConsentService::LoadAndShowConsentFormIfRequired(ConsentCallback onDone) {
    ++formRequests_;
    answers_.Post(AnswerDelayFrames(), [this, onDone = std::move(onDone)] {
        FormAnswer answer = ConsentFormAnswer();
        // Counts only forms really shown, whereas privacyFormsShown_ rises at the request.
        if (answer.shown) {
            ++consentFormsShown_;
            Log::Info("[Consent] consent form shown");
        }
        if (onDone) onDone(std::move(answer.error));
    });
}

void ConsentService::ShowPrivacyOptionsForm(ConsentCallback onDone) {
    ++privacyFormsShown_;
    answers_.Post(AnswerDelayFrames(), [this, onDone = std::move(onDone)] {
        std::optional<ConsentError> error = PrivacyFormAnswer();
        if (onDone) onDone(std::move(error));
    });
}

void ConsentService::Reset() {
    // The other counters and lastParameters_ are not cleared here.
    ++resets_;
    ResetState();
}

}  // namespace engine
