// The cloud-save manager's basic operations and the platform provider's answers.
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "tests/game/cloud/CloudFixture.h"

using namespace engine;

namespace cloud_test {
namespace {

/// A provider that is ready and answers every load and save with one error text.
class ErrorTextProvider final : public velbrook::ICloudSaveProvider {
public:
    explicit ErrorTextProvider(std::string text) : text_(std::move(text)) {}
    bool IsInitialized() const override { return true; }
    bool IsAuthenticated() const override { return true; }
    std::string ProviderName() const override { return "Text"; }
    void Initialize(OnComplete done) override { done(true, ""); }
    void Authenticate(OnComplete done) override { done(true, ""); }
    // The answer comes inside the call and the success callback is dropped, so a test can check
    // the manager's state right after LoadCloudBytes returns, with no frames stepped.
    void LoadBytes(OnBytes, OnError onError) override { onError(text_); }
    void SaveBytes(const Bytes&, const std::string&, OnSuccess, OnError onError) override { onError(text_); }

private:
    std::string text_;
};

// CloudFixture's SetUp supplies the manager but neither initialises it nor signs in. Tests that
// need a signed-in platform call Connect() first; the others start from the untouched state.
class CloudSaveManagerTest : public CloudFixture {};

TEST_F(CloudSaveManagerTest, IsMadeOnDemandKeptAcrossScenesWithTheProviderUntouched) {
    EXPECT_EQ(cloud->gameObject()->name(), "CloudSaveManager (Singleton)");
    EXPECT_EQ(cloud->gameObject()->scene().name(), "DontDestroyOnLoad");
    EXPECT_EQ(cloud->ProviderName(), "GooglePlayGames");
    EXPECT_FALSE(cloud->IsInitialized());
    EXPECT_FALSE(cloud->CanUseCloud());
    EXPECT_EQ(cloud->AvailabilityState(), State::Unknown);
    EXPECT_EQ(services->activations(), 0);
    EXPECT_EQ(services->automaticSignIns(), 0);
}

TEST_F(CloudSaveManagerTest, ASecondInitializeAnswersAtOnceWithoutReachingThePlatform) {
    // Done() returns a callback holding this object's address, so it must outlive every pending
    // answer. Both calls append to it, which is why the second answer is read with back().
    Answers a;
    cloud->Initialize(a.Done());
    ASSERT_EQ(a.messages, std::vector<std::string>{"Google Play Games initialized."}) << "activation answers inside";
    cloud->Initialize(a.Done());
    EXPECT_EQ(a.messages.back(), "Cloud provider already initialized: GooglePlayGames");
    EXPECT_TRUE(a.flags.back());
    // Still one activation after two calls: the second answer came from the manager's own check.
    EXPECT_EQ(services->activations(), 1);
    EXPECT_FALSE(cloud->CanUseCloud()) << "not signed in yet";
}

TEST_F(CloudSaveManagerTest, SignInBeforeInitializeIsAnErrorAndASignInAloneLeavesTheStateUnknown) {
    Answers a;
    cloud->Authenticate(a.Done());
    EXPECT_EQ(a.messages, std::vector<std::string>{"Cloud provider is not initialized."});
    EXPECT_EQ(cloud->AvailabilityState(), State::Error);
    EXPECT_EQ(services->automaticSignIns(), 0);

    // A fresh manager state for the second half: a sign-in changes nothing by itself.
    cloud->SetAvailabilityState(State::Error);
    // A separate collector, because the first one already holds the refusal and could not show
    // that no answer has come yet.
    Answers b;
    cloud->InitializeAndAuthenticate(b.Done());
    EXPECT_TRUE(b.flags.empty()) << "the sign-in answers on a later frame";
    Step(2);
    EXPECT_EQ(b.messages, std::vector<std::string>{"Google Play Games authentication succeeded."});
    EXPECT_TRUE(cloud->CanUseCloud());
    EXPECT_EQ(cloud->AvailabilityState(), State::Error) << "only a load or save moves the state";
}

TEST_F(CloudSaveManagerTest, AfterASignInAloneTheStateIsUnknownWithTheCheckingText) {
    ASSERT_TRUE(Connect());
    EXPECT_EQ(cloud->AvailabilityState(), State::Unknown);
    EXPECT_EQ(cloud->GetCloudAvailabilityMessage(), "Checking cloud save availability...");
    Answers a;
    cloud->Authenticate(a.Done());
    // No frame is stepped before this check: someone already signed in is answered inside the
    // call, unlike the first sign-in, which needs a later frame.
    EXPECT_EQ(a.messages, std::vector<std::string>{"Already authenticated with GooglePlayGames"});
}

TEST_F(CloudSaveManagerTest, AnEmptySaveIsRefusedWithoutChangingTheStateEvenWhenSignedOut) {
    Answers a;
    // Nothing is initialised here, yet the error is about the data. The empty check must therefore
    // come before the provider checks, which would give another text and move the state.
    cloud->SaveCloudBytes({}, "x", a.Success(), a.Error());
    EXPECT_EQ(a.errors, std::vector<std::string>{"Cannot save empty cloud data."});
    EXPECT_EQ(cloud->AvailabilityState(), State::Unknown);
    EXPECT_EQ(games->opens(), 0);
}

TEST_F(CloudSaveManagerTest, ALoadOrSaveWhileSignedOutIsNoPlatformLogin) {
    // Set before Connect(), since that is where the sign-in runs and picks up this status.
    services->SetAutomaticSignInStatus(SignInStatus::Canceled);
    EXPECT_FALSE(Connect());
    EXPECT_EQ(cloud->AvailabilityState(), State::NoPlatformLogin) << "authentication failed: Canceled";
    // The failed sign-in already left NoPlatformLogin. Moving to another state first makes the
    // last check prove that the refused load sets it too.
    cloud->SetAvailabilityState(State::Error);
    Answers a;
    cloud->LoadCloudBytes([](const Bytes&) {}, a.Error());
    EXPECT_EQ(a.errors, std::vector<std::string>{"Cloud provider is not authenticated."});
    EXPECT_EQ(cloud->AvailabilityState(), State::NoPlatformLogin);
}

TEST_F(CloudSaveManagerTest, ASuccessfulSaveStampsTheThrottleClockAndAFailedOneLeavesIt) {
    ASSERT_TRUE(Connect());
    games->SetCommitStatus(SavedGameRequestStatus::TimeoutError);
    Answers a;
    cloud->SaveCloudBytes(SaveBytes(3), "d", a.Success(), a.Error());
    StepUntil([&] { return a.Any(); });
    EXPECT_EQ(a.errors, std::vector<std::string>{"CommitUpdate failed: TimeoutError"});
    // The clock still reads -9999, so a commit that fails must not count as a save for the
    // throttle.
    EXPECT_FLOAT_EQ(cloud->LastCloudSaveTimeForTesting(), -9999.0f);
    EXPECT_EQ(cloud->AvailabilityState(), State::Error);

    games->SetCommitStatus(SavedGameRequestStatus::Success);
    StepSeconds(2.0f);
    cloud->SaveCloudBytes(SaveBytes(3), "d", a.Success(), a.Error());
    // Waits on the success count and not on Any(): the collector still holds the first save's
    // error, so Any() would be true at once and the checks would run before the commit answered.
    // Stopping in the answering frame also lets the stamp be compared with the current time.
    StepUntil([&] { return a.successes == 1; });
    EXPECT_FLOAT_EQ(cloud->LastCloudSaveTimeForTesting(), Time::realtimeSinceStartup());
    EXPECT_EQ(cloud->AvailabilityState(), State::Ready);
    // The expected bytes are built anew, which works only because SaveBytes gives the same output
    // for the same arguments, its default tick count being fixed.
    EXPECT_EQ(games->Slot(SLOT), SaveBytes(3));
}

TEST_F(CloudSaveManagerTest, AnUnansweredRequestRefusesTheNextOfItsKindOnly) {
    ASSERT_TRUE(Connect());
    // Held answers keep both requests open for as long as the test needs, whatever the number of
    // frames.
    games->HoldAnswers();
    Answers first, second, save;
    cloud->LoadCloudBytes([&](const Bytes&) { ++first.successes; }, first.Error());
    cloud->LoadCloudBytes([&](const Bytes&) { ++second.successes; }, second.Error());
    EXPECT_EQ(second.errors, std::vector<std::string>{"Cloud load already in progress."});
    EXPECT_EQ(cloud->AvailabilityState(), State::Unknown) << "a refusal changes no state";
    cloud->SaveCloudBytes(SaveBytes(1), "d", save.Success(), save.Error());
    EXPECT_TRUE(save.errors.empty()) << "a save may run beside the load";
    // Two opens for three calls: the first load and the save. The refused load never reached the
    // platform.
    EXPECT_EQ(games->opens(), 2);

    // With no delay, every later step of a request, such as the read after the open, also answers
    // inside ReleaseHeld(). The counts can then be checked without stepping, and the load further
    // down finishes inside its call.
    games->SetAnswerDelayFrames(0);
    games->ReleaseHeld();
    EXPECT_EQ(first.successes, 1);
    EXPECT_EQ(save.successes, 1);
    cloud->LoadCloudBytes([&](const Bytes&) { ++second.successes; }, second.Error());
    // The one error is the earlier refusal. A load flag left set would have added a second.
    EXPECT_EQ(second.errors.size(), 1u) << "free again once answered";
}

// The flag is set before the provider is asked: one that answers inside the call leaves none.
TEST_F(CloudSaveManagerTest, AnswersInsideTheCallLeaveEveryKindFreeForTheNext) {
    services->SetActivationError("no platform");
    Answers init;
    cloud->Initialize(init.Done());
    cloud->Initialize(init.Done());
    // Two equal failures show both that a failed activation can be tried again and that the first
    // call left no request marked as running, which would have changed the second text.
    EXPECT_EQ(init.messages, std::vector<std::string>(2, "Google Play Games initialization failed: no platform"));
    services->SetActivationError("");

    ASSERT_TRUE(Connect());
    games->SetAnswerDelayFrames(0);
    Answers load, save;
    // The first pass shows that each kind answers inside its call; the second fails if either flag
    // was set after the provider had already answered and so stayed set.
    for (int i = 0; i < 2; ++i) {
        cloud->LoadCloudBytes([&](const Bytes&) { ++load.successes; }, load.Error());
        cloud->SaveCloudBytes(SaveBytes(1), "d", save.Success(), save.Error());
    }
    EXPECT_EQ(load.successes, 2);
    EXPECT_EQ(save.successes, 2);
    EXPECT_TRUE(load.errors.empty() && save.errors.empty()) << "no \"already in progress\"";
    EXPECT_EQ(games->commits(), 2);
}

TEST_F(CloudSaveManagerTest, ErrorTextsChooseTheAvailabilityState) {
    struct Case {
        const char* text;
        State state;
    };
    // The first entry spells out Case because a range-for over a braced list needs a typed element
    // to deduce from. The wording decides the state, not the status at its end: a TimeoutError
    // gives NoCloudStorage after OpenSnapshotForRead but Error after ReadBinaryData. Letter case
    // does not matter, as "user NOT SIGNED IN" shows.
    for (const Case& c : {Case{"", State::Error},
                          {"Google Play Games is not authenticated.", State::NoPlatformLogin},
                          {"Google Play Games authentication failed: Canceled", State::NoPlatformLogin},
                          {"Cloud provider is not authenticated or not ready.", State::NoPlatformLogin},
                          {"user NOT SIGNED IN", State::NoPlatformLogin},
                          {"OpenSnapshotForRead failed: TimeoutError", State::NoCloudStorage},
                          {"OpenSnapshotForWrite failed: InternalError", State::NoCloudStorage},
                          {"Cloud save already in progress.", State::NoCloudStorage},
                          {"Quota exceeded", State::NoCloudStorage},
                          {"ReadBinaryData failed: TimeoutError", State::Error},
                          {"CommitUpdate failed: BadInputError", State::Error},
                          {"Cloud load already in progress.", State::Error}}) {
        SCOPED_TRACE(c.text);
        // No case expects Ready, so a state left over from the previous case cannot satisfy the
        // check.
        cloud->SetAvailabilityState(State::Ready);
        cloud->SetProviderForTesting(std::make_unique<ErrorTextProvider>(c.text));
        Answers a;
        cloud->LoadCloudBytes([](const Bytes&) {}, a.Error());
        EXPECT_EQ(a.errors, std::vector<std::string>{c.text}) << "passed on unchanged";
        EXPECT_EQ(cloud->AvailabilityState(), c.state);
    }
}

TEST_F(CloudSaveManagerTest, WithoutAProviderEveryOperationIsAnErrorAndTheNameIsNone) {
    cloud->SetProviderForTesting(nullptr);
    EXPECT_EQ(cloud->ProviderName(), "None");
    Answers a;
    cloud->Initialize(a.Done());
    cloud->Authenticate(a.Done());
    cloud->LoadCloudBytes([](const Bytes&) {}, a.Error());
    cloud->SaveCloudBytes(SaveBytes(1), "d", a.Success(), a.Error());
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(a.messages, (std::vector<std::string>{"No cloud provider available.", "No cloud provider available."}));
    EXPECT_EQ(a.errors, (std::vector<std::string>{"No cloud provider available.", "No cloud provider available."}));
    EXPECT_EQ(cloud->AvailabilityState(), State::Error);
}

TEST_F(CloudSaveManagerTest, SettingTheSameStateLogsNothingAndTheMessagesAreLocalised) {
    cloud->SetAvailabilityState(State::Ready);
    // Counted after the first change, so the comparison below sees just what the repeated call
    // adds.
    const int lines = InfoCount("[Cloud] Availability = ");
    EXPECT_EQ(InfoCount("[Cloud] Availability = Ready"), 1);
    cloud->SetAvailabilityState(State::Ready);
    EXPECT_EQ(InfoCount("[Cloud] Availability = "), lines);
    EXPECT_EQ(cloud->GetCloudAvailabilityMessage(), "Cloud save is ready.");
    cloud->SetAvailabilityState(State::NoCloudStorage);
    EXPECT_EQ(cloud->GetCloudAvailabilityMessage(), "Cloud storage is not available on this device.");
}

TEST_F(CloudSaveManagerTest, ASyncResultHasItsTextForm) {
    Result r;
    // A default result is a failure with action None, and an empty message leaves nothing after
    // the equals sign.
    EXPECT_EQ(r.ToString(), "Success=False, Action=None, Message=");
    r = {true, Action::KeptLocal, "Kept."};
    EXPECT_EQ(r.ToString(), "Success=True, Action=KeptLocal, Message=Kept.");
}

// ---- the platform provider ----

TEST_F(CloudSaveManagerTest, TheProviderNamesEachFailedStepWithEachStatus) {
    using S = SavedGameRequestStatus;
    for (S status : {S::TimeoutError, S::InternalError, S::AuthenticationError, S::BadInputError}) {
        const std::string name(SavedGameRequestStatusName(status));
        SCOPED_TRACE(name);
        // This provider is apart from the manager's and needs its own Initialize. The sign-in is
        // shared through the scripted services, so Connect(), which goes through the manager,
        // signs this one in as well.
        velbrook::GooglePlayCloudSaveProvider provider;
        Answers init;
        provider.Initialize(init.Done());
        ASSERT_TRUE(Connect());
        // Required by the two lambdas below: they return their error list by value and the
        // callbacks refer to the local one, so a later answer would be missed and would write to a
        // destroyed vector.
        games->SetAnswerDelayFrames(0);
        auto load = [&] {
            std::vector<std::string> errors;
            provider.LoadBytes([](const Bytes&) {}, [&](const std::string& e) { errors.push_back(e); });
            return errors;
        };
        auto save = [&] {
            std::vector<std::string> errors;
            provider.SaveBytes({1, 2}, "d", [] {}, [&](const std::string& e) { errors.push_back(e); });
            return errors;
        };
        games->SetOpenStatus(status);
        EXPECT_EQ(load(), std::vector<std::string>{"OpenSnapshotForRead failed: " + name});
        EXPECT_EQ(save(), std::vector<std::string>{"OpenSnapshotForWrite failed: " + name});
        // The open must succeed again before a read or commit failure can show, as those steps
        // come after it.
        games->SetOpenStatus(S::Success);
        games->SetReadStatus(status);
        EXPECT_EQ(load(), std::vector<std::string>{"ReadBinaryData failed: " + name});
        games->SetReadStatus(S::Success);
        games->SetCommitStatus(status);
        EXPECT_EQ(save(), std::vector<std::string>{"CommitUpdate failed: " + name});
        games->SetCommitStatus(S::Success);
        games->SetOpenWithoutMetadata(true);
        // A successful status alone is not enough: an open without metadata counts as failed, and
        // the text then ends in the status it did get, "Success".
        EXPECT_EQ(load(), std::vector<std::string>{"OpenSnapshotForRead failed: Success"}) << "no metadata";
        // The scripted games outlive the loop pass, so each setting is put back for the next
        // status.
        games->SetOpenWithoutMetadata(false);
    }
}

TEST_F(CloudSaveManagerTest, TheProviderChecksBeforeReachingThePlatform) {
    velbrook::GooglePlayCloudSaveProvider provider;
    Answers a;
    provider.Authenticate(a.Done());
    EXPECT_EQ(a.messages, std::vector<std::string>{"Google Play Games is not initialized."});
    EXPECT_EQ(services->automaticSignIns(), 0);

    services->SetActivationError("no platform");
    provider.Initialize(a.Done());
    EXPECT_EQ(a.messages.back(), "Google Play Games initialization failed: no platform");
    EXPECT_FALSE(provider.IsInitialized());
    services->SetActivationError("");
    // A failed activation leaves the provider uninitialised but not stuck; this second attempt
    // gets it past the check that refused the first sign-in.
    provider.Initialize(a.Done());
    services->SetSignInStartError("busy");
    provider.Authenticate(a.Done());
    EXPECT_EQ(a.messages.back(), "Google Play Games authentication exception: busy");

    services->SetSignedIn(true);
    services->SetHasLocalPlayer(false);
    EXPECT_FALSE(provider.IsAuthenticated()) << "no local player";
    // Restored so that the provider counts as signed in and the refusal below can only be about
    // the empty data.
    services->SetHasLocalPlayer(true);
    std::vector<std::string> errors;
    provider.SaveBytes({}, "d", [] {}, [&](const std::string& e) { errors.push_back(e); });
    EXPECT_EQ(errors, std::vector<std::string>{"SaveBytes received empty data."});
    EXPECT_EQ(games->opens(), 0);
}

TEST_F(CloudSaveManagerTest, TheProviderStoresTheDefaultDescriptionThePlayedTimeAndEmptyReads) {
    velbrook::GooglePlayCloudSaveProvider provider;
    provider.Initialize({});
    ASSERT_TRUE(Connect());
    // Lets the clock move well away from zero, so that a played time of zero would fail the 0.1 s
    // tolerance below.
    StepSeconds(3.0f);
    int saved = 0;
    // The empty description makes the provider fall back to its default text, and the empty error
    // callback is allowed because this save succeeds.
    provider.SaveBytes({7, 8, 9}, "", [&] { ++saved; }, {});
    Step(2);
    ASSERT_EQ(saved, 1);
    EXPECT_EQ(games->lastCommitDescription(), std::optional<std::string>("Cloud save"));
    // Checked first because the next line dereferences the optional.
    ASSERT_TRUE(games->lastCommitPlayedTime());
    EXPECT_NEAR(*games->lastCommitPlayedTime(), Time::realtimeSinceStartupAsDouble(), 0.1);
    EXPECT_EQ(games->lastCommitData(), (Bytes{7, 8, 9}));

    games->SetReadEmpty(true);
    std::vector<Bytes> loaded;
    provider.LoadBytes([&](const Bytes& b) { loaded.push_back(b); }, {});
    Step(3);
    // The expected list holds one empty element, so the success callback must run once with no
    // bytes; a callback that never ran would leave the list empty.
    EXPECT_EQ(loaded, std::vector<Bytes>{Bytes{}}) << "an empty read is a success";
}

TEST_F(CloudSaveManagerTest, AnswersForAProviderThatIsGoneAreDropped) {
    ASSERT_TRUE(Connect());
    // Declared outside the block because the callbacks refer to it and must still find it if they
    // run after the provider is destroyed.
    int answers = 0;
    {
        velbrook::GooglePlayCloudSaveProvider provider;
        provider.Initialize({});
        // Both callbacks count, so neither a success nor an error may arrive. The provider is
        // destroyed at the end of this block while the load is still waiting for its answer.
        provider.LoadBytes([&](const Bytes&) { ++answers; }, [&](const std::string&) { ++answers; });
    }
    // One frame more than the load in the previous test is given to finish, so a late answer would
    // have shown by now.
    Step(4);
    EXPECT_EQ(answers, 0);
}

}  // namespace
}  // namespace cloud_test
