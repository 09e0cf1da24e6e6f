/*
 * Checks the summary of the challenge run, which replaces the ordinary one when an attempt begins
 * with the challenge flag. Each row sets how many levels of the run are done, wins one more, and
 * compares the reward, the labels, the buttons and the record. The attempt is a car level that is
 * already finished, so a mix-up with the ordinary reward or counters would show.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/game/summary/SummaryFixture.h"

namespace velbrook::summary_test {
namespace {

struct RunCase {
    const char* name;
    int reachedBefore;
    int collisions;
    int reward;
    bool complete;
};
void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

class KorvanRewardTest : public SummaryTest, public testing::WithParamInterface<RunCase> {};

// The reward is 250 for each level reached, plus 25,000 at 25, 100,000 at 75 and 250,000 at 100.
// With 24 done, the win reaches 25 and pays 25 x 250 + 25,000 = 31,250.
TEST_P(KorvanRewardTest, EachLevelPaysByTheLevelsReachedWithBonusesAtMilestones) {
    const RunCase c = GetParam();
    record->SetLevelsFinishedKorvan(c.reachedBefore);
    record->SetCurrentMoney(true, 5000);
    // A replayed car level 12 of the run: no halving, no penalty, no car counter.
    record->SetLevelsFinished(12);
    // An ordinary car level pays half with this vehicle, yet the first level of the run still
    // expects the full 250.
    ASSERT_NO_FATAL_FAILURE(Begin(CAR, 12, VEHICLE_X050, false, true));
    for (int i = 0; i < c.collisions; ++i) ui->OnCollisionWithObject();
    Win();
    // The win that reaches 100 announces the prize vehicle first, and payment waits until that is
    // closed.
    CloseAnnouncements();

    const int reached = c.reachedBefore + 1;
    EXPECT_EQ(record->LevelsFinishedKorvan(), reached);
    EXPECT_EQ(korvanLevelLabel->text(), std::to_string(reached) + "/100");
    EXPECT_EQ(ui->_finalCashEarned, c.reward);
    EXPECT_EQ(record->GetCurrentMoney(), 5000 + c.reward);
    EXPECT_EQ(korvanCashLabel->text(), N0(c.reward));
    EXPECT_EQ(coinsLabel->text(), "5,000");
    EXPECT_EQ(coinsAddLabel->text(), "+ " + N0(c.reward));
    EXPECT_TRUE(coinsAdd->activeSelf());
    EXPECT_TRUE(ui->IsInvoking("AddMoney"));
    EXPECT_TRUE(korvanSummary->activeSelf());
    EXPECT_FALSE(summary->activeSelf());
    EXPECT_TRUE(ui->_levelFinished);
    EXPECT_EQ(GearSoundCount(1), 1);

    // From 100 levels on, the completed sign and the single menu button take the place of the next
    // and back buttons.
    EXPECT_EQ(korvanCompleted->activeSelf(), c.complete);
    EXPECT_EQ(korvanLastMenu->activeSelf(), c.complete);
    EXPECT_EQ(korvanNext->activeSelf(), !c.complete);
    EXPECT_EQ(korvanBack->activeSelf(), !c.complete);
    EXPECT_FLOAT_EQ(record->CurrentUserCameraZoom(), RIG_DISTANCE);

    // Only the run count rises; no best time is kept.
    EXPECT_EQ(record->LevelsFinished(), 12);
    EXPECT_EQ(record->LevelsFinishedTrailer(), 0);
    EXPECT_EQ(record->LevelsFinishedSurvival(), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("BestTime_1_12"));
    EXPECT_EQ(record->_levelsCompletedThisSession, 0);
    EXPECT_EQ(SavedTotal(), record->TotalLevelsFinished());
    EXPECT_EQ(ErrorCount(), 0) << testing::PrintToString(Lines(LogLevel::Error));
}

INSTANTIATE_TEST_SUITE_P(
    Levels, KorvanRewardTest,
    testing::Values(RunCase{"First", 0, 0, 250, false}, RunCase{"Level24", 23, 0, 6000, false},
                    RunCase{"Level25Bonus", 24, 0, 31250, false},
                    RunCase{"Level25WithCollisions", 24, 3, 31250, false},
                    RunCase{"Level26", 25, 0, 6500, false},
                    RunCase{"Level75Bonus", 74, 0, 118750, false},
                    RunCase{"Level100Bonus", 99, 0, 275000, true},
                    // A complete run that goes on keeps paying by the levels reached.
                    RunCase{"PastTheEnd", 100, 0, 25250, true}),
    [](const testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velbrook::summary_test
