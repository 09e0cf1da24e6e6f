// The consent service stand-in: locally, the first form records consent in the persistent
// folder and a reset forgets it; scripted, each answer is set by the test and comes on a later
// frame, inside the call or when released.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/core/AtomicFile.h"

#include "platform/services/ConsentService.h"
#include "platform/services/LocalConsentService.h"
#include "platform/services/ScriptedConsentService.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class ConsentServiceTest : public testing_support::EngineFixture {};

TEST_F(ConsentServiceTest, LocallyTheFirstFormRecordsConsentUntilAReset) {
    ConsentService& consent = ConsentService::Get();
    // No Use call has been made, so Get hands out the local service. The test depends on its state
    // file and its rules, and the cast stops it at once if another kind is active.
    ASSERT_NE(dynamic_cast<LocalConsentService*>(&consent), nullptr);
    const auto file = dataDir / LocalConsentService::STATE_FILE;
    EXPECT_EQ(consent.GetPrivacyOptionsRequirementStatus(),
              PrivacyOptionsRequirementStatus::Unknown);
    EXPECT_FALSE(consent.CanRequestAds());

    // The outer optional tells whether the callback has run, the inner one whether it carried an
    // error. A filled `updated` whose content is empty is therefore an answer without an error.
    std::optional<std::optional<ConsentError>> updated, formed;
    consent.Update({}, [&](std::optional<ConsentError> e) { updated = e; });
    EXPECT_FALSE(updated) << "never within the call";
    Step();
    ASSERT_TRUE(updated);
    EXPECT_FALSE(*updated);
    EXPECT_EQ(consent.GetPrivacyOptionsRequirementStatus(),
              PrivacyOptionsRequirementStatus::Required);
    consent.LoadAndShowConsentFormIfRequired([&](std::optional<ConsentError> e) { formed = e; });
    Step();
    ASSERT_TRUE(formed);
    EXPECT_FALSE(*formed);
    EXPECT_EQ(consent.consentFormsShown(), 1);
    EXPECT_TRUE(consent.CanRequestAds());
    EXPECT_TRUE(std::filesystem::exists(file));

    // Consent already given: no second form.
    consent.LoadAndShowConsentFormIfRequired({});
    Step();
    // Both requests are counted, but the second shows nothing, so the two counters part here: 2
    // requests, 1 form.
    EXPECT_EQ(consent.formRequests(), 2);
    EXPECT_EQ(consent.consentFormsShown(), 1);

    consent.Reset();
    EXPECT_EQ(consent.resets(), 1);
    // No frame passes after the reset: the permission, the file and the status are all expected to
    // be gone when the call returns.
    EXPECT_FALSE(consent.CanRequestAds());
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(consent.GetPrivacyOptionsRequirementStatus(),
              PrivacyOptionsRequirementStatus::Unknown);
}

TEST_F(ConsentServiceTest, LocallyAConsentThatCannotBeStoredAnswersAFormErrorAndKeepsTheOldFile) {
    ConsentService& consent = ConsentService::Get();
    const auto file = dataDir / LocalConsentService::STATE_FILE;
    // The stream is a temporary, so the file is closed and complete before the service is asked.
    // The same text is compared at the end, and a rewrite that only changed the spacing would fail
    // there.
    std::ofstream(file) << R"({"consent_obtained": 0})";
    consent.Update({}, {});
    Step();
    // The hook is asked at each file step. A nonzero errno makes that step fail and 0 lets it go
    // on, so here only the sync fails, before the new content has taken the old file's place.
    AtomicFile::SetFaultHookForTesting(
        [](AtomicFile::Step step, const std::string&) { return step == AtomicFile::Step::Sync ? ENOSPC : 0; });
    std::optional<std::optional<ConsentError>> formed;
    consent.LoadAndShowConsentFormIfRequired([&](std::optional<ConsentError> e) { formed = e; });
    Step();
    // The hook is removed before the first ASSERT, because a failed ASSERT leaves the test at once
    // and would skip the removal.
    AtomicFile::SetFaultHookForTesting({});
    ASSERT_TRUE(formed && *formed);
    EXPECT_EQ((*formed)->Message, "Consent could not be stored.");
    EXPECT_FALSE(consent.CanRequestAds());
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), R"({"consent_obtained": 0})");
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
}

TEST_F(ConsentServiceTest, ScriptedAnswersAreReadWhenGivenAndComeLaterNowOrWhenReleased) {
    // Use makes the scripted service the current one and returns it with its own type, which gives
    // access to the setters that the ConsentService interface is not used for here.
    auto& consent = ConsentService::Use<ScriptedConsentService>();
    EXPECT_EQ(&ConsentService::Get(), &consent);

    // With a delay of 3, two frames after the update bring nothing and the third brings the
    // answer.
    consent.SetAnswerDelayFrames(3);
    std::optional<std::optional<ConsentError>> got;
    ConsentRequestParameters parameters;
    parameters.TagForUnderAgeOfConsent = true;
    consent.Update(parameters, [&](std::optional<ConsentError> e) { got = e; });
    ASSERT_TRUE(consent.lastParameters());
    EXPECT_TRUE(consent.lastParameters()->TagForUnderAgeOfConsent);
    consent.SetUpdateError("offline");  // read when the answer is given
    Step(2);
    EXPECT_FALSE(got);
    Step();
    ASSERT_TRUE(got && *got);
    EXPECT_EQ((*got)->Message, "offline");

    consent.SetAnswerDelayFrames(0);
    // The variable still holds the "offline" answer. Unless emptied before the call, it would pass
    // as the new answer, which now comes before the call returns.
    got.reset();
    consent.SetFormAnswer(true, "form failed");
    consent.LoadAndShowConsentFormIfRequired([&](std::optional<ConsentError> e) { got = e; });
    ASSERT_TRUE(got && *got) << "answered inside the call";
    EXPECT_EQ((*got)->Message, "form failed");
    // A form that answers with an error still counts as shown, because the scripted answer says so
    // separately from its message.
    EXPECT_EQ(consent.consentFormsShown(), 1);

    consent.HoldAnswers();
    got.reset();
    consent.ShowPrivacyOptionsForm([&](std::optional<ConsentError> e) { got = e; });
    // A held answer is not a long delay: no number of frames brings it, only the release, which
    // delivers it before returning and needs no further step.
    Step(100);
    EXPECT_FALSE(got);
    EXPECT_TRUE(consent.answerPending());
    consent.ReleaseAnswers();
    ASSERT_TRUE(got);
    // The "form failed" error set above belongs to the consent form; the privacy options form
    // answers without one.
    EXPECT_FALSE(*got);
    EXPECT_FALSE(consent.answerPending());

    consent.SetCanRequestAds(false);
    EXPECT_FALSE(consent.CanRequestAds());
    consent.SetPrivacyStatus(PrivacyOptionsRequirementStatus::Required);
    EXPECT_EQ(consent.GetPrivacyOptionsRequirementStatus(),
              PrivacyOptionsRequirementStatus::Required);
}

TEST_F(ConsentServiceTest, AnswersOwedByAReplacedServiceAreDropped) {
    auto& first = ConsentService::Use<ScriptedConsentService>();
    bool answered = false;
    first.Update({}, [&](std::optional<ConsentError>) { answered = true; });
    // Replacing a service with another of the same type is still a replacement: the new one does
    // not take over the answer the first one owed, so the frames below bring nothing.
    ConsentService::Use<ScriptedConsentService>();
    Step(5);
    EXPECT_FALSE(answered);
}

}  // namespace
