// The attempt's analytics events: parameters, once-flags and the new player's pause report.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/Scripts/FEAnalytics.h"
#include "platform/core/Application.h"
#include "tests/game/hud/HudFixture.h"

namespace velbrook::hud_test {
namespace {

using Params = std::vector<AnalyticsParameter>;

// Tests drive the HUD and then read FEAnalytics' queue, so what they check is what was logged,
// without anything being sent. Filtering by name keeps a check independent of the other events
// that the same attempt puts in the queue.
class LevelAnalyticsTest : public HudTest {
protected:
    /// The events logged (queued: no analytics service here) since the test began.
    static std::vector<FEAnalytics::QueuedEvent> Events(const std::string& name) {
        std::vector<FEAnalytics::QueuedEvent> found;
        for (const auto& e : FEAnalytics::QueuedEvents())
            if (e.Name == name) found.push_back(e);
        return found;
    }
    /// The attempt's own events, in order (the record logs its own at creation).
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto& e : FEAnalytics::QueuedEvents())
            if (e.Name != "new_player_start") names.push_back(e.Name);
        return names;
    }
    /// A player past the new-player rules: four levels done, not the first launch.
    void MakeSeasonedPlayer() {
        // Both lines are needed. ANewPlayerPausingTwiceReportsOnceWithTheLastStep clears this flag
        // alone, and its player still counts as new because of the level count.
        record->thisIsFirstSession = false;
        record->SetLevelsFinished(4);
    }
};

// In both rows `lastStep` equals the last entry of `events`: a later start event replaces the step
// that the pause report would quote.
struct StartCase {
    const char* name;
    int level;
    std::vector<std::string> events;  // the attempt's own, in order
    const char* lastStep;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of StartCase. A failing row is then printed by its name instead of as raw bytes.
void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class StartEventsTest : public LevelAnalyticsTest, public testing::WithParamInterface<StartCase> {};

// A tutorial attempt reports its start twice, with the same parameters.
TEST_P(StartEventsTest, OfACarLevelInTheFirstLaunch) {
    const StartCase& c = GetParam();
    // The record has to be filled in before StartAttempt, because the start events are queued
    // during that call and take their parameters from it.
    record->thisIsFirstSession = true;
    record->_currentLevel = c.level;
    StartAttempt();
    EXPECT_EQ(Names(), c.events);
    // Here the level is expected as text and the flags as "yes" or "no". The level_fail and pause
    // reports further down expect int64 values for the level and first_session, so the two styles
    // can't be swapped.
    const Params expected{{"level_id", std::to_string(c.level)},
                          {"game_mode", "car"},
                          {"survival", "no"},
                          {"korvan", "no"},
                          {"first_session", "yes"}};
    for (const std::string& name : c.events) {
        SCOPED_TRACE(name);
        const auto logged = Events(name);
        // A fatal check, since `logged[0]` on an empty list would be out of bounds.
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged[0].Parameters, expected);
    }
    EXPECT_EQ(ui->_lastNewPlayerStep, c.lastStep);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, StartEventsTest,
    testing::Values(
        StartCase{"Level3WithoutTheTutorial", 3, {"level_start"}, "level_start"},
        StartCase{"Level1WithTheTutorial", 1, {"level_start", "tutorial_start"}, "tutorial_start"}),
    [](const auto& info) { return std::string(info.param.name); });

// Modes 1 to 5 have a name of their own and the row with mode 7 gives "unknown". The two flags
// take precedence over the number, `korvan` before `survival`.
struct ModeCase {
    const char* name;
    int mode;
    bool survival;
    bool korvan;
    const char* gameMode;
};

void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.name;
}

class GameModeNameTest : public LevelAnalyticsTest, public testing::WithParamInterface<ModeCase> {};

