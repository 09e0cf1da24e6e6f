// The player record's creation: defaults, tables, language and its lifetime.
#include <set>

#include "platform/services/LocalizationTable.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace player_test {
namespace {

using PlayerRecordTest = PlayerFixture;

TEST_F(PlayerRecordTest, FreshRecordOwnsTheStarterItemsAndOffersTheSecondOfEach) {
    PlayerDataManager& r = Record();
    // In the table 2 marks an owned cell, 1 one for sale and 0 the rest. The 300 cells fall into
    // blocks that start every 50. The first cell of each block is owned, but only the first four
    // blocks offer their second, so cells 201 and 251 expect 0.
    const std::set<int> owned{0, 50, 100, 150, 200, 250};
    const std::set<int> forSale{1, 51, 101, 151};
    ASSERT_EQ(r.unlocksDataTable.size(), 300u);
    for (int cell = 0; cell < 300; ++cell) {
        const int expected = owned.contains(cell) ? 2 : forSale.contains(cell) ? 1 : 0;
        EXPECT_EQ(r.GetUnlocksData(cell), expected) << "cell " << cell;
    }
}

TEST_F(PlayerRecordTest, FreshRecordPaintsEachVehicleAndLeavesEveryOtherSlotZero) {
    PlayerDataManager& r = Record();
    ASSERT_EQ(r.vehicleCustomizations.size(), 30u);
    for (int v = 0; v < 30; ++v) {
        // Vehicles 0 to 13 start with the paint of their own number, vehicle 14 with paint 2, and
        // 15 to 29 with paint 0. Vehicle 7, for example, expects paint 7 and zeros in its other
        // five slots.
        const int paint = v <= 13 ? v : v == 14 ? 2 : 0;
        const PlayerDataManager::VehicleCustomizationData expected{paint, 0, 0, 0, 0, 0};
        EXPECT_EQ(r.vehicleCustomizations[v], expected) << "vehicle " << v;
    }
}

TEST_F(PlayerRecordTest, FreshRecordSettingsCountersAndSessionFields) {
    PlayerDataManager& r = Record();
    // Only slots 2, 4 and 5 start above zero. Slot 1 holds the language, and its 0 is the cell of
    // English.
    std::vector<std::int32_t> settings(30, 0);
    settings[2] = 3;
    settings[4] = 5;
    settings[5] = 5;
    EXPECT_EQ(r.gameSettingsDataTable, settings);
    EXPECT_EQ(r.GetCurrentMoney(), 0);
    EXPECT_EQ(r.CurrentVehicle(), 0);
    EXPECT_EQ(r.TotalLevelsFinished(), 0);
    EXPECT_EQ(r.LevelsFinishedKorvan(), 0);
    EXPECT_EQ(r._carefulDriverCount, 0);
    EXPECT_EQ(r._currentLevel, 1);
    EXPECT_EQ(r._currentMode, 1);
    EXPECT_EQ(r._totalKorvanLevels, 100);
    EXPECT_TRUE(r._canShowRearMirror);
    EXPECT_FALSE(r._canShowSideMirrors);
    EXPECT_EQ(r.CurrentMusicTrack(), -1);
    EXPECT_FALSE(r.NewItemsInGarage());
    EXPECT_EQ(r._levelsFinishedStarsDataTable, std::vector<std::int32_t>(250, 0));
    EXPECT_EQ(r._levelsFinishedTrailerStarsDataTable, std::vector<std::int32_t>(100, 0));
    EXPECT_EQ(r._levelsFinishedTruckStarsDataTable, std::vector<std::int32_t>(100, 0));
    // Room for 30 vehicles with six values each, the flat counterpart of vehicleCustomizations.
    EXPECT_EQ(r.vehicleCustomizationDataTable.size(), 180u);
}

// One system language and what it should lead to. The cell is both the value stored in settings
// slot 1 and the index into _localizationLanguages, so the two must agree.
struct LanguageCase {
    const char* systemLanguage;
    int cell;
    const char* tableLanguage;
};

class FreshRecordLanguageTest : public PlayerFixture,
                                public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(FreshRecordLanguageTest, SystemLanguagePicksTheCellAndTheTableLanguage) {
    // Must come before the first Record() call, because the record picks its language while it is
    // being created.
    engine::Application::SetSystemLanguage(GetParam().systemLanguage);
    PlayerDataManager& r = Record();
    EXPECT_EQ(r.GetGameSettings(1), GetParam().cell);
    EXPECT_EQ(engine::LocalizationTable::Get().CurrentLanguage(), GetParam().tableLanguage);
    EXPECT_EQ(r._localizationLanguages.at(GetParam().cell), GetParam().tableLanguage);
}

// The last two cases have no cell of their own and fall back to cell 0, English.
// ChineseTraditional is among them, so it must not be matched to the simplified Chinese of cell 9.
INSTANTIATE_TEST_SUITE_P(Languages, FreshRecordLanguageTest,
                         ::testing::Values(LanguageCase{"English", 0, "English"},
                                           LanguageCase{"French", 1, "Français"},
                                           LanguageCase{"German", 3, "Deutsch"},
                                           LanguageCase{"ChineseSimplified", 9, "简体中文"},
                                           LanguageCase{"Ukrainian", 16, "Українець"},
                                           LanguageCase{"Klingon", 0, "English"},
                                           LanguageCase{"ChineseTraditional", 0, "English"}),
                         [](const ::testing::TestParamInfo<LanguageCase>& info) {
                             // GoogleTest accepts only ASCII letters, digits and underscores in
                             // these names. The system language fits, while table names such as
                             // "Français" do not.
                             return std::string(info.param.systemLanguage);
                         });

TEST_F(PlayerRecordTest, TableSizesMatchTheItemCounts) {
    PlayerDataManager& r = Record();
    EXPECT_EQ(r._vehicleNames.size(), 15u);
    EXPECT_EQ(PlayerDataManager::_vehicleUnlockRequirement.size(), 15u);
    EXPECT_EQ(PlayerDataManager::_colorUnlockRequirement.size(), 35u);
    EXPECT_EQ(PlayerDataManager::_wheelsUnlockRequirement.size(), 10u);
    EXPECT_EQ(PlayerDataManager::_platesUnlockRequirement.size(), 20u);
    EXPECT_EQ(PlayerDataManager::_sensorsUnlockRequirement.size(), 4u);
    // Two entries more than there are vehicle names: ids 15 and 16 have a multiplier and a
    // difficulty but no name, so GetVehicleName must not be called with them.
    EXPECT_EQ(r._vehicleMoneyMultiplier.size(), 17u);
    EXPECT_EQ(r._vehicleDifficulty.size(), 17u);
    EXPECT_EQ(r._localizationLanguages.size(), 17u);
    // The challenge prize is never reached by progress.
    EXPECT_EQ(r.GetVehicleUnlockRequirement(14), 999);
    EXPECT_EQ(r.GetVehicleName(9), "APEX");
    EXPECT_FLOAT_EQ(r.GetVehicleMoneyMultiplier(16), 10.0f);
    EXPECT_FLOAT_EQ(r.GetVehicleDifficulty(15), 4.0f);
}

TEST_F(PlayerRecordTest, IdsOutsideTheTablesThrowInsteadOfReadingPastThem) {
    PlayerDataManager& r = Record();
    // The ids lie just outside their tables: 300 cells end at 299, 15 names at 14 and 30 vehicles
    // at 29. The last call tries the lower end with -1.
    EXPECT_THROW(r.GetUnlocksData(300), std::out_of_range);
    EXPECT_THROW(r.GetVehicleName(15), std::out_of_range);
    EXPECT_THROW(r.GetVehicleColor(30, 0), std::out_of_range);
    EXPECT_THROW(r.ChangeGameSettings(-1, 1), std::out_of_range);
}

TEST_F(PlayerRecordTest, InstanceCreatesOneRecordThatOutlivesSceneLoadsAndQuit) {
    PlayerDataManager* first = &Record();
    EXPECT_EQ(first->gameObject()->name(), "PlayerDataManager (Singleton)");
    EXPECT_EQ(&Record(), first);

    engine::SceneManager::Register("Other", [] { engine::GameObject::Create("thing"); });
    engine::SceneManager::LoadScene("Other");
    Step(2);
    EXPECT_EQ(&Record(), first);
    EXPECT_TRUE(first->alive());

    // Asking for the instance after the quit notice must still return the same record, without a
    // warning and without creating a second one.
    engine::Application::NotifyQuit();
    EXPECT_EQ(velbrook::Singleton<PlayerDataManager>::Instance(), first);
    EXPECT_EQ(WarningCount("[Singleton]"), 0);
}

TEST_F(PlayerRecordTest, ADestroyedRecordIsReplacedByAFreshOneThatLoadsTheFileAgain) {
    Record().SetCurrentMoney(true, 700);
    Record().SavePlayerData();
    // Destruction takes effect at the end of the frame, so the step has to come before the record
    // is asked for again.
    engine::Destroy(Record().gameObject());
    Step();
    PlayerDataManager& again = Record();
    // The 700 can only come from the file, since the old record is gone and a fresh one starts
    // with 0.
    EXPECT_EQ(again.GetCurrentMoney(), 700);
    EXPECT_TRUE(again.HadPhysicalSaveAtStartup());
    EXPECT_EQ(WarningCount("[Singleton]"), 0);
}

}  // namespace
}  // namespace player_test
