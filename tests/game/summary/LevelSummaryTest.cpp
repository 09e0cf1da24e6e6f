/*
 * Plays attempts through the HUD to their end and checks what the summary leaves behind: coins,
 * counters, best times, streak, labels, buttons, sounds and the save. The usual order is to
 * prepare the record, call Begin, change things during the attempt, call Win, then read the
 * record, PlayerPrefs and the HUD. A win can stop at an announcement before anything is paid;
 * CloseAnnouncements then lets the summary be entered again and run through. Paid coins reach the
 * record at once, while the labels catch up later in a timed count-up. The parameterised suites
 * keep their inputs and expected results in tables, so a new rule is usually a new row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include "game/AchievementIds.h"
#include "platform/services/ScriptedGameServices.h"
#include "tests/game/summary/SummaryFixture.h"

namespace velbrook::summary_test {
namespace {

// ---- reward ----

struct RewardCase {
    // Becomes the suffix of the generated test name, so it must be unique within the table and use
    // only letters, digits and underscores.
    const char* name;
    int mode;
    // Takes precedence over mode: the survival rows carry CAR as their mode but use the survival
    // counter.
    bool survival;
    int level;
    int vehicle;
    // A value at or above level makes the attempt a replay, which halves the reward.
    int finishedBefore;  ///< the kind's counter before the attempt
    int collisions;
    int paid;
    // Compared literally. A deduction starts with a space and a minus sign, as in " -440"; no
    // deduction is a plain "0".
    const char* penaltyText;
    int vehicleAtWin = -1;  ///< the record's vehicle when the summary runs; -1 the same
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type. Without it a failure would print the raw bytes of the struct.
void PrintTo(const RewardCase& c, std::ostream* os) {
    *os << c.name;
}

class RewardTest : public SummaryTest, public testing::WithParamInterface<RewardCase> {};

// Survival is tested before the mode because those rows also say CAR. A mode without its own
// counter, such as free drive, falls back to the total, which lets the caller check that nothing
// at all was raised.
int KindCounter(const PlayerDataManager& r, int mode, bool survival) {
    if (survival) return r.LevelsFinishedSurvival();
    switch (mode) {
        case CAR:
            return r.LevelsFinished();
        case TRAILER:
            return r.LevelsFinishedTrailer();
        case TRUCK:
            return r.LevelsFinishedTruck();
        case BUS:
            return r.LevelsFinishedBus();
        default:
            return r.TotalLevelsFinished();
    }
}

// Mirror of KindCounter for preparing the record, except that a mode without its own counter is
// ignored: the total is not set here. A free drive row must therefore keep finishedBefore at 0.
void SetKindCounter(PlayerDataManager& r, int mode, bool survival, int value) {
    if (survival) return r.SetLevelsFinishedSurvival(value);
    switch (mode) {
        case CAR:
            return r.SetLevelsFinished(value);
        case TRAILER:
            return r.SetLevelsFinishedTrailer(value);
        case TRUCK:
            return r.SetLevelsFinishedTruck(value);
        case BUS:
            return r.SetLevelsFinishedBus(value);
        default:
            return;
    }
}

// Runs one table row from start to summary. The record begins with 1000 coins, so that the old
// balance and the reward can be told apart in the record and on the labels.
TEST_P(RewardTest, PaysTheLevelRewardHalvedForAReplayAndCutByCollisions) {
    const RewardCase c = GetParam();
    // Must come before the win, since the summary compares this counter with the level to
    // recognise a replay and then raises it.
    SetKindCounter(*record, c.mode, c.survival, c.finishedBefore);
    record->SetCurrentMoney(true, 1000);
    // A fatal assertion inside Begin only leaves Begin itself; the macro ends the test too, so the
    // code below never works on a half-built HUD.
    ASSERT_NO_FATAL_FAILURE(Begin(c.mode, c.level, c.vehicle, c.survival));
    for (int i = 0; i < c.collisions; ++i) ui->OnCollisionWithObject();
    // Swaps the vehicle between start and win, which shows which of the two the reward is taken
    // from.
    if (c.vehicleAtWin >= 0) record->SetCurrentVehicle(c.vehicleAtWin);

    Win();

    // For Car12ReplayTwoCollisions: 2200 is halved to 1100, each collision takes a fifth of that,
    // 220, so two take 440 and 660 is paid.
    EXPECT_EQ(ui->_finalCashEarned, c.paid);
    EXPECT_EQ(record->GetCurrentMoney(), 1000 + c.paid);
    EXPECT_EQ(cashLabel->text(), N0(c.paid));
    // The deduction never exceeds the reward: the sixth collision still shows " -2,200", the same
    // as the fifth.
    EXPECT_EQ(penaltyLabel->text(), c.penaltyText);
    EXPECT_EQ(collisionsLabel->text(), std::to_string(c.collisions));
    // The balance shows without the reward until the count-up.
    EXPECT_EQ(coinsLabel->text(), "1,000");
    EXPECT_TRUE(coins->activeSelf());
    // The popup and the delayed AddMoney call go together; with nothing paid neither may appear,
    // though the popup's label is still filled with "+ 0".
    EXPECT_EQ(coinsAdd->activeSelf(), c.paid > 0);
    EXPECT_EQ(ui->IsInvoking("AddMoney"), c.paid > 0);
    EXPECT_EQ(coinsAddLabel->text(), "+ " + N0(c.paid));
    EXPECT_EQ(coinsAddLabel->color(), Color::green());
    EXPECT_TRUE(summary->activeSelf());
    EXPECT_TRUE(ui->_levelFinished);
    // Index 1 is played when the summary runs through. A win that stops at an announcement plays
    // index 3 instead, as the entry test below shows.
    EXPECT_EQ(GearSoundCount(1), 1);
    // Counters only rise; free drive raises none.
    const int expected =
        c.mode == FREE_DRIVE && !c.survival ? 0 : std::max(c.finishedBefore, c.level);
    // With 31 levels finished before, winning level 12 leaves 31; starting from 0 it gives 12.
    EXPECT_EQ(KindCounter(*record, c.mode, c.survival), expected);
    // Saved, with the raised counters, whatever was paid.
    EXPECT_EQ(SavedTotal(), record->TotalLevelsFinished());
    EXPECT_EQ(ErrorCount(), 0) << testing::PrintToString(Lines(LogLevel::Error));
}

// The car rows follow 1000 + 100 x level, times the vehicle's factor: level 12 gives 2200, level 4
// gives 1400 and at half rate 700. Replay halving comes before the collision cut, and the cut is a
// fifth per collision, so five collisions use up the whole reward.
INSTANTIATE_TEST_SUITE_P(
    Cases, RewardTest,
    testing::Values(
        RewardCase{"Car12First", CAR, false, 12, VEHICLE_X100, 0, 0, 2200, "0"},
        RewardCase{"Car12ReplayTwoCollisions", CAR, false, 12, VEHICLE_X100, 12, 2, 660, " -440"},
        RewardCase{"Car12ReplayAfterLaterLevels", CAR, false, 12, VEHICLE_X100, 31, 0, 1100, "0"},
        RewardCase{"Trailer5At125", TRAILER, false, 5, VEHICLE_X125, 0, 0, 3125, "0"},
        RewardCase{"Survival3", CAR, true, 3, VEHICLE_X100, 0, 0, 30000, "0"},
        RewardCase{"Survival3Replay", CAR, true, 3, VEHICLE_X100, 3, 0, 15000, "0"},
        RewardCase{"Bus7OneCollision", BUS, false, 7, VEHICLE_X100, 0, 1, 2960, " -740"},
        RewardCase{"FiveCollisionsPayNothing", CAR, false, 12, VEHICLE_X100, 0, 5, 0, " -2,200"},
        RewardCase{"SixCollisionsPayNothing", CAR, false, 12, VEHICLE_X100, 0, 6, 0, " -2,200"},
        RewardCase{"Car1OnTheFirstVehicle", CAR, false, 1, VEHICLE_X050, 0, 0, 550, "0"},
        // 1.45 x 1100 = 1595, halved by integer division.
        RewardCase{"ReplayDropsTheOddCoin", CAR, false, 1, VEHICLE_X145, 1, 0, 797, "0"},
        RewardCase{"FreeDrivePaysNothing", FREE_DRIVE, false, 3, VEHICLE_X100, 0, 0, 0, "0"},
        // Car and trailer levels pay by the vehicle driven at the end, the others by the start's.
        RewardCase{"CarTakesTheVehicleAtTheEnd", CAR, false, 4, VEHICLE_X100, 0, 0, 700, "0",
                   VEHICLE_X050},
        RewardCase{"TruckKeepsTheStartsVehicle", TRUCK, false, 4, VEHICLE_X100, 0, 0, 3400, "0",
                   VEHICLE_X050}),
    [](const testing::TestParamInfo<RewardCase>& info) { return std::string(info.param.name); });

// Covers the whole chain on an untouched record, where the starting vehicle pays half: 1100 for
// level 1 becomes 550.
TEST_F(SummaryTest, AWonCarLevelOneFromAFreshRecordPaysCountsRecordsAndSaves) {
    ASSERT_EQ(record->GetCurrentMoney(), 0);
    ASSERT_EQ(record->TotalLevelsFinished(), 0);
    ASSERT_NO_FATAL_FAILURE(Begin(CAR, 1, record->CurrentVehicle()));
    Win(65.9f);

    EXPECT_EQ(record->GetCurrentMoney(), 550);
    EXPECT_EQ(record->LevelsFinished(), 1);
    EXPECT_EQ(record->TotalLevelsFinished(), 1);
    ASSERT_TRUE(PlayerPrefs::HasKey("BestTime_1_1"));
    // The stored time keeps its fraction, while the label below drops it: 65.9 seconds shows as
    // 01:05 and is not rounded up to 01:06.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("BestTime_1_1"), 65.9f);
    EXPECT_EQ(timeLabel->text(), "01:05");
    EXPECT_EQ(record->_carefulDriverCount, 1);
    EXPECT_EQ(record->_levelsCompletedThisSession, 1);
    EXPECT_EQ(SavedTotal(), 1);
    EXPECT_EQ(ErrorCount(), 0) << testing::PrintToString(Lines(LogLevel::Error));
}

// ---- best time ----

struct BestTimeCase {
    const char* name;
    int mode;
    bool survival;
    // With this set the attempt stores no best time, even though its mode is CAR.
    bool korvan;
    int level;
    const char* key;  ///< nullptr: nothing is stored
    // Empty means the key is absent before the attempt, so the first win must create it.
    std::optional<float> stored;
    float timer;
    // Not read when key is null.
    float expected;
};
void PrintTo(const BestTimeCase& c, std::ostream* os) {
    *os << c.name;
}

class BestTimeTest : public SummaryTest, public testing::WithParamInterface<BestTimeCase> {};

// Keys have the form BestTime_kind_level, with kind 1 for car, 2 trailer, 3 truck, 4 bus and 6
// survival. A slower or equal run leaves the stored value alone: 40 against 30 keeps 30, while 20
// replaces it.
TEST_P(BestTimeTest, TheTimeIsKeptPerKindAndLevelAndOnlyLowered) {
    const BestTimeCase c = GetParam();
    if (c.key && c.stored) PlayerPrefs::SetFloat(c.key, *c.stored);
    ASSERT_NO_FATAL_FAILURE(Begin(c.mode, c.level, VEHICLE_X100, c.survival, c.korvan));
    Win(c.timer);
    // An announcement can hold the summary back, so any that opened are closed before the results
    // are read.
    CloseAnnouncements();

    if (c.key) {
        ASSERT_TRUE(PlayerPrefs::HasKey(c.key));
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(c.key), c.expected);
    }
    // No other key of this level number appears.
    for (int kind = 1; kind <= 6; ++kind) {
        const std::string other =
            "BestTime_" + std::to_string(kind) + "_" + std::to_string(c.level);
        // Catches a time filed under the wrong kind. For a row without a key all six names must be
        // absent; otherwise only the expected one is skipped.
        if (!c.key || other != c.key) {
            EXPECT_FALSE(PlayerPrefs::HasKey(other)) << other;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BestTimeTest,
    testing::Values(
        BestTimeCase{"Car12Absent", CAR, false, false, 12, "BestTime_1_12", std::nullopt, 42.5f,
                     42.5f},
        BestTimeCase{"Car12Slower", CAR, false, false, 12, "BestTime_1_12", 30.0f, 40.0f, 30.0f},
        BestTimeCase{"Car12Equal", CAR, false, false, 12, "BestTime_1_12", 30.0f, 30.0f, 30.0f},
        BestTimeCase{"Car12Faster", CAR, false, false, 12, "BestTime_1_12", 30.0f, 20.0f, 20.0f},
        BestTimeCase{"Trailer5", TRAILER, false, false, 5, "BestTime_2_5", std::nullopt, 50.0f,
                     50.0f},
        BestTimeCase{"Truck3", TRUCK, false, false, 3, "BestTime_3_3", std::nullopt, 70.0f, 70.0f},
        BestTimeCase{"Bus9", BUS, false, false, 9, "BestTime_4_9", std::nullopt, 80.0f, 80.0f},
        BestTimeCase{"Survival3", CAR, true, false, 3, "BestTime_6_3", std::nullopt, 90.0f, 90.0f},
        BestTimeCase{"FreeDrive", FREE_DRIVE, false, false, 2, nullptr, std::nullopt, 10.0f, 0},
        BestTimeCase{"Challenge", CAR, false, true, 7, nullptr, std::nullopt, 10.0f, 0}),
    [](const testing::TestParamInfo<BestTimeCase>& info) { return std::string(info.param.name); });

// A stored best time that no run could beat: the next win replaces it, with one warning.
struct UnbeatableCase {
    const char* name;
    // The alternative held decides which PlayerPrefs setter is used, so a row can store a value of
    // the wrong type as well as an impossible time.
    std::variant<float, int, const char*> stored;
};
void PrintTo(const UnbeatableCase& c, std::ostream* os) {
    *os << c.name;
}

class UnbeatableBestTimeTest : public SummaryTest,
                               public testing::WithParamInterface<UnbeatableCase> {};

TEST_P(UnbeatableBestTimeTest, TheNextWinReplacesItWithOneWarning) {
    const char* key = "BestTime_1_12";
    // The lambda takes its argument by value, so T is the plain type and the is_same_v tests
    // match. The last branch handles the text alternative.
    std::visit(
        [&](auto value) {
            using T = decltype(value);
            if constexpr (std::is_same_v<T, float>)
                PlayerPrefs::SetFloat(key, value);
            else if constexpr (std::is_same_v<T, int>)
                PlayerPrefs::SetInt(key, value);
            else
                PlayerPrefs::SetString(key, value);
        },
        GetParam().stored);
    ASSERT_NO_FATAL_FAILURE(Begin(CAR, 12, VEHICLE_X100));
    Win(9.77f);
    CloseAnnouncements();

    // The row with the int 5 matters here: read as a time, 5 would beat 9.77 and stay. It has to
    // be replaced because it was not stored as a float.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(key), 9.77f);
    EXPECT_EQ(engine::Log::Count(LogLevel::Warning, key), 1)
        << testing::PrintToString(Lines(LogLevel::Warning));
}

INSTANTIATE_TEST_SUITE_P(Cases, UnbeatableBestTimeTest,
                         testing::Values(UnbeatableCase{"Zero", 0.0f},
                                         UnbeatableCase{"NegativeZero", -0.0f},
                                         UnbeatableCase{"Negative", -3.5f},
                                         UnbeatableCase{"AnInt", 5},
                                         UnbeatableCase{"AText", "fast"}),
                         [](const testing::TestParamInfo<UnbeatableCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- progress, last level and camera distance ----

struct ProgressCase {
    const char* name;
    int mode;
    bool survival;
    int level;
    // True for the highest level of the kind: 250 for cars, 50 for trailers and trucks, 18 for
    // survival.
    bool last;
};
void PrintTo(const ProgressCase& c, std::ostream* os) {
    *os << c.name;
}

class ProgressTest : public SummaryTest, public testing::WithParamInterface<ProgressCase> {};

// Survival has no camera distance of its own; it shares the one used for cars, which is also the
// default.
float ZoomOf(const PlayerDataManager& r, int mode, bool survival) {
    if (survival) return r.CurrentUserCameraZoom();
    switch (mode) {
        case TRAILER:
            return r.CurrentUserCameraZoomTrailer();
        case TRUCK:
            return r.CurrentUserCameraZoomTruck();
        case BUS:
            return r.CurrentUserCameraZoomBus();
        default:
            return r.CurrentUserCameraZoom();
    }
}

// Starts with the counters at zero, so a single win must bring both the kind's counter and the
// total to the level number.
TEST_P(ProgressTest, RaisesTheKindsCounterRemembersTheCameraAndEndsOnTheLastLevel) {
    const ProgressCase c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Begin(c.mode, c.level, VEHICLE_X100, c.survival));
    Win();

    EXPECT_EQ(KindCounter(*record, c.mode, c.survival), c.level);
    EXPECT_EQ(record->TotalLevelsFinished(), c.level);
    EXPECT_FLOAT_EQ(ZoomOf(*record, c.mode, c.survival), RIG_DISTANCE);
    // On the last level there is nothing to go on to, so the next and back buttons give way to a
    // single menu button.
    EXPECT_EQ(nextButton->activeSelf(), !c.last);
    EXPECT_EQ(backButton->activeSelf(), !c.last);
    EXPECT_EQ(lastMenuButton->activeSelf(), c.last);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgressTest,
                         testing::Values(ProgressCase{"Car12", CAR, false, 12, false},
                                         ProgressCase{"LastCar", CAR, false, 250, true},
                                         ProgressCase{"Trailer5", TRAILER, false, 5, false},
                                         ProgressCase{"LastTrailer", TRAILER, false, 50, true},
                                         ProgressCase{"LastTruck", TRUCK, false, 50, true},
                                         ProgressCase{"Bus9", BUS, false, 9, false},
                                         ProgressCase{"Survival7", CAR, true, 7, false},
                                         ProgressCase{"LastSurvival", CAR, true, 18, true}),
                         [](const testing::TestParamInfo<ProgressCase>& info) {
                             return std::string(info.param.name);
                         });

// Winning level 12 with 20 already finished must not pull the counter back to 12.
TEST_F(SummaryTest, AReplayLowersNoCounter) {
    record->SetLevelsFinished(20);
    ASSERT_NO_FATAL_FAILURE(Begin(CAR, 12, VEHICLE_X100));
    Win();
    EXPECT_EQ(record->LevelsFinished(), 20);
    EXPECT_EQ(record->TotalLevelsFinished(), 20);
}

TEST_F(SummaryTest, FreeDriveKeepsCountersAndCameraDistances) {
    ASSERT_NO_FATAL_FAILURE(Begin(FREE_DRIVE, 3, VEHICLE_X100));
    // Set after Begin and before the win, so if the summary stored the camera's distance here it
    // would overwrite this value.
    record->SetCurrentUserCameraZoom(4.0f);
    Win();
    EXPECT_EQ(record->TotalLevelsFinished(), 0);
    EXPECT_FLOAT_EQ(record->CurrentUserCameraZoom(), 4.0f);
    EXPECT_TRUE(nextButton->activeSelf());
    EXPECT_TRUE(summary->activeSelf());
}

TEST_F(SummaryTest, WithoutAnOrbitCameraTheDistanceIsLeftAlone) {
    ASSERT_NO_FATAL_FAILURE(Begin(TRAILER, 5, VEHICLE_X100));
    // Removed only after the start, so the attempt begins normally and just the summary has to
    // cope without it. Only the camera step is skipped: the trailer counter below still rises to
    // 5.
    ui->_cmd = nullptr;
    record->SetCurrentUserCameraZoomTrailer(3.0f);
    Win();
    EXPECT_FLOAT_EQ(record->CurrentUserCameraZoomTrailer(), 3.0f);
    EXPECT_EQ(record->LevelsFinishedTrailer(), 5);
}

// ---- careful-driver streak ----

struct StreakCase {
    int before;
    bool crashed;
    int after;
    // Compared by id with the complete list of reports, so a null entry demands that nothing at
    // all is reported.
    const AchievementId* achievement;  ///< reported by this summary; null for none
};
void PrintTo(const StreakCase& c, std::ostream* os) {
    *os << c.before << (c.crashed ? " crashed" : " clean");
}

// Each streak row runs twice, with korvan off and on, and the expected results are the same for
// both.
class StreakTest : public SummaryTest,
                   public testing::WithParamInterface<std::tuple<StreakCase, bool>> {};

TEST_P(StreakTest,
       ACleanAttemptExtendsTheStreakACollisionResetsItAndEachThresholdReportsItsAchievement) {
    const auto [c, korvan] = GetParam();
    // The scripted service keeps the progress reports it receives, which the end of the test reads
    // back.
    auto& services = GameServices::Use<ScriptedGameServices>();
    services.SetSignedIn(true);
    record->_carefulDriverCount = c.before;
    ASSERT_NO_FATAL_FAILURE(Begin(CAR, 8, VEHICLE_X100, false, korvan));
    if (c.crashed) {
        // The collision zeroes the streak at once; the summary must zero it as well.
        ui->OnCollisionWithObject();
        // Puts the old streak back, so a zero after the win can only come from the summary itself.
        record->_carefulDriverCount = c.before;
    }
    Win();
    CloseAnnouncements();
    EXPECT_EQ(record->_carefulDriverCount, c.after);
    EXPECT_EQ(SavedTotal(), record->TotalLevelsFinished());
    std::vector<std::string> reported;
    for (const auto& r : services.progressReports()) reported.push_back(r.id);
    // Comparing whole lists also catches a duplicate or an additional achievement, not just a
    // missing one.
    EXPECT_EQ(reported, c.achievement ? std::vector<std::string>{c.achievement->id()}
                                      : std::vector<std::string>{});
}

// Reports come only when the streak lands exactly on 5, 15 or 30. Going from 5 to 6 or from 30 to
// 31 reports nothing, so an achievement is not sent again on later wins.
INSTANTIATE_TEST_SUITE_P(
    Cases, StreakTest,
    testing::Combine(
        testing::Values(StreakCase{0, false, 1, nullptr},
                        StreakCase{4, false, 5, &AchievementIds::achievement_careful_driver},
                        StreakCase{5, false, 6, nullptr},
                        StreakCase{14, false, 15, &AchievementIds::achievement_smooth_operator},
                        StreakCase{14, true, 0, nullptr},
                        StreakCase{29, false, 30, &AchievementIds::achievement_flawless_maneuverer},
                        StreakCase{30, false, 31, nullptr}),
        testing::Bool()));

// ---- entry steps ----

TEST_F(SummaryTest, EveryEntryStopsTheVehicleAndTheHudEvenWhenItOnlyAnnounces) {
    record->SetLevelsFinished(49);  // the trailer mode opens with this level
    ASSERT_NO_FATAL_FAILURE(Begin(CAR, 50, VEHICLE_X100));
    StepSeconds(2.5f);  // the start has shown the indicators
    // Controls and lights are switched on so that the checks after the win see a real change
    // rather than a state that was already off.
    controls->SetActive(true);
    vehicle->lights.SetLightsOn(true);
    ASSERT_TRUE(TargetIndicators::visible());
    ASSERT_TRUE(vehicle->input.autoSetInput);

    Win();

    // The win stops here: stopping the vehicle and HUD comes first, while payment and counting
    // wait until the announcement is closed.
    EXPECT_EQ(Announcement(), "mode:0");
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_FALSE(TargetIndicators::visible());
    EXPECT_FALSE(vehicle->input.autoSetInput);
    EXPECT_FALSE(vehicle->lights.lightsOn());
    EXPECT_FLOAT_EQ(vehicle->brakes.brakeOffThrottleIntensity, 5.0f);
    EXPECT_TRUE(vehicle->brakes.brakeWhileIdle);
    EXPECT_FALSE(rig->allowRotation);
    EXPECT_FALSE(controls->activeSelf());
    // Nothing paid or counted yet.
    EXPECT_FALSE(summary->activeSelf());
    EXPECT_EQ(record->GetCurrentMoney(), 0);
    EXPECT_EQ(record->LevelsFinished(), 49);
    EXPECT_EQ(GearSoundCount(3), 1);
    EXPECT_EQ(GearSoundCount(1), 0);

    // The indicators were toggled off once; the re-entry leaves them off.
    CloseAnnouncements();
    EXPECT_FALSE(TargetIndicators::visible());
    EXPECT_TRUE(summary->activeSelf());
}

// ---- count-up ----

TEST_F(SummaryTest, CoinsCountUpFromOneAndAHalfSecondsWithTheLoopingSound) {
    record->SetCurrentMoney(true, 1000);
    ASSERT_NO_FATAL_FAILURE(Begin(CAR, 12, VEHICLE_X100));
    Win();
    // The full sum is in the record as soon as the summary opens: 1000 + 2200. What follows only
    // moves labels and sound.
    ASSERT_EQ(record->GetCurrentMoney(), 3200);

    // Just short of the 1.5 second delay, so neither label has moved and the counting sound has
    // not started.
    StepSeconds(1.4f);
    EXPECT_EQ(coinsLabel->text(), "1,000");
    EXPECT_EQ(coinsAddLabel->text(), "+ 2,200");
    EXPECT_EQ(GearSoundCount(4), 0);

    StepSeconds(0.6f);  // 2.0 s: half way
    EXPECT_EQ(GearSoundCount(4), 1);
    EXPECT_TRUE(SfxSource()->isPlaying());
    EXPECT_TRUE(SfxSource()->loop());
    // Only an intermediate value is required, because the exact number depends on the frame in
    // which it is read.
    EXPECT_NE(coinsLabel->text(), "1,000");
    EXPECT_NE(coinsLabel->text(), "3,200");
    EXPECT_TRUE(coinsAdd->activeSelf());

    StepSeconds(0.6f);  // 2.6 s
    EXPECT_EQ(coinsLabel->text(), "3,200");
    EXPECT_EQ(coinsAddLabel->text(), "+ 0");
    EXPECT_FALSE(coinsAdd->activeSelf());
    // Looping must be switched off at the end, or the counting sound would go on after the coins
    // have stopped.
    EXPECT_FALSE(SfxSource()->loop());

    StepSeconds(1.0f);  // 3.6 s
    EXPECT_FALSE(coinsAdd->activeSelf());
    EXPECT_TRUE(coins->activeSelf());
    EXPECT_EQ(coinsLabel->text(), "3,200");
    EXPECT_EQ(record->GetCurrentMoney(), 3200);
}

// Five collisions take 5 x 440 = 2200, the whole reward. The level still counts as finished, so
// the record has to be saved with 12 levels.
TEST_F(SummaryTest, NothingPaidMeansNoPopupNoCountUpButStillASave) {
    ASSERT_NO_FATAL_FAILURE(Begin(CAR, 12, VEHICLE_X100));
    for (int i = 0; i < 5; ++i) ui->OnCollisionWithObject();
    Win();
    StepSeconds(4.0f);
    EXPECT_FALSE(coinsAdd->activeSelf());
    EXPECT_EQ(GearSoundCount(4), 0);
    EXPECT_EQ(coinsLabel->text(), "0");
    EXPECT_EQ(SavedTotal(), 12);
}

TEST_F(SummaryTest, ACountUpDiesWithTheHud) {
    ASSERT_NO_FATAL_FAILURE(Begin(CAR, 12, VEHICLE_X100));
    Win();
    // This is 0.2 seconds into the count-up, so the HUD is destroyed while its tweens are running.
    StepSeconds(1.7f);  // counting
    Destroy(ui->gameObject());
    StepSeconds(2.5f);  // the tweens and the delayed calls must not reach the dead HUD
    // The coins were booked before the HUD died, so losing the animation loses no money.
    EXPECT_EQ(record->GetCurrentMoney(), 2200);
}

// ---- x2 reward ----

TEST_F(SummaryTest, TheX2ButtonPaysTheRewardOnceMoreAndOnlyOnce) {
    ASSERT_NO_FATAL_FAILURE(Begin(CAR, 12, VEHICLE_X100));
    Win();
    StepSeconds(4.0f);  // the first count-up is over
    // Taken after the summary's own save and before the button press, as the reference for the
    // comparison at the end.
    const std::vector<char> saved = SaveFileBytes();
    ASSERT_EQ(record->GetCurrentMoney(), 2200);

    ui->WatchAdToClaimX2Reward();
    // This flag makes the second press below do nothing: balance and label stay at 4,400.
    EXPECT_TRUE(ui->_x2RewardClaimed);
    EXPECT_FALSE(x2Button->activeSelf());
    EXPECT_EQ(record->GetCurrentMoney(), 4400);
    EXPECT_EQ(cashLabel->text(), "4,400(X2)");
    EXPECT_EQ(coinsAddLabel->text(), "+ 2,200");
    EXPECT_TRUE(coinsAdd->activeSelf());
    EXPECT_TRUE(ui->IsInvoking("AddX2Money"));

    ui->WatchAdToClaimX2Reward();
    EXPECT_EQ(record->GetCurrentMoney(), 4400);
    EXPECT_EQ(cashLabel->text(), "4,400(X2)");

    // The second count-up has the same delay as the first and starts from the balance already
    // shown, 2,200.
    StepSeconds(1.4f);
    EXPECT_EQ(coinsLabel->text(), "2,200");
    StepSeconds(1.2f);  // 2.6 s after the press
    EXPECT_EQ(coinsLabel->text(), "4,400");
    // One start of the sound for each of the two count-ups.
    EXPECT_EQ(GearSoundCount(4), 2);
    StepSeconds(1.0f);
    EXPECT_FALSE(coinsAdd->activeSelf());
    // The next save of the record keeps the coins; the button itself saves nothing.
    EXPECT_EQ(SaveFileBytes(), saved);
}

// ---- review question ----

class ReviewAnswerTest : public SummaryTest, public testing::WithParamInterface<bool> {};

// Win is not called here, so the 2200 coins and the single completed level can only come from the
// summary entry that the answer triggers. The parameter picks ReviewStart when true and
// ReviewQuestionHide when false.
TEST_P(ReviewAnswerTest, EitherAnswerHidesTheQuestionAndEntersTheSummaryAgain) {
    ASSERT_NO_FATAL_FAILURE(Begin(CAR, 12, VEHICLE_X100));
    // Set by hand because the question is opened directly, without a win before it.
    ui->_levelFinished = true;
    ui->ReviewQuestionShow();
    EXPECT_TRUE(reviewPopup->activeSelf());
    if (GetParam())
        ui->ReviewStart();
    else
        ui->ReviewQuestionHide();
    EXPECT_FALSE(reviewPopup->activeSelf());
    EXPECT_TRUE(summary->activeSelf());
    EXPECT_EQ(record->GetCurrentMoney(), 2200);
    EXPECT_EQ(record->_levelsCompletedThisSession, 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, ReviewAnswerTest, testing::Bool());

}  // namespace
}  // namespace velbrook::summary_test