TEST_P(GameModeNameTest, NamesTheModeWithChallengeAndSurvivalFirst) {
    const ModeCase& c = GetParam();
    // The mode, the flags and the level are set before MakeHud, as level_start is already queued
    // after the single step that follows.
    record->_currentMode = c.mode;
    record->_survivalMode = c.survival;
    record->_korvanMode = c.korvan;
    record->_korvanTutorialDisplayedThisSession = true;
    record->_currentLevel = 9;
    MakeHud();
    Step();
    const auto starts = Events("level_start");
    ASSERT_EQ(starts.size(), 1u);
    const Params& p = starts[0].Parameters;
    // The size check guards the indexing below, which relies on the fixed order level_id,
    // game_mode, survival, korvan, first_session.
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[1], AnalyticsParameter("game_mode", c.gameMode));
    // The flags are reported separately from the mode name, so nothing is lost when one name wins:
    // the KorvanOverSurvival row has game_mode "korvan" and still survival "yes".
    EXPECT_EQ(p[2], AnalyticsParameter("survival", c.survival ? "yes" : "no"));
    EXPECT_EQ(p[3], AnalyticsParameter("korvan", c.korvan ? "yes" : "no"));
}

INSTANTIATE_TEST_SUITE_P(Modes, GameModeNameTest,
                         testing::Values(ModeCase{"Car", 1, false, false, "car"},
                                         ModeCase{"Trailer", 2, false, false, "trailer"},
                                         ModeCase{"Truck", 3, false, false, "truck"},
                                         ModeCase{"Bus", 4, false, false, "bus"},
                                         ModeCase{"FreeRide", 5, false, false, "free_ride"},
                                         ModeCase{"Other", 7, false, false, "unknown"},
                                         ModeCase{"Survival", 1, true, false, "survival"},
                                         ModeCase{"KorvanOnATrailerLevel", 2, false, true,
                                                  "korvan"},
                                         ModeCase{"KorvanOverSurvival", 1, true, true, "korvan"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Selecting N again is not an input, P is the first real shift and is reported as "gear_parking",
// and D comes after the event has been used up. The order of the three SetValue calls is therefore
// the point of the test.
TEST_F(LevelAnalyticsTest, NThenPThenDReportsParkingOnceOnRealTime) {
    record->thisIsFirstSession = false;
    StartAttempt();
    // Real time runs on while the game stands still.
    Time::SetTimeScale(0.0f);
    // 2.4 s are reported as the whole number 2. A clock that follows the time scale would have
    // added nothing during this step.
    StepSeconds(2.4f);
    Time::SetTimeScale(1.0f);
    slider->SetValue(SLIDER_N);  // already in N since the pick-up: no shift, no report
    EXPECT_TRUE(Events("level_first_input").empty());
    slider->SetValue(SLIDER_P);
    slider->SetValue(SLIDER_D);
    const auto inputs = Events("level_first_input");
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0].Parameters, (Params{{"level_id", "7"},
                                            {"game_mode", "car"},
                                            {"input_type", "gear_parking"},
                                            {"seconds_from_level_start", std::int64_t{2}},
                                            {"first_session", "no"}}));
}

struct RoundCase {
    float seconds;
    std::int64_t reported;
};

class DurationRoundingTest : public LevelAnalyticsTest,
                             public testing::WithParamInterface<RoundCase> {};

// A tie goes to the even neighbour: 12.5 gives 12 and 13.5 gives 14, where rounding halves up
// would give 13 for the first. 0.5 gives 0 by the same rule, and 12.49 is no tie and simply goes
// to the nearest number.
TEST_P(DurationRoundingTest, TheLevelClockIsRoundedHalfToEven) {
    StartAttempt();
    // The clock is written directly, with no step before the summary, so the tie stays exact.
    // 12.5, 13.5 and 0.5 have exact float values; a frame's worth of extra time would push them
    // over the half.
    ui->timer = GetParam().seconds;
    ui->ShowLevelSummaryScreen();
    const auto completes = Events("level_complete");
    ASSERT_EQ(completes.size(), 1u);
    // Index 3 is the duration, after level_id, game_mode and source. A parameter added in front of
    // it would shift this check.
    EXPECT_EQ(completes[0].Parameters[3],
              AnalyticsParameter("duration_seconds", GetParam().reported));
}

INSTANTIATE_TEST_SUITE_P(Clock, DurationRoundingTest,
                         testing::Values(RoundCase{12.5f, 12}, RoundCase{13.5f, 14},
                                         RoundCase{12.49f, 12}, RoundCase{0.5f, 0}));

TEST_F(LevelAnalyticsTest, ThreeSummaryEntriesReportOneCompletion) {
    record->thisIsFirstSession = true;
    StartAttempt();
    ui->timer = 20.2f;
    // The completion must be logged once per attempt, however often the summary is entered. The
    // 20.2 s on the clock are reported as 20.
    for (int i = 0; i < 3; ++i) ui->ShowLevelSummaryScreen();
    const auto completes = Events("level_complete");
    ASSERT_EQ(completes.size(), 1u);
    EXPECT_EQ(completes[0].Parameters, (Params{{"level_id", "7"},
                                               {"game_mode", "car"},
                                               {"source", "summary_screen"},
                                               {"duration_seconds", std::int64_t{20}},
                                               {"first_session", "yes"}}));
    EXPECT_EQ(ui->_lastNewPlayerStep, "level_complete");
}

// The record stays in mode 1 with the survival flag set, so the report carries both: mode_id 1 and
// game_mode "survival".
TEST_F(LevelAnalyticsTest, ASurvivalFailReportsIntegersOnceWithTheParkingCount) {
    record->_survivalMode = true;
    record->_currentLevel = 5;
    record->thisIsFirstSession = true;
    StartAttempt();
    ui->_parkingCurrentCount = 4;
    // 41.5 is a tie between 41 and 42 and goes to the even 42, the same rounding as for
    // level_complete.
    ui->timer = 41.5f;
    ui->ShowLevelFailedScreen(true, false);
    // The repeated call must add no second event; the size check below would then see 2.
    ui->ShowLevelFailedScreen(true, false);
    const auto fails = Events("level_fail");
    ASSERT_EQ(fails.size(), 1u);
    EXPECT_EQ(fails[0].Parameters, (Params{{"level_id", std::int64_t{5}},
                                           {"mode_id", std::int64_t{1}},
                                           {"game_mode", "survival"},
                                           {"fail_reason", "survival_timeout"},
                                           {"duration_seconds", std::int64_t{42}},
                                           {"survival_parking_count", std::int64_t{4}},
                                           {"first_session", std::int64_t{1}}}));
    EXPECT_EQ(ui->_lastNewPlayerStep, "level_fail");
}

TEST_F(LevelAnalyticsTest, ANewPlayerPausingTwiceReportsOnceWithTheLastStep) {
    record->thisIsFirstSession = false;  // new by the level count alone
    StartAttempt();
    // This shift makes level_first_input the latest step, replacing level_start, and so decides
    // the `last_step` expected below.
    slider->SetValue(SLIDER_D);
    StepSeconds(1.0f);
    Application::NotifyPause(true);
    Application::NotifyPause(false);
    // The resume in between must not re-arm the report: the second pause belongs to the same
    // attempt and adds nothing.
    Application::NotifyPause(true);
    const auto reports = Events("new_player_pause_or_quit");
    ASSERT_EQ(reports.size(), 1u);
    // `first_session` is 0 although the player is treated as new, because the flag and the
    // new-player rule are separate.
    EXPECT_EQ(reports[0].Parameters, (Params{{"last_step", "level_first_input"},
                                             {"level_id", std::int64_t{7}},
                                             {"mode_id", std::int64_t{1}},
                                             {"game_mode", "car"},
                                             {"seconds_from_level_start", std::int64_t{1}},
                                             {"first_session", std::int64_t{0}}}));
}

// The ordinary events are still logged for such a player. What stops is the tracking of steps, so
// `_lastNewPlayerStep` keeps the value "unknown" through a start, an input and a completion.
TEST_F(LevelAnalyticsTest, ASeasonedPlayerSendsNoPauseReportAndKeepsNoSteps) {
    MakeSeasonedPlayer();
    StartAttempt();
    slider->SetValue(SLIDER_D);
    ui->ShowLevelSummaryScreen();
    Application::NotifyPause(true);
    EXPECT_TRUE(Events("new_player_pause_or_quit").empty());
    EXPECT_EQ(ui->_lastNewPlayerStep, "unknown");
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"level_start", "level_first_input", "level_complete"}));
}

TEST_F(LevelAnalyticsTest, AResumeAloneReportsNothing) {
    StartAttempt();
    Application::NotifyPause(false);
    EXPECT_TRUE(Events("new_player_pause_or_quit").empty());
    // The once-flag must stay clear on a resume; were it set here, a real pause later in the
    // attempt would find its report already used up.
    EXPECT_FALSE(ui->_newPlayerPauseLogged);
}

}  // namespace
}  // namespace velbrook::hud_test
