// The consent flow on the player record: one update per flow, the SDK started once when ads may
// be requested, the analytics events, and the 10-second retry on game time.
#include <gtest/gtest.h>

#include "platform/core/SceneManager.h"
#include "tests/game/consent/ConsentFixture.h"

using namespace engine;
using Strings = std::vector<std::string>;

namespace consent_test {
namespace {

using ConsentFlowTest = ConsentFixture;

TEST_F(ConsentFlowTest, ASuccessfulFlowSendsItsEventThenStartsTheSdkOnce) {
    record->SetTestVehicle(4);
    record->Initialize();
    record->InitializeAdsAndConsentIfNeeded();  // the same frame: one update only
    EXPECT_EQ(record->TestVehicle(), 0);
    EXPECT_EQ(consent->updates(), 1);
    ASSERT_TRUE(consent->lastParameters());
    EXPECT_FALSE(consent->lastParameters()->TagForUnderAgeOfConsent);
    Step(5);
    EXPECT_TRUE(record->ConsentFlowFinished);
    EXPECT_TRUE(record->AdsSdkReady);
    EXPECT_TRUE(record->_initializedConsent);
    EXPECT_EQ(Events(), (Strings{"consent_flow_finished", "mobile_ads_initialized"}));
    EXPECT_EQ(IntParameter("consent_flow_finished", "can_request_ads"), 1);
    EXPECT_EQ(TextParameter("consent_flow_finished", "app_version"), "1.2.3");
    EXPECT_EQ(TextParameter("mobile_ads_initialized", "app_version"), "1.2.3");

    // Later starts of the menu and the HUD find the flow done.
    record->Initialize();
    Step(5);
    EXPECT_EQ(consent->updates(), 1);
    // Even a flow run again by force never asks the SDK a second time.
    record->_adsInitializationStarted = false;
    record->InitializeAdsAndConsentIfNeeded();
    Step(5);
    EXPECT_EQ(consent->updates(), 2);
    EXPECT_EQ(ads->initializeCalls(), 1);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(ConsentFlowTest, AnInformationErrorWithAdsAllowedStartsTheSdkWithoutTheEvent) {
    consent->SetUpdateError("timeout");
    record->InitializeAdsAndConsentIfNeeded();
    Step(5);
    EXPECT_EQ(consent->formRequests(), 0);
    EXPECT_TRUE(record->ConsentFlowFinished);
    EXPECT_EQ(ads->initializeCalls(), 1);
    EXPECT_EQ(Events(), (Strings{"mobile_ads_initialized"}));
    EXPECT_EQ(Lines(LogLevel::Error), (Strings{"[ConsentService] Consent update error: timeout"}));
    EXPECT_FALSE(record->IsInvoking("InitializeAdsAndConsentIfNeeded"));
}

TEST_F(ConsentFlowTest, AFormErrorWithAdsAllowedStillSendsTheEventWithOne) {
    consent->SetFormAnswer(true, "dismissed");
    record->InitializeAdsAndConsentIfNeeded();
    Step(5);
    EXPECT_EQ(Events(), (Strings{"consent_flow_finished", "mobile_ads_initialized"}));
    EXPECT_EQ(IntParameter("consent_flow_finished", "can_request_ads"), 1);
    EXPECT_EQ(Lines(LogLevel::Error), (Strings{"[ConsentService] Consent form error: dismissed"}));
}

TEST_F(ConsentFlowTest, AdsDisallowedWithoutAnErrorEndTheFlowWithEventZeroAndNoRetry) {
    consent->SetCanRequestAds(false);
    record->InitializeAdsAndConsentIfNeeded();
    Step(5);
    EXPECT_EQ(Events(), (Strings{"consent_flow_finished"}));
    EXPECT_EQ(IntParameter("consent_flow_finished", "can_request_ads"), 0);
    EXPECT_EQ(ads->initializeCalls(), 0);
    StepSeconds(25.0f);
    EXPECT_EQ(consent->updates(), 1);
    record->InitializeAdsAndConsentIfNeeded();
    EXPECT_EQ(consent->updates(), 1);
}

TEST_F(ConsentFlowTest, AFailureWithAdsDisallowedRetriesTenSecondsLaterUntilItSucceeds) {
    consent->SetCanRequestAds(false);
    consent->SetFormAnswer(true, "no network");
    record->InitializeAdsAndConsentIfNeeded();
    Step();  // the update answers
    Step();  // the form answers: a retry in 10 s
    const float failedAt = Time::time();
    EXPECT_TRUE(Events().empty());
    EXPECT_FALSE(record->_adsInitializationStarted);
    ASSERT_TRUE(StepUntil([&] { return consent->updates() == 2; }, 900));
    EXPECT_NEAR(Time::time() - failedAt, 10.0f, 0.05f);

    // This try fails too; the next one succeeds and sends the event then.
    Step(2);
    EXPECT_TRUE(Events().empty());
    consent->SetFormAnswer(false);
    consent->SetCanRequestAds(true);
    StepSeconds(10.1f);
    EXPECT_EQ(consent->updates(), 3);
    EXPECT_EQ(Events(), (Strings{"consent_flow_finished", "mobile_ads_initialized"}));
    EXPECT_EQ(IntParameter("consent_flow_finished", "can_request_ads"), 1);
    StepSeconds(30.0f);
    EXPECT_EQ(consent->updates(), 3) << "no retry after a success";
}

TEST_F(ConsentFlowTest, TheRetryWaitsWhileTheGameIsPaused) {
    consent->SetCanRequestAds(false);
    consent->SetUpdateError("offline");
    record->InitializeAdsAndConsentIfNeeded();
    Step();
    Time::SetTimeScale(0.0f);
    StepSeconds(30.0f);
    EXPECT_EQ(consent->updates(), 1);
    Time::SetTimeScale(1.0f);
    StepSeconds(10.1f);
    EXPECT_EQ(consent->updates(), 2);
}

// Every menu and HUD start asks for the flow. A start while a retry is pending runs the flow at
// once and takes that retry's place, so an offline launch keeps one retry chain across scene
// loads rather than one more per start.
TEST_F(ConsentFlowTest, StartsWhileARetryIsPendingKeepOneRetryChainAcrossSceneLoads) {
    SceneManager::Register("Scene", [] { GameObject::Create("Content"); });
    consent->SetCanRequestAds(false);
    consent->SetUpdateError("offline");
    record->InitializeAdsAndConsentIfNeeded();
    Step(2);
    for (int start = 0; start < 4; ++start) {
        StepSeconds(3.0f);
        SceneManager::LoadScene("Scene");
        Step();
        record->InitializeAdsAndConsentIfNeeded();  // the new scene's start
        Step(2);
    }
    const int afterStarts = consent->updates();
    EXPECT_EQ(afterStarts, 5) << "the first flow and one per start";
    StepSeconds(35.0f);
    EXPECT_EQ(consent->updates(), afterStarts + 3) << "one retry per 10 s";
}

}  // namespace
}  // namespace consent_test
