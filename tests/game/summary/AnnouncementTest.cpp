/*
 * Checks the announcements of newly unlocked items that come between a win and the level summary.
 * A test sets the counters in the record, begins an attempt and wins it, then reads which
 * announcement shows. Closing an announcement enters the summary code again, which either shows
 * the next one or makes the final pass that pays and counts the level. The record is therefore
 * checked both between the entries and after the last one. Counters and unlock cells have to be in
 * place before the win, because they decide what is announced.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/game/summary/SummaryFixture.h"

namespace velbrook::summary_test {
namespace {

struct OrderCase {
    const char* name;
    int finishedBefore;           ///< car levels finished before the attempt
    std::vector<int> ownedCells;  ///< unlock cells already unlocked
    std::vector<std::string> announcements;
};
void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name;
}

class AnnouncementOrderTest : public SummaryTest, public testing::WithParamInterface<OrderCase> {};

// Walks through the entries by hand instead of closing them all at once, so the state between two
// announcements can be checked. For Total50 the record holds 49, level 50 is won, and four entries
// announce the mode, the car, the plates and the sensor before the fifth makes the final pass.
TEST_P(AnnouncementOrderTest, OneAnnouncementPerEntryInOrderThenTheFinalPass) {
    const OrderCase c = GetParam();
    record->SetLevelsFinished(c.finishedBefore);
    // Cell 3 belongs to the vehicle announced as car:3. With that cell at 1, the same win at 50
    // gives three announcements instead of four.
    for (int cell : c.ownedCells) record->ChangeUnlocksData(cell, 1);
    record->SetCurrentMoney(true, 100);
    ASSERT_NO_FATAL_FAILURE(Begin(CAR, c.finishedBefore + 1, VEHICLE_X100));

    Win();
    std::vector<std::string> seen;
    // The bound of 10 ends the loop if the summary screen does not appear. The longest row expects
    // six announcements, so a correct run stops on the screen and not on the bound.
    for (int entry = 0; entry < 10 && !summary->activeSelf(); ++entry) {
        seen.push_back(Announcement());
        // Nothing is paid, counted or saved while announcements remain.
        EXPECT_EQ(record->GetCurrentMoney(), 100);
        EXPECT_EQ(record->LevelsFinished(), c.finishedBefore);
        // The announcement has already been added to the list, so the first turn expects one
        // sound, the second two, and so on: one sound for each entry that announces.
        EXPECT_EQ(static_cast<int>(seen.size()), GearSoundCount(3));
        ui->HideNewItemUnlockedScreen();
    }
    // Comparing the whole list catches a wrong order as well as a missing, extra or repeated
    // announcement.
    EXPECT_EQ(seen, c.announcements);

    // The final pass: every folder closed, the summary paid and counted.
    EXPECT_TRUE(summary->activeSelf());
    EXPECT_FALSE(unlockScreen->activeSelf());
    for (GameObject* folder :
         {modesFolder, carFolder, wheelsFolder, colorsFolder, platesFolder, sensorsFolder})
        EXPECT_FALSE(folder->activeSelf()) << folder->name();
    EXPECT_EQ(record->LevelsFinished(), c.finishedBefore + 1);
    EXPECT_GT(record->GetCurrentMoney(), 100);
    EXPECT_EQ(GearSoundCount(1), 1);
    // Each entry counts as a completed level of the session.
    EXPECT_EQ(record->_levelsCompletedThisSession, static_cast<int>(seen.size()) + 1);
    EXPECT_EQ(ErrorCount(), 0) << testing::PrintToString(Lines(LogLevel::Error));
}

// In all rows but the first, finishedBefore is one below the total in the name, because the win
// itself reaches it: 24 finished and level 25 won give 25. Total10NothingNew starts from 10, so
// its win reaches 11.
INSTANTIATE_TEST_SUITE_P(
    Totals, AnnouncementOrderTest,
    testing::Values(
        OrderCase{"Total10NothingNew", 10, {}, {}},
        OrderCase{"Total5Paints", 4, {}, {"colors:2,3"}},
        OrderCase{"Total25Wheels", 24, {}, {"wheels:wheels_5_2"}},
        OrderCase{"Total50", 49, {}, {"mode:0", "car:3", "plates:6", "sensor:1"}},
        // An item unlocked already is not announced again.
        OrderCase{"Total50VehicleUnlocked", 49, {3}, {"mode:0", "plates:6", "sensor:1"}},
        OrderCase{
            "Total100Everything",
            99,
            {},
            {"mode:1", "car:6", "wheels:wheels_5_7", "colors:22,23", "plates:11", "sensor:2"}},
        OrderCase{"Total150",
                  149,
                  {},
                  {"mode:2", "car:10", "wheels:wheels_5_9", "colors:33,34", "plates:16"}},
        OrderCase{"Total200", 199, {}, {"mode:3", "car:13", "plates:18", "sensor:3"}},
        OrderCase{"Total250", 249, {}, {"mode:4"}}),
    [](const testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

struct NoRaiseCase {
    const char* name;
    int mode;
    int level;
    bool survival;
    int car, trailer, survivalFinished;  ///< counters before the attempt, 49 in all
};
void PrintTo(const NoRaiseCase& c, std::ostream* os) {
    *os << c.name;
}

class NoProgressSummaryTest : public SummaryTest,
                              public testing::WithParamInterface<NoRaiseCase> {};

// The total stays at 49, one short of the 50 where the order cases announce four items, so a win
// wrongly taken as progress would show up here. TrailerReplay has 45 car and 4 trailer levels and
// wins trailer level 4 again, which leaves both counters as they were.
TEST_P(NoProgressSummaryTest, AWinThatRaisesNoCounterAnnouncesAndMarksNothing) {
    const NoRaiseCase c = GetParam();
    record->SetLevelsFinished(c.car);
    record->SetLevelsFinishedTrailer(c.trailer);
    record->SetLevelsFinishedSurvival(c.survivalFinished);
    // Stops a row whose counters do not add up to 49, which could otherwise pass without standing
    // next to an unlock.
    ASSERT_EQ(record->TotalLevelsFinished(), 49);
    ASSERT_NO_FATAL_FAILURE(Begin(c.mode, c.level, VEHICLE_X100, c.survival));
    Win();
    EXPECT_EQ(Announcement(), "");
    EXPECT_TRUE(summary->activeSelf()) << "straight to the final pass";
    EXPECT_EQ(GearSoundCount(3), 0);
    EXPECT_EQ(record->TotalLevelsFinished(), 49);
    EXPECT_FALSE(record->NewItemsInGarage());
}

INSTANTIATE_TEST_SUITE_P(
    Attempts, NoProgressSummaryTest,
    testing::Values(NoRaiseCase{"CarReplay", CAR, 10, false, 49, 0, 0},
                    NoRaiseCase{"TrailerReplay", TRAILER, 4, false, 45, 4, 0},
                    NoRaiseCase{"SurvivalReplay", CAR, 2, true, 47, 0, 2},
                    NoRaiseCase{"FreeDrive", FREE_DRIVE, 1, false, 49, 0, 0}),
    [](const testing::TestParamInfo<NoRaiseCase>& info) { return std::string(info.param.name); });

// Uses the same win as Total100Everything and compares the badges with what was announced there:
// car 6, wheels 7, paints 22 and 23, plates 11 and sensor 2.
TEST_F(SummaryTest, EveryEntryAsksTheRecordAgainSoTheGaragesBadgesAreMarked) {
    record->SetLevelsFinished(99);
    ASSERT_NO_FATAL_FAILURE(Begin(CAR, 100, VEHICLE_X100));
    Win();
    CloseAnnouncements();
    EXPECT_EQ(record->_newItemsInGarageCar, 6);
    EXPECT_EQ(record->_newItemsInGarageWheels, 7);
    EXPECT_EQ(record->_newItemsInGaragePaint, (std::vector<std::int32_t>{22, 23}));
    EXPECT_EQ(record->_newItemsInGaragePlates, (std::vector<std::int32_t>{11}));
    EXPECT_EQ(record->_newItemsInGarageSensors, 2);
    // The summary only announces: the unlock table is the garage's to write.
    EXPECT_EQ(record->GetUnlocksData(6), 0);
}

// The middle number of the icon name follows the vehicle and the last one the unlock: wheels_5_2
// in the order cases becomes wheels_9_2 for vehicle 9.
TEST_F(SummaryTest, TheWheelIconIsTheCurrentVehiclesOwn) {
    record->SetLevelsFinished(24);
    ASSERT_NO_FATAL_FAILURE(Begin(CAR, 25, 9));
    Win();
    EXPECT_EQ(Announcement(), "wheels:wheels_9_2");
    EXPECT_TRUE(wheelsIcon->gameObject()->activeSelf());
}

TEST_F(SummaryTest, MissingIconsAndPanelsAreSkippedAndTheSummaryGoesOn) {
    record->SetLevelsFinished(24);
    ASSERT_NO_FATAL_FAILURE(Begin(CAR, 25, VEHICLE_X100));
    // Two entries are left, at indexes 0 and 1, so index 5 lies past the end.
    ui->_wheelsSpritesData->_vehicles.resize(2);  // no icons for vehicle 5
    ui->_newItemsUnlockedScreen = nullptr;
    ui->_summaryScreen = nullptr;
    ui->_sfxPlayer = nullptr;
    Win();
    EXPECT_TRUE(wheelsFolder->activeSelf());
    EXPECT_EQ(wheelsIcon->sprite(), nullptr);
    // One error is expected up to this point, although the two screens and the sound player are
    // missing as well as the icon.
    EXPECT_EQ(ErrorCount(), 1);
    ui->HideNewItemUnlockedScreen();
    EXPECT_FALSE(wheelsFolder->activeSelf());
    EXPECT_EQ(record->LevelsFinished(), 25);
    // The final pass still pays without a summary screen. The record started with no money, and
    // car level 25 pays 1,000 + 25 x 100 = 3,500.
    EXPECT_EQ(record->GetCurrentMoney(), 3500);
}

TEST_F(SummaryTest, ClosingAnAnnouncementInTheChallengeEntersTheChallengeSummary) {
    record->SetLevelsFinishedKorvan(99);  // this level completes the run: the prize vehicle
    ASSERT_NO_FATAL_FAILURE(Begin(CAR, 17, VEHICLE_X100, false, true));
    Win();
    EXPECT_EQ(Announcement(), "car:14");
    // The run stays at 99 while the prize is announced. The session count stays at 0 too, although
    // an entry outside the challenge would have raised it.
    EXPECT_EQ(record->LevelsFinishedKorvan(), 99);
    EXPECT_EQ(record->_levelsCompletedThisSession, 0);

    ui->HideNewItemUnlockedScreen();
    EXPECT_TRUE(korvanSummary->activeSelf());
    EXPECT_FALSE(summary->activeSelf());
    EXPECT_EQ(record->LevelsFinishedKorvan(), 100);
    // The hundredth level pays 100 x 250 = 25,000 and a bonus of 250,000, again only on the final
    // pass.
    EXPECT_EQ(record->GetCurrentMoney(), 275000);
    EXPECT_EQ(record->_levelsCompletedThisSession, 0);
}

}  // namespace
}  // namespace velbrook::summary_test
