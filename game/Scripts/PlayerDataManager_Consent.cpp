// The consent flow: consent information, the consent form when one is required, then the
// advertising SDK's start, with a retry every 10 s while the service fails and disallows ads.
#include "game/Scripts/FEAnalytics.h"
#include "game/Scripts/PlayerDataManager.h"
#include "platform/services/AdvertisingSdk.h"

namespace velbrook {

namespace {

// Invoke and CancelInvoke find the pending retry by this name, so both must use the same constant.
constexpr const char* RETRY_INVOCATION = "InitializeAdsAndConsentIfNeeded";
constexpr float RETRY_DELAY_SECONDS = 10.0f;
constexpr const char* CONSENT_PREFIX = "[ConsentService] ";
constexpr const char* ADS_PREFIX = "[MobileAds] ";

}  // namespace

void PlayerDataManager::Initialize() {
    _currentTestVehicle = 0;
    InitializeAdsAndConsentIfNeeded();
}

void PlayerDataManager::InitializeAdsAndConsentIfNeeded() {
    // The flag stays set while a flow runs and after it ends without a retry, so repeated calls do
    // nothing. ScheduleConsentRetry clears it to let the next attempt in.
    if (_adsInitializationStarted) return;
    _adsInitializationStarted = true;
    // A flow started by a menu or HUD start takes the place of a pending retry; left pending,
    // that retry would start a second chain of retries beside this flow's own.
    CancelInvoke(RETRY_INVOCATION);

    engine::ConsentRequestParameters parameters;
    parameters.TagForUnderAgeOfConsent = false;
    // The answer arrives later, perhaps after the record is gone; the callback asks self for the
    // pointer and does nothing when it gets null.
    engine::Ref<PlayerDataManager> self = this;
    engine::ConsentService::Get().Update(parameters,
                                         [self](std::optional<engine::ConsentError> error) {
                                             if (PlayerDataManager* record = self.get())
                                                 record->OnConsentInfoUpdated(error);
                                         });
}

void PlayerDataManager::OnConsentInfoUpdated(const std::optional<engine::ConsentError>& error) {
    engine::ConsentService& consent = engine::ConsentService::Get();
    if (error) {
        engine::Log::Error(std::string(CONSENT_PREFIX) + "Consent update error: " + error->Message);
        // Set on failure too, even when a retry follows: true says that a flow has come to an end,
        // not that consent was given.
        ConsentFlowFinished = true;
        // A failed update need not block ads; the service may still allow them, and then no retry
        // is needed.
        if (consent.CanRequestAds())
            InitializeMobileAds();
        else
            ScheduleConsentRetry();
        return;
    }
    engine::Ref<PlayerDataManager> self = this;
    consent.LoadAndShowConsentFormIfRequired([self](std::optional<engine::ConsentError> formError) {
        if (PlayerDataManager* record = self.get()) record->OnConsentFormDismissed(formError);
    });
}

// Has three endings. An error with ads disallowed schedules a retry and logs no analytics event;
// an error with ads allowed goes on as a success does; no error with ads disallowed logs the
// outcome and ends without a retry.
void PlayerDataManager::OnConsentFormDismissed(const std::optional<engine::ConsentError>& error) {
    engine::ConsentService& consent = engine::ConsentService::Get();
    ConsentFlowFinished = true;
    if (error) {
        engine::Log::Error(std::string(CONSENT_PREFIX) + "Consent form error: " + error->Message);
        if (!consent.CanRequestAds()) {
            ScheduleConsentRetry();
            return;
        }
    }
    const bool canRequestAds = consent.CanRequestAds();
    FEAnalytics::Log("consent_flow_finished",
                     {{"can_request_ads", std::int64_t{canRequestAds ? 1 : 0}},
                      {"app_version", engine::Application::version()}});
    if (canRequestAds)
        InitializeMobileAds();
    else
        engine::Log::Info(std::string(ADS_PREFIX) +
                          "Ads cannot be requested after the consent step.");
}

void PlayerDataManager::ScheduleConsentRetry() {
    // Must be cleared before the retry fires, or the guard in InitializeAdsAndConsentIfNeeded
    // would return at once and the chain of retries would stop.
    _adsInitializationStarted = false;
    Invoke(RETRY_INVOCATION, RETRY_DELAY_SECONDS, [this] { InitializeAdsAndConsentIfNeeded(); });
}

void PlayerDataManager::InitializeMobileAds() {
    if (_mobileAdsInitialized) return;
    // Set before the SDK answers, so a second request made during the start does not initialize it
    // again. It means requested; AdsSdkReady means the SDK has reported back.
    _mobileAdsInitialized = true;
    engine::Ref<PlayerDataManager> self = this;
    engine::AdvertisingSdk::Get().Initialize([self] {
        if (PlayerDataManager* record = self.get()) record->OnMobileAdsInitialized();
    });
}

void PlayerDataManager::OnMobileAdsInitialized() {
    AdsSdkReady = true;
    _initializedConsent = true;
    FEAnalytics::Log("mobile_ads_initialized", {{"app_version", engine::Application::version()}});
}

}  // namespace velbrook
