// Progress total, unlocking-now tests, money, counters, tables and the debug reset.
#include <limits>

#include "tests/game/player/PlayerTestSupport.h"

namespace player_test {
namespace {

class ProgressionTest : public PlayerFixture {
protected:
    /// Sets the progress total through the car counter alone.
    static void SetTotal(PlayerDataManager& r, int total) { r.SetLevelsFinished(total); }
};

// One total and the answer each of the five mode checks must give for it. No row expects more than
// one true answer.
struct ModeCase {
    int total;
    bool trailer, truck, bus, survival, korvan;
};

TEST_F(ProgressionTest, ModeTestsFireOnlyOneLevelBeforeTheRequirement) {
    // The requirements are 50, 100, 150, 200 and 250 levels, and a check is true only at one below
    // its own. For the trailer mode 48 gives false, 49 gives true and 50 gives false again, so a
    // caller has to ask before the finished level is counted.
    const ModeCase cases[] = {
        {48, false, false, false, false, false}, {49, true, false, false, false, false},
        {50, false, false, false, false, false}, {99, false, true, false, false, false},
        {149, false, false, true, false, false}, {199, false, false, false, true, false},
        {249, false, false, false, false, true}, {250, false, false, false, false, false},
    };
    for (const ModeCase& c : cases) {
        // Each row needs a new record, because a counter or mark left by the row before would
        // change the answer.
        Relaunch();
        PlayerDataManager& r = Record();
        SetTotal(r, c.total);
        SCOPED_TRACE("total " + std::to_string(c.total));
        EXPECT_EQ(r.CheckIfUnlockingTrailerModeNow(), c.trailer);
        EXPECT_EQ(r.CheckIfUnlockingTruckModeNow(), c.truck);
        EXPECT_EQ(r.CheckIfUnlockingBusModeNow(), c.bus);
        EXPECT_EQ(r.CheckIfUnlockingSurvivalModeNow(), c.survival);
        EXPECT_EQ(r.CheckIfUnlockingKorvanModeNow(), c.korvan);
    }
}

TEST_F(ProgressionTest, TotalAddsEveryKindAndOneForACompleteChallengeRun) {
    PlayerDataManager& r = Record();
    r.SetLevelsFinished(10);
    r.SetLevelsFinishedTrailer(5);
    r.SetLevelsFinishedTruck(3);
    r.SetLevelsFinishedBus(2);
    r.SetLevelsFinishedSurvival(4);
    r.SetLevelsFinishedKorvan(99);
    // 10 + 5 + 3 + 2 + 4 makes 24. The challenge counter is at 99 and adds nothing yet.
    EXPECT_EQ(r.TotalLevelsFinished(), 24);
    r.SetLevelsFinishedKorvan(100);
    EXPECT_EQ(r.TotalLevelsFinished(), 25);
    r.SetLevelsFinishedKorvan(140);
    // A complete run is worth one level however far the counter goes past 100, so 140 gives the
    // same 25 as 100.
    EXPECT_EQ(r.TotalLevelsFinished(), 25);
}

// The two cells are written into the unlock table for vehicles 2 and 14, where a nonzero value
// hides the vehicle from the check. An expected result of 0 means that nothing unlocks.
struct CarCase {
    const char* what;
    int total;
    int vehicle2Cell;
    bool korvanMode;
    int korvanReached;
    int vehicle14Cell;
    int expected;
    int markAfter;  // the mark starts at 5
};

TEST_F(ProgressionTest, CarUnlockLooksOneLevelAheadAndSkipsUnlockedVehicles) {
    // Vehicle 2 needs a total of 30, so it is reported at 29 and at neither 28 nor 30. Vehicle 14
    // is the challenge prize and needs challenge mode on with 99 levels reached. In the last row
    // both conditions hold, and vehicle 2 wins: the result and the mark are 2, and the prize is
    // not reported.
    const CarCase cases[] = {
        {"29, vehicle 2 locked", 29, 0, false, 0, 0, 2, 2},
        {"29, vehicle 2 already unlocked", 29, 1, false, 0, 0, 0, 5},
        {"28", 28, 0, false, 0, 0, 0, 5},
        {"30", 30, 0, false, 0, 0, 0, 5},
        {"last challenge level", 10, 0, true, 99, 0, 14, 14},
        {"last challenge level, prize owned", 10, 0, true, 99, 2, 0, 5},
        {"challenge level 98 of 100", 10, 0, true, 98, 0, 0, 5},
        {"99 reached outside a challenge level", 10, 0, false, 99, 0, 0, 5},
        {"last challenge level that also reaches 30", 29, 0, true, 99, 0, 2, 2},
    };
    for (const CarCase& c : cases) {
        Relaunch();
        PlayerDataManager& r = Record();
        SCOPED_TRACE(c.what);
        SetTotal(r, c.total);
        // The cells are assigned directly because ChangeUnlocksData refuses to lower a value,
        // while a row needs exactly the number it states, zero included.
        r.unlocksDataTable[2] = c.vehicle2Cell;
        r.unlocksDataTable[14] = c.vehicle14Cell;
        r._korvanMode = c.korvanMode;
        r.SetLevelsFinishedKorvan(c.korvanReached);
        // No row unlocks vehicle 5, so a 5 found afterwards proves that the miss left the mark
        // alone instead of clearing it or writing the 0 it returned.
        r._newItemsInGarageCar = 5;
        EXPECT_EQ(r.CheckIfUnlockingCarNow(), c.expected);
        EXPECT_EQ(r._newItemsInGarageCar, c.markAfter);
    }
}

TEST_F(ProgressionTest, PaintsUnlockTogetherAndAMissReplacesTheMarksWithNothing) {
    PlayerDataManager& r = Record();
    // Paints 27, 28 and 29 share the requirement of 135 levels, so 134 returns all three at once
    // as a list.
    SetTotal(r, 134);
    EXPECT_EQ(r.CheckIfUnlockingColorNow(), (std::vector<std::int32_t>{27, 28, 29}));
    EXPECT_EQ(r._newItemsInGaragePaint, (std::vector<std::int32_t>{27, 28, 29}));
    EXPECT_TRUE(r.NewItemsInGarage());

    // Paint cells start at 50 in the unlock table, which puts paint 28 in cell 78. Once that cell
    // is nonzero the paint drops out of the list, while its two neighbours are still reported.
    r.unlocksDataTable[50 + 28] = 1;
    EXPECT_EQ(r.CheckIfUnlockingColorNow(), (std::vector<std::int32_t>{27, 29}));

    // At 135 the lookup finds nothing and stores the empty list over the earlier marks. The car,
    // wheel and sensor checks behave differently: they keep the old mark on a miss.
    SetTotal(r, 135);
    EXPECT_TRUE(r.CheckIfUnlockingColorNow().empty());
    EXPECT_TRUE(r._newItemsInGaragePaint.empty());
    EXPECT_FALSE(r.NewItemsInGarage());
}

TEST_F(ProgressionTest, PlatesWheelsAndSensorsUnlockAtTheirRequirement) {
    PlayerDataManager& r = Record();
    // The totals 9, 24 and 49 each lie one below a requirement, here 10, 25 and 50. Plates come
    // back as a list, wheels and sensors as a single number with 0 for none.
    SetTotal(r, 9);
    EXPECT_EQ(r.CheckIfUnlockingPlatesNow(), (std::vector<std::int32_t>{2}));
    SetTotal(r, 24);
    EXPECT_EQ(r.CheckIfUnlockingWheelsNow(), 2);
    EXPECT_EQ(r._newItemsInGarageWheels, 2);
    SetTotal(r, 49);
    EXPECT_EQ(r.CheckIfUnlockingSensorNow(), 1);
    EXPECT_EQ(r._newItemsInGarageSensors, 1);
    EXPECT_EQ(r.CheckIfUnlockingWheelsNow(), 0);
    EXPECT_EQ(r._newItemsInGarageWheels, 2);  // a miss keeps the mark

    // Sensor cells start at 250, so cell 253 belongs to sensor 3. With it already unlocked, a
    // total of 199 reports nothing and the mark still names sensor 1.
    r.ChangeUnlocksData(250 + 3, 1);
    SetTotal(r, 199);
    EXPECT_EQ(r.CheckIfUnlockingSensorNow(), 0);
    EXPECT_EQ(r._newItemsInGarageSensors, 1);
}

TEST_F(ProgressionTest, MoneyNeverGoesBelowZeroAndSaturatesAtTheTop) {
    struct MoneyCase {
        int balance;
        bool add;
        int value;
        int expected;
    };
    constexpr int kMax = std::numeric_limits<int>::max();
    // Going below zero stops at 0, as 300 - 500 does, and a sum past the int range stops at its
    // maximum. Subtracting a negative value adds it: 10 - (-20) is 30. Subtracting the lowest int
    // from 0 would give one more than an int can hold, so it also ends at the maximum.
    const MoneyCase cases[] = {
        {300, false, 500, 0},
        {300, true, 500, 800},
        {300, false, 300, 0},
        {300, false, 100, 200},
        {kMax - 5, true, 10, kMax},
        {10, false, -20, 30},
        {0, false, std::numeric_limits<int>::min(), kMax},
    };
    for (const MoneyCase& c : cases) {
        Relaunch();
        PlayerDataManager& r = Record();
        // SetCurrentMoney changes the balance by an amount and does not assign it. The starting
        // balance is therefore added to the zero of a new record.
        r.SetCurrentMoney(true, c.balance);
        r.SetCurrentMoney(c.add, c.value);
        EXPECT_EQ(r.GetCurrentMoney(), c.expected)
            << c.balance << (c.add ? " + " : " - ") << c.value;
    }
}

TEST_F(ProgressionTest, FinishedLevelCountersOnlyRiseButTheChallengeCounterIsFree) {
    PlayerDataManager& r = Record();
    // Pointers to the setter and getter let one loop run the same steps on every counter that may
    // only rise.
    struct Counter {
        const char* name;
        void (PlayerDataManager::*set)(int);
        int (PlayerDataManager::*get)() const;
    };
    const Counter counters[] = {
        {"car", &PlayerDataManager::SetLevelsFinished, &PlayerDataManager::LevelsFinished},
        {"trailer", &PlayerDataManager::SetLevelsFinishedTrailer,
         &PlayerDataManager::LevelsFinishedTrailer},
        {"truck", &PlayerDataManager::SetLevelsFinishedTruck,
         &PlayerDataManager::LevelsFinishedTruck},
        {"bus", &PlayerDataManager::SetLevelsFinishedBus, &PlayerDataManager::LevelsFinishedBus},
        {"survival", &PlayerDataManager::SetLevelsFinishedSurvival,
         &PlayerDataManager::LevelsFinishedSurvival},
    };
    for (const Counter& c : counters) {
        (r.*c.set)(7);
        (r.*c.set)(5);
        // The 5 was ignored because 7 was already stored; the 9 that follows is higher and is
        // accepted.
        EXPECT_EQ((r.*c.get)(), 7) << c.name;
        (r.*c.set)(9);
        EXPECT_EQ((r.*c.get)(), 9) << c.name;
    }
    // The challenge counter has no such guard and takes the 0 after 40.
    r.SetLevelsFinishedKorvan(40);
    r.SetLevelsFinishedKorvan(0);
    EXPECT_EQ(r.LevelsFinishedKorvan(), 0);
}

TEST_F(ProgressionTest, UnlockCellsNeverFall) {
    PlayerDataManager& r = Record();
    r.ChangeUnlocksData(60, 2);
    r.ChangeUnlocksData(60, 1);
    EXPECT_EQ(r.GetUnlocksData(60), 2);
    // Cell 0 holds 2 in a default record, so writing 0 leaves it at 2.
    r.ChangeUnlocksData(0, 0);
    EXPECT_EQ(r.GetUnlocksData(0), 2);
    r.ChangeUnlocksData(61, 1);
    EXPECT_EQ(r.GetUnlocksData(61), 1);
}

TEST_F(ProgressionTest, ColorSlotZeroIsThePaintAndAnyOtherReadsTheFinish) {
    PlayerDataManager& r = Record();
    r.SetVehicleColor(4, 1, 1);
    // The paint was never set, so it still has its default, which for vehicle 4 is 4.
    EXPECT_EQ(r.GetVehicleColor(4, 0), 4);
    EXPECT_EQ(r.GetVehicleColor(4, 1), 1);
    EXPECT_EQ(r.GetVehicleColor(4, 7), 1);
    // Reading slot 7 returns the finish, but writing slot 7 changes nothing: the finish stays 1
    // and does not become 3.
    r.SetVehicleColor(4, 7, 3);
    EXPECT_EQ(r.vehicleCustomizations[4],
              (PlayerDataManager::VehicleCustomizationData{4, 1, 0, 0, 0, 0}));
    r.SetVehicleColor(4, 0, 9);
    r.SetVehicleWheels(4, 2);
    r.SetVehiclePlates(4, 3);
    r.SetVehicleSensors(4, 1);
    r.SetVehicleOther(4, 8);
    // The fields stand in the order paint, finish, wheels, plates, sensors, other. The finish is
    // still the 1 set at the start.
    EXPECT_EQ(r.vehicleCustomizations[4],
              (PlayerDataManager::VehicleCustomizationData{9, 1, 2, 3, 1, 8}));
}

TEST_F(ProgressionTest, ClearPlayerDataResetsProgressButKeepsSurvivalChallengeAndStreak) {
    // The language has to be set before ClearPlayerData runs, because the reset takes game setting
    // 1 from it.
    engine::Application::SetSystemLanguage("German");
    PlayerDataManager& r = Record();
    r.SetCurrentMoney(true, 5000);
    r.SetCurrentVehicle(6);
    r.SetTestVehicle(3);
    r.SetLevelsFinished(40);
    r.SetLevelsFinishedTrailer(10);
    r.SetLevelsFinishedTruck(8);
    r.SetLevelsFinishedBus(6);
    r.SetLevelsFinishedSurvival(12);
    r.SetLevelsFinishedKorvan(40);
    // The values set here differ from the defaults, so a field that the reset skips or wrongly
    // includes shows up below.
    r._carefulDriverCount = 3;
    r._newItemsInGarageCar = 4;
    r.ChangeUnlocksData(7, 2);
    r._levelsFinishedStarsDataTable[3] = 3;
    r.ChangeGameSettings(1, 5);
    r.ChangeGameSettings(13, 1);
    r.ChangeGameSettings(2, 0);
    r.SetVehicleWheels(2, 4);
    r.vehicleCustomizationDataTable[170] = 9;

    r.ClearPlayerData();

    EXPECT_EQ(r.GetCurrentMoney(), 0);
    EXPECT_EQ(r.CurrentVehicle(), 0);
    EXPECT_EQ(r.TestVehicle(), 0);
    EXPECT_EQ(r.LevelsFinished() + r.LevelsFinishedTrailer() + r.LevelsFinishedTruck() +
                  r.LevelsFinishedBus(),
              0);
    EXPECT_EQ(r.LevelsFinishedSurvival(), 12);
    EXPECT_EQ(r.LevelsFinishedKorvan(), 40);
    // Only the 12 survival levels are left in the total, since a challenge counter of 40 is below
    // 100 and adds nothing.
    EXPECT_EQ(r.TotalLevelsFinished(), 12);
    EXPECT_EQ(r._carefulDriverCount, 3);
    EXPECT_EQ(r._newItemsInGarageCar, 4);
    EXPECT_EQ(r.GetUnlocksData(7), 0);
    // Cell 1 is 1 again while cell 7 is 0: the reset restores the default table and does not
    // simply zero it.
    EXPECT_EQ(r.GetUnlocksData(1), 1);
    EXPECT_EQ(r._levelsFinishedStarsDataTable[3], 0);
    EXPECT_EQ(r.GetGameSettings(1), 3);  // German again, from the system language
    EXPECT_EQ(r.GetGameSettings(13), 0);
    EXPECT_EQ(r.GetGameSettings(2), 3);
    EXPECT_EQ(r.GetVehicleWheels(2), 0);
    EXPECT_EQ(r.GetVehicleColor(2, 0), 2);
    EXPECT_EQ(r.vehicleCustomizationDataTable[170], 0);

    // Nothing here calls SavePlayerData, so the reset values in the file show that ClearPlayerData
    // saves by itself.
    const SaveData saved = ReadRecord(preferredPath());
    EXPECT_EQ(saved.money, 0);
    EXPECT_EQ(saved.levelsFinished, 0);
    EXPECT_EQ(saved.levelsFinishedSurvival, 12);
}

}  // namespace
}  // namespace player_test
