// When the record asks for a store review, and the review flow with its store-page fallback.
#include <gtest/gtest.h>

#include "platform/services/Settings.h"
#include "tests/game/consent/ConsentFixture.h"

using namespace engine;
using Strings = std::vector<std::string>;

namespace consent_test {
namespace {

// Index into the record's game settings. It reads 0 until a launched review flow ends and 1 from
// then on; a request that fails leaves it at 0.
constexpr int REVIEW_DONE = 7;

class ReviewPromptTest : public ConsentFixture {
protected:
    // Two tests write store_page_url through the static Settings, so it is cleared here to keep
    // the address out of later tests.
    void TearDown() override {
        Settings::Reset();
        ConsentFixture::TearDown();
    }
    void SetProgress(int t) { record->SetLevelsFinished(t); }
    /// The summary's ask: it counts its level first.
    bool AskFromSummary() {
        // The count rises before the question is asked, so a summary never asks with a count of 0.
        // That keeps the once-per-launch question, which needs a 0, out of its reach.
        record->_levelsCompletedThisSession += 1;
        return record->ShowReviewQuestion();
    }
    bool AskFromModeScreen() { return record->ShowReviewQuestion(); }
};

TEST_F(ReviewPromptTest, TheFirstQuestionComesAtFiveOnly) {
    for (int t : {1, 4}) {
        SetProgress(t);
        EXPECT_FALSE(AskFromSummary()) << t;
    }
    SetProgress(5);
    EXPECT_TRUE(AskFromSummary());
    EXPECT_FALSE(AskFromSummary()) << "asked at 5 once";
    // Four summaries have been counted by now, so neither the used-up milestone nor the
    // once-per-launch question can answer yes.
    EXPECT_FALSE(AskFromModeScreen());
    // 14 and 16 lie on both sides of the milestone 15. A milestone counts on the exact number, and
    // one that was jumped over is not made up for at 16.
    for (int t : {6, 14, 16}) {
        SetProgress(t);
        EXPECT_FALSE(AskFromSummary()) << t;
    }
}

TEST_F(ReviewPromptTest, MilestonesAskOnceEach) {
    for (int t : {15, 30, 60, 100, 150, 200, 250, 300, 350}) {
        SetProgress(t);
        EXPECT_TRUE(AskFromSummary()) << t;
        EXPECT_FALSE(AskFromSummary()) << t << " again";
    }
}

TEST_F(ReviewPromptTest, TheOncePerLaunchQuestionComesFromTheModeScreenBeforeAnyLevel) {
    SetProgress(20);
    EXPECT_TRUE(AskFromModeScreen());
    EXPECT_FALSE(AskFromModeScreen());
    // The second ask was refused although this field and the level count are both still 0, so the
    // record remembers this question separately from the milestones.
    EXPECT_EQ(record->_lastQuestionShownAtLevel, 0) << "the progress is not recorded";
}

TEST_F(ReviewPromptTest, AfterALevelTheModeScreenNoLongerAsksOffMilestone) {
    SetProgress(20);
    // Set by hand rather than through a summary, so no question has been asked yet in this launch
    // and the refusal can come from the count alone.
    record->_levelsCompletedThisSession = 1;
    EXPECT_FALSE(AskFromModeScreen());
}

TEST_F(ReviewPromptTest, PastTheLastMilestoneOnlyTheOncePerLaunchQuestionShows) {
    SetProgress(400);
    EXPECT_FALSE(AskFromSummary());
    // The refused summary has not used up the once-per-launch question: with the count back at 0
    // it still shows, once.
    record->_levelsCompletedThisSession = 0;
    EXPECT_TRUE(AskFromModeScreen());
    EXPECT_FALSE(AskFromModeScreen());
}

TEST_F(ReviewPromptTest, OnceTheFlowHasRunNothingAsks) {
    record->ChangeGameSettings(REVIEW_DONE, 1);
    // 5 and 30 are milestones, 20 and 400 are not, so the setting is checked against both kinds of
    // progress.
    for (int t : {5, 20, 30, 400}) {
        SetProgress(t);
        EXPECT_FALSE(AskFromModeScreen()) << t;
        EXPECT_FALSE(AskFromSummary()) << t;
    }
}

TEST_F(ReviewPromptTest, ALaunchedFlowSetsTheSettingAtItsEnd) {
    // The delay separates the start of the launch from its end, so the test can look at the
    // setting in between.
    store->SetAnswerDelayFrames(3);
    record->StartReviewProcess();
    EXPECT_EQ(store->requests(), 1);
    ASSERT_TRUE(StepUntil([&] { return store->launches() == 1; }, 20));
    EXPECT_EQ(record->GetGameSettings(REVIEW_DONE), 0) << "not before the launch ends";
    ASSERT_TRUE(StepUntil([&] { return record->GetGameSettings(REVIEW_DONE) == 1; }, 20));
    EXPECT_EQ(store->requests(), 1);
    EXPECT_TRUE(Application::openedUrls().empty());
    EXPECT_EQ(Lines(LogLevel::Warning),
              (Strings{"Launch review", "Init review, True", "Launch review done, no error. "}));
}

TEST_F(ReviewPromptTest, AFailedRequestOpensTheStorePageOnceAndLeavesTheSetting) {
    Settings::SetString("store_page_url", "https://store.test/velbrook");
    store->SetRequestError("unavailable");
    record->RateAndReview();
    Step(10);
    EXPECT_EQ(store->launches(), 0);
    EXPECT_EQ(Application::openedUrls(), (Strings{"https://store.test/velbrook"}));
    // Unlike a failed launch, a failed request never reached the review itself, so the setting
    // stays 0 and the question may return.
    EXPECT_EQ(record->GetGameSettings(REVIEW_DONE), 0);
    EXPECT_EQ(Lines(LogLevel::Warning), (Strings{"Launch review", "Init review, True",
                                                 "Launch review done, error, directly opening. "}));
}

TEST_F(ReviewPromptTest, AFailedLaunchOpensTheStorePageAndStillSetsTheSetting) {
    Settings::SetString("store_page_url", "https://store.test/velbrook");
    store->SetLaunchError("closed");
    record->StartReviewProcess();
    Step(10);
    EXPECT_EQ(store->launches(), 1);
    EXPECT_EQ(Application::openedUrls(), (Strings{"https://store.test/velbrook"}));
    EXPECT_EQ(record->GetGameSettings(REVIEW_DONE), 1);
}

}  // namespace
}  // namespace consent_test
