// The park-and-hold countdown, the level clock, the survival clock with its quota and bonuses,
// and the clock format.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "tests/game/countdown/CountdownScene.h"

namespace velbrook::countdown_test {
namespace {

// ---- the countdown ----

TEST_F(CountdownTest, HoldingGreenFor1_8sOfGameTimeWinsTheLevel) {
    Begin();
    ui->StartCountdown();
    EXPECT_TRUE(countdown->activeSelf()) << "shown at once";
    StepSeconds(1.0f);
    // Paused, the countdown waits with the game.
    Time::SetTimeScale(0.0f);
    // Three seconds is more than the 0.8 s still missing, so a countdown on real time would have
    // won here.
    StepSeconds(3.0f);
    EXPECT_FALSE(ui->_levelFinished);
    Time::SetTimeScale(1.0f);
    // 1.0 + 0.75 = 1.75 s of game time, just short of 1.8; the next 0.1 s takes it to 1.85.
    StepSeconds(0.75f);
    EXPECT_FALSE(ui->_levelFinished);
    EXPECT_TRUE(countdown->activeSelf());
    StepSeconds(0.1f);
    EXPECT_TRUE(ui->_levelFinished);
    EXPECT_FALSE(countdown->activeSelf());
    EXPECT_FALSE(CountdownRunning());
    // An ordinary level is won directly; the parking count belongs to survival.
    EXPECT_EQ(ui->_parkingCurrentCount, 0);
}

TEST_F(CountdownTest, LeavingWithin1_8sWinsNothingAndANewGreenStartsAFullCountdown) {
    Begin();
    ui->StartCountdown();
    StepSeconds(1.5f);
    ui->StopCountdown();
    EXPECT_FALSE(countdown->activeSelf());
    EXPECT_FALSE(CountdownRunning());
    // 1.5 + 2.0 s is well past 1.8, so a countdown that had merely been hidden would win during
    // this wait.
    StepSeconds(2.0f);
    EXPECT_FALSE(ui->_levelFinished);

    ui->StartCountdown();
    // Had the earlier 1.5 s been kept, the win would come after 0.3 s. At 1.7 s there is still
    // none, and at 1.85 s there is.
    StepSeconds(1.7f);
    EXPECT_FALSE(ui->_levelFinished);
    StepSeconds(0.15f);
    EXPECT_TRUE(ui->_levelFinished);

    // Stopping with nothing running only hides the display.
    countdown->SetActive(true);
    ui->StopCountdown();
    EXPECT_FALSE(countdown->activeSelf());
}

TEST_F(CountdownTest, AFinishedAttemptStartsNoCountdown) {
    Begin();
    // Ends the attempt first; from then on StartCountdown() must neither show the display nor
    // start the routine.
    ui->ShowLevelFailedScreen(true, false);
    ui->StartCountdown();
    EXPECT_FALSE(countdown->activeSelf());
    EXPECT_FALSE(CountdownRunning());
}

TEST_F(CountdownTest, AFatalFailureDuringASurvivalCountdownCountsNoParking) {
    Survival(14);
    // Made before Begin(), so the manager has started and holds a current spot by the time the
    // test reads it.
    MakeSpotManager();
    Begin();
    const std::string spotBefore = spotManager->_curParkingSpot->name();
    ui->StartCountdown();
    StepSeconds(1.0f);
    ui->ShowLevelFailedScreen(true, false);
    // 1.0 + 1.5 s passes the 1.8 s mark. A countdown that outlived the failure would count one
    // parking, raise the clock from 90 to 120 s and move on to another spot.
    StepSeconds(1.5f);
    EXPECT_EQ(ui->_parkingCurrentCount, 0);
    EXPECT_FLOAT_EQ(ui->survivaltimer, 90.0f);
    EXPECT_EQ(spotManager->_curParkingSpot->name(), spotBefore);
    EXPECT_FALSE(addedBase->activeSelf());
}

TEST_F(CountdownTest, AChallengeAttemptIsWonByItsFirstCountdownWithoutAParkingCount) {
    record->_korvanMode = true;
    record->_korvanTutorialDisplayedThisSession = true;
    Survival(14);  // the challenge flag takes precedence
    MakeSpotManager();
    Begin();
    ui->StartCountdown();
    StepSeconds(1.85f);
    // As a survival attempt, level 14 would need ten parkings; one countdown is enough because the
    // challenge flag is looked at first.
    EXPECT_TRUE(ui->_levelFinished);
    EXPECT_EQ(ui->_parkingCurrentCount, 0);
    EXPECT_FALSE(addedBase->activeSelf());
    EXPECT_FALSE(countBase->activeSelf());
}

// One kind of attempt, the number of countdowns that win it and the summary that must open: the
// challenge one or the ordinary one.
struct PanelCase {
    const char* name;
    bool korvan;
    int survivalLevel;  ///< 0: not survival
    int countdowns;     ///< winning ones needed
    bool challengePanel;
};

class CountdownPanelTest : public CountdownTest, public testing::WithParamInterface<PanelCase> {};

TEST_P(CountdownPanelTest, TheWinningCountdownOpensItsAttemptsSummary) {
    const PanelCase& c = GetParam();
    record->_korvanMode = c.korvan;
    record->_korvanTutorialDisplayedThisSession = true;
    if (c.survivalLevel > 0) {
        Survival(c.survivalLevel);
        MakeSpotManager();
    }
    Begin();
    GameObject* korvanSummary = ui->_summaryScreen_Korvan.get();
    ASSERT_NE(korvanSummary, nullptr);
    for (int k = 0; k < c.countdowns; ++k) {
        // Checked before each countdown, so with a quota of 5 it also proves that the first four
        // parkings open no summary.
        ASSERT_FALSE(summary->activeSelf() || korvanSummary->activeSelf()) << "before " << k;
        ui->StartCountdown();
        StepSeconds(1.85f);
    }
    EXPECT_TRUE(ui->_levelFinished);
    // The two checks together demand that exactly one of the summaries is open.
    EXPECT_EQ(summary->activeSelf(), !c.challengePanel);
    EXPECT_EQ(korvanSummary->activeSelf(), c.challengePanel);
}

INSTANTIATE_TEST_SUITE_P(
    Attempts, CountdownPanelTest,
    testing::Values(PanelCase{"CarLevel", false, 0, 1, false},
                    PanelCase{"Challenge", true, 0, 1, true},
                    PanelCase{"ChallengeOverSurvival", true, 10, 1, true},
                    PanelCase{"SurvivalQuotaOf5", false, 10, 5, false}),
    [](const testing::TestParamInfo<PanelCase>& info) { return std::string(info.param.name); });

// ---- the survival quota ----

struct QuotaCase {
    // May lie outside 1 to 18, the levels the tables hold.
    int level;
    int quota;
    float baseTime;
    // Seconds added by each parking except the one that fills the quota.
    float bonus;
    const char* bonusText;
};

class SurvivalQuotaTest : public CountdownTest, public testing::WithParamInterface<QuotaCase> {};

// For level 14 the first parking gives 90 + 30 = 120 s, "+00:30" and "1/10"; the ninth gives 90 +
// 9 * 30 = 360 s and "9/10". The tenth wins.
TEST_P(SurvivalQuotaTest, EachParkingAddsTheBonusUntilTheQuotaWins) {
    const QuotaCase& c = GetParam();
    Survival(c.level);
    MakeSpotManager();
    Begin();
    ASSERT_FLOAT_EQ(ui->survivaltimer, c.baseTime);
    // The clocks stand still until the first shift, so the time left is exact.
    for (int k = 1; k < c.quota; ++k) {
        SCOPED_TRACE(k);
        const std::string spotBefore = spotManager->_curParkingSpot->name();
        ui->StartCountdown();
        StepSeconds(1.85f);
        EXPECT_EQ(ui->_parkingCurrentCount, k);
        EXPECT_FALSE(ui->_levelFinished);
        EXPECT_FLOAT_EQ(ui->survivaltimer, c.baseTime + static_cast<float>(k) * c.bonus);
        EXPECT_EQ(added->text(), c.bonusText);
        EXPECT_EQ(count->text(), std::to_string(k) + "/" + std::to_string(c.quota));
        // Hidden and shown again for every parking, so their animations restart.
        EXPECT_EQ(addedShows->shown, k);
        EXPECT_EQ(countShows->shown, k);
        EXPECT_NE(spotManager->_curParkingSpot->name(), spotBefore) << "the next spot";
    }
    // The last parking: the summary, no bonus, no further spot.
    const std::string lastSpot = spotManager->_curParkingSpot->name();
    // Taken before the last countdown, to show that the winning parking adds no time.
    const float timeLeft = ui->survivaltimer;
    ui->StartCountdown();
    StepSeconds(1.85f);
    EXPECT_TRUE(ui->_levelFinished);
    EXPECT_EQ(ui->_parkingCurrentCount, c.quota);
    EXPECT_FLOAT_EQ(ui->survivaltimer, timeLeft);
    // The winning parking goes straight to the summary, so the popup still shows the text of the
    // parking before it, such as "9/10", while the count itself is already 10.
    EXPECT_EQ(count->text(), std::to_string(c.quota - 1) + "/" + std::to_string(c.quota));
    EXPECT_EQ(addedShows->shown, c.quota - 1);
    EXPECT_EQ(spotManager->_curParkingSpot->name(), lastSpot);
    // A level the tables lack is reported once, at the start, and played as the last one.
    const bool inTables = c.level >= 1 && c.level <= 18;
    EXPECT_EQ(ErrorCount(), inTables ? 0 : 1) << testing::PrintToString(Lines(LogLevel::Error));
}

// Levels 19 and 0 fall outside the tables on either side and expect the values of level 18: ten
// parkings, 120 s and 60 s a parking.
INSTANTIATE_TEST_SUITE_P(
    Levels, SurvivalQuotaTest,
    testing::Values(QuotaCase{14, 10, 90, 30, "+00:30"}, QuotaCase{10, 5, 90, 45, "+00:45"},
                    QuotaCase{17, 10, 120, 60, "+01:00"}, QuotaCase{2, 15, 60, 10, "+00:10"},
                    QuotaCase{19, 10, 120, 60, "+01:00"}, QuotaCase{0, 10, 120, 60, "+01:00"}),
    [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(CountdownTest, SurvivalTablesHoldEighteenLevels) {
    // The tables belong to the HUD, so no attempt has to be started to read them.
    MakeHud();
    const int quota[] = {10, 15, 15, 15, 15, 20, 25, 10, 10, 5, 5, 5, 5, 10, 10, 10, 10, 10};
    const float base[] = {60, 60, 60, 60, 90, 90, 120, 75,  75,
                          90, 90, 90, 90, 90, 90, 90,  120, 120};
    const float bonus[] = {10, 10, 10, 10, 10, 10, 10, 10, 10, 45, 45, 45, 45, 30, 45, 45, 60, 60};
    // The tables are indexed from 0 by level minus one: level 10 is entry 9, with a quota of 5, 90
    // s to start with and 45 s a parking.
    for (size_t i = 0; i < 18; ++i) {
        EXPECT_EQ(ui->_parkingRequiredCount[i], quota[i]) << "level " << i + 1;
        EXPECT_FLOAT_EQ(ui->_survivalBaseTime[i], base[i]) << "level " << i + 1;
        EXPECT_FLOAT_EQ(ui->_survivalAddTime[i], bonus[i]) << "level " << i + 1;
    }
}

TEST_F(CountdownTest, ASurvivalParkingWithoutASpotManagerIsLoggedAndStillCounted) {
    Survival(14);
    Begin();
    ui->StartCountdown();
    StepSeconds(1.85f);
    EXPECT_EQ(ui->_parkingCurrentCount, 1);
    // The bonus is paid although there is no next spot to show: 90 + 30 = 120 s. The missing
    // manager costs one logged error and nothing else.
    EXPECT_FLOAT_EQ(ui->survivaltimer, 120.0f);
    EXPECT_EQ(ErrorCount(), 1) << testing::PrintToString(Lines(LogLevel::Error));
}

// ---- the clocks ----

TEST_F(CountdownTest, NeitherClockRunsBeforeTheFirstShiftIntoDriveOrReverse) {
    Survival(8);  // 75 s
    Begin();
    ShiftTo(hud_test::SLIDER_P);
    StepSeconds(1.0f);
    ShiftTo(hud_test::SLIDER_N);
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(ui->timer, 0.0f);
    // The level clock's label is not written before the first shift and keeps the text it came
    // with, while the survival label already shows its starting time.
    EXPECT_EQ(clock->text(), "scene text");
    EXPECT_FLOAT_EQ(ui->survivaltimer, 75.0f);
    EXPECT_EQ(survivalTimer->text(), "01:15");

    ShiftTo(hud_test::SLIDER_R);
    StepSeconds(1.5f);
    EXPECT_NEAR(ui->timer, 1.5f, 0.02f);
    // Both labels round down: 1.5 s reads "00:01", and 75 - 1.5 = 73.5 s reads "01:13".
    EXPECT_EQ(clock->text(), "00:01");
    EXPECT_NEAR(ui->survivaltimer, 73.5f, 0.02f);
    EXPECT_EQ(survivalTimer->text(), "01:13");
    // Back in neutral the clocks go on.
    ShiftTo(hud_test::SLIDER_N);
    StepSeconds(1.0f);
    EXPECT_NEAR(ui->timer, 2.5f, 0.02f);
}

TEST_F(CountdownTest, SurvivalClockWarnsBelow10sAndFailsOnTheFrameItRunsOut) {
    Survival(8);
    Begin();
    ShiftTo(hud_test::SLIDER_D);
    struct Row {
        float before;  // time left before a frame of 0.25 s
        const char* text;
        bool shortColour;
        bool failed;
    };
    // One frame of 0.25 s leaves exactly 10.0, then 9.99, 0.25 and 0. The warning colour needs
    // less than 10 s, so 10.0 keeps the normal one. At 0.25 s the text is already "00:00" but the
    // attempt goes on; it fails when the time left reaches 0.
    const Row rows[] = {
        {10.25f, "00:10", false, false},
        {10.24f, "00:09", true, false},
        {0.5f, "00:00", true, false},
        {0.25f, "00:00", true, true},
    };
    // The rows share one attempt, so the row that fails it has to be the last.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.before);
        ui->survivaltimer = row.before;
        Step(1, 0.25f);
        EXPECT_EQ(survivalTimer->text(), row.text);
        EXPECT_EQ(survivalTimer->color() == SHORT_COLOR, row.shortColour);
        EXPECT_EQ(survivalTimer->color() == NORMAL_COLOR, !row.shortColour);
        EXPECT_EQ(ui->_levelFinished, row.failed);
    }
    EXPECT_FALSE(ui->_timerStarted);
    // Both clocks stop for good.
    const float levelClock = ui->timer;
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(ui->timer, levelClock);
    EXPECT_FLOAT_EQ(ui->survivaltimer, 0.0f);
}

TEST_F(CountdownTest, AnOverdrawnSurvivalClockReadsZero) {
    Survival(8);
    Begin();
    ShiftTo(hud_test::SLIDER_D);
    ui->survivaltimer = 0.1f;
    Step(1, 0.25f);
    // 0.1 - 0.25 leaves about -0.15 in the field, which is not clamped; only the text is held at
    // zero.
    EXPECT_LT(ui->survivaltimer, 0.0f);
    EXPECT_EQ(survivalTimer->text(), "00:00");
    EXPECT_TRUE(ui->_levelFinished);
    // Running out of time raises this count by itself; the test moves the car into nothing.
    EXPECT_EQ(ui->collisionCount, 1);
}

// The conversion is a static function, so a plain test without a scene is enough.
TEST(ClockFormat, MinutesAndSecondsFloored) {
    struct Row {
        float seconds;
        const char* text;
    };
    // Seconds are cut, never rounded up: 59.9 stays "00:59" and 119.99999 stays "01:59". There is
    // no hours field, so 6000 s is 100 minutes and the minutes grow to three digits.
    const Row rows[] = {
        {0.0f, "00:00"},
        {0.99f, "00:00"},
        {59.9f, "00:59"},
        {60.0f, "01:00"},
        {75.0f, "01:15"},
        {599.99f, "09:59"},
        {3599.5f, "59:59"},
        {6000.0f, "100:00"},
        {6039.0f, "100:39"},
        {119.99999f, "01:59"},
        // Nothing a clock can show, but no garbage either.
        {std::numeric_limits<float>::quiet_NaN(), "00:00"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(UIManager::ConvertFloatToTime(row.seconds), row.text) << row.seconds;
}

}  // namespace
}  // namespace velbrook::countdown_test
