// What the level summary reports to the game services and when it asks for a review.
#include <gtest/gtest.h>

#include "game/AchievementIds.h"
#include "platform/services/ScriptedGameServices.h"
#include "tests/game/summary/SummaryFixture.h"

namespace velbrook::summary_test {
namespace {

// Runs the summary against scripted game services with a signed-in player, so a test only has to
// undo the sign-in when it needs the other case. The services pointer is borrowed from
// GameServices and is set anew for each test.
class SummaryAchievementsTest : public SummaryTest {
protected:
    void SetUp() override {
        SummaryTest::SetUp();
        services = &GameServices::Use<ScriptedGameServices>();
        services->SetSignedIn(true);
    }
    /// Identifiers reported so far.
    std::vector<std::string> Reported() const {
        // Ids keep the order of the reports and any repeats, so comparing with a one-element list
        // also proves that nothing else was sent.
        std::vector<std::string> ids;
        for (const auto& r : services->progressReports()) ids.push_back(r.id);
        return ids;
    }
    static std::string Id(const AchievementId& a) { return a.id(); }
    ScriptedGameServices* services = nullptr;
};

TEST_F(SummaryAchievementsTest, TheStreakReportsCarefulDriverOnReachingFiveOnly) {
    // One clean win takes the streak from 4 to 5, the value that reports; the cases of
    // QuietStreakTest cover values that stay silent.
    record->_carefulDriverCount = 4;
    ASSERT_NO_FATAL_FAILURE(Begin(CAR, 8, VEHICLE_X100));
    Win();
    // Unlock announcements can stand before the summary panel, so they are closed before the
    // results are read.
    CloseAnnouncements();
    EXPECT_EQ(record->_carefulDriverCount, 5);
    EXPECT_EQ(Reported(), std::vector<std::string>{Id(AchievementIds::achievement_careful_driver)});
    for (const auto& r : services->progressReports()) EXPECT_DOUBLE_EQ(r.percent, 100.0);
}

struct QuietCase {
    // Becomes part of the test's name, where googletest accepts only letters, digits and
    // underscores.
    const char* name;
    int streak;
    bool crash;
    // The streak expected in the record after the win.
    int after;
};

class QuietStreakTest : public SummaryAchievementsTest,
                        public testing::WithParamInterface<QuietCase> {};

TEST_P(QuietStreakTest, ReportsNothing) {
    const QuietCase c = GetParam();
    record->_carefulDriverCount = c.streak;
    ASSERT_NO_FATAL_FAILURE(Begin(CAR, 8, VEHICLE_X100));
    // The collision has to come before the win. It resets the streak, so 14 ends at 0 instead of
    // 15, and nothing is reported.
    if (c.crash) ui->OnCollisionWithObject();
    Win();
    CloseAnnouncements();
    EXPECT_EQ(record->_carefulDriverCount, c.after);
    EXPECT_TRUE(Reported().empty()) << testing::PrintToString(Reported());
}

INSTANTIATE_TEST_SUITE_P(Cases, QuietStreakTest,
                         testing::Values(QuietCase{"FiveToSix", 5, false, 6},
                                         QuietCase{"CollisionAtFourteen", 14, true, 0},
                                         QuietCase{"CollisionAtTwentyNine", 29, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

class ParkedInReverseTest : public SummaryAchievementsTest,
                            public testing::WithParamInterface<int> {};

TEST_P(ParkedInReverseTest, LevelTwentyTwoOfEitherKindReports) {
    ASSERT_NO_FATAL_FAILURE(Begin(GetParam(), 22, VEHICLE_X100));
    Win();
    CloseAnnouncements();
    const std::vector<std::string> reported = Reported();
    // Searches the list instead of comparing all of it, so other achievements reported by the same
    // win do not fail the test.
    EXPECT_NE(std::find(reported.begin(), reported.end(),
                        Id(AchievementIds::achievement_parked_in_reverse)),
              reported.end())
        << testing::PrintToString(reported);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ParkedInReverseTest, testing::Values(CAR, TRAILER));

TEST_F(SummaryAchievementsTest, TheLastCarLevelsFlagSurvivesAFailWithoutAReport) {
    record->_playingLastCarLevel = true;  // set by the launch of the last car level
    ASSERT_NO_FATAL_FAILURE(Begin(CAR, 250, VEHICLE_X100));
    ui->ShowLevelFailedScreen(true, false);
    // Gives the fail screen a few frames in which a late report or a cleared flag would show up.
    Step(5);
    EXPECT_TRUE(record->_playingLastCarLevel);
    EXPECT_TRUE(Reported().empty());
}

TEST_F(SummaryAchievementsTest, AnySummaryWhileTheFlagIsSetReportsTheChampion) {
    record->_playingLastCarLevel = true;
    // Trailer level 3 is far from the last car level, which shows that the flag alone decides and
    // not the level being won.
    ASSERT_NO_FATAL_FAILURE(Begin(TRAILER, 3, VEHICLE_X100));
    Win();
    CloseAnnouncements();
    EXPECT_EQ(Reported(), std::vector<std::string>{Id(AchievementIds::achievement_car_champion)});
}

TEST_F(SummaryAchievementsTest, SignedOutNothingReachesTheGameServices) {
    services->SetSignedIn(false);
    // Streak 4, the flag and level 22 are the three triggers of the tests above, all set at once,
    // so only being signed out can explain the empty list.
    record->_carefulDriverCount = 4;
    record->_playingLastCarLevel = true;
    ASSERT_NO_FATAL_FAILURE(Begin(CAR, 22, VEHICLE_X100));
    Win();
    CloseAnnouncements();
    EXPECT_TRUE(services->progressReports().empty());
}

// ---- review question ----

class SummaryReviewTest : public SummaryTest, public testing::WithParamInterface<int> {};

// The summary asks before it counts the level just won.
TEST_P(SummaryReviewTest, OnlyProgressFiveAsksAmongTheEarlyLevels) {
    const int progress = GetParam();
    record->SetLevelsFinished(progress);
    // The level played is the next unfinished one. With progress 5 that is level 6 and the
    // question comes; with progress 4 the win of level 5 makes the count 5 only after the check,
    // so it stays silent.
    ASSERT_NO_FATAL_FAILURE(Begin(CAR, progress + 1, VEHICLE_X100));
    Win();
    EXPECT_EQ(reviewPopup->activeSelf(), progress == 5) << progress;
}

INSTANTIATE_TEST_SUITE_P(Progress, SummaryReviewTest, testing::Values(4, 5, 6, 14, 16));

TEST_F(SummaryTest, TheQuestionAtFiveComesOnceAndAYesRunsTheReviewFlow) {
    record->SetLevelsFinished(5);
    ASSERT_NO_FATAL_FAILURE(Begin(CAR, 5, VEHICLE_X100));  // a replay: the progress stays 5
    Win();
    // Must hold before ReviewStart, since the later check for a closed popup would also pass if it
    // had never opened.
    ASSERT_TRUE(reviewPopup->activeSelf());
    ui->ReviewStart();
    EXPECT_FALSE(reviewPopup->activeSelf());
    CloseAnnouncements();
    EXPECT_FALSE(record->ShowReviewQuestion()) << "asked at 5 already";
    // The flow may need more frames to finish, so the setting is polled up to a limit instead of
    // read once.
    ASSERT_TRUE(StepUntil([&] { return record->GetGameSettings(7) == 1; }, 30));
}

}  // namespace
}  // namespace velbrook::summary_test
