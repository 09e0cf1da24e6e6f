// The save file: where it lives, how it is written, and every path of the start-up load.
#include "platform/format/NrbfWriter.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace player_test {
namespace {

using SaveFileTest = PlayerFixture;

struct Flags {
    bool hadPhysicalSave, createdDefault, firstSession, firstTimePlay;
    bool operator==(const Flags&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Flags& f) {
    return os << "{had " << f.hadPhysicalSave << ", created " << f.createdDefault << ", first "
              << f.firstSession << ", firstTimePlay " << f.firstTimePlay << "}";
}
Flags FlagsOf(const PlayerDataManager& r) {
    return {r.HadPhysicalSaveAtStartup(), r.StartupCreatedDefaultSave(), r.thisIsFirstSession,
            r._firstTimePlay};
}

TEST_F(SaveFileTest, PathsDeriveFromThePersistentFolder) {
    PlayerDataManager& r = Record();
    EXPECT_EQ(r.GetPreferredSaveFilePath(), preferredPath().string());
    EXPECT_EQ(r.GetLegacySaveFilePath(), legacyPath().string());
    engine::Application::SetPersistentDataPath(profileDir().string() + "/");
    EXPECT_EQ(r.GetLegacySaveFilePath(), legacyPath().string());
}

TEST_F(SaveFileTest, FirstLaunchCreatesAndSavesADefaultRecord) {
    PlayerDataManager& r = Record();
    EXPECT_EQ(FlagsOf(r), (Flags{false, true, true, true}));
    ASSERT_TRUE(fs::exists(preferredPath()));
    EXPECT_EQ(ReadFile(legacyPath()), ReadFile(preferredPath()));
    EXPECT_FALSE(fs::exists(backupPath()));
    EXPECT_FALSE(fs::exists(preferredPath().string() + ".tmp"));
    const SaveData saved = ReadRecord(preferredPath());
    EXPECT_EQ(saved, Access::Build(r));
    EXPECT_EQ(saved.save_utc_ticks, now);
    EXPECT_TRUE(Access::SignatureValid(saved));
    EXPECT_EQ(InfoCount("[Analytics CALL] new_player_start"), 1);
    EXPECT_EQ(ErrorCount(), 0);
    EXPECT_EQ(WarningCount(), 0);
}

TEST_F(SaveFileTest, AValidFileLoadsAsItIsWithoutBeingWritten) {
    const SaveData d = SignedRecord();
    WriteFile(preferredPath(), Access::Encode(d));
    PlayerDataManager& r = Record();

    EXPECT_EQ(InfoCount("Loaded Velbrook save status: Valid | Signed save valid."), 1);
    EXPECT_EQ(FlagsOf(r), (Flags{true, false, false, false}));
    EXPECT_EQ(r.GetCurrentMoney(), 1500);
    EXPECT_EQ(r.CurrentVehicle(), 3);
    EXPECT_EQ(r.TotalLevelsFinished(), 12 + 4 + 2 + 1 + 6);
    EXPECT_EQ(r.LevelsFinishedKorvan(), 7);
    EXPECT_EQ(r._carefulDriverCount, 5);
    EXPECT_EQ(r.GetUnlocksData(3), 1);
    EXPECT_EQ(r.GetUnlocksData(0), 2);
    EXPECT_EQ(r.GetUnlocksData(50), 0);  // the loaded table replaces the defaults
    EXPECT_EQ(r.GetGameSettings(13), 1);
    EXPECT_EQ(r._levelsFinishedStarsDataTable[1], 2);
    EXPECT_EQ(r.vehicleCustomizations[0],
              (PlayerDataManager::VehicleCustomizationData{5, 1, 2, 3, 1, 6}));
    EXPECT_EQ(r.vehicleCustomizations[1]._color_0, 6);
    EXPECT_EQ(r.vehicleCustomizations[2]._color_0, 7);
    EXPECT_EQ(r.vehicleCustomizations[3]._color_0, 0);  // zeroed by the shorter text
    EXPECT_EQ(Access::Ticks(r), d.save_utc_ticks);
    EXPECT_EQ(InfoCount("new_player_start"), 0);
    EXPECT_FALSE(fs::exists(backupPath()));
    EXPECT_FALSE(fs::exists(legacyPath()));
    EXPECT_EQ(WarningCount(), 0);
}

TEST_F(SaveFileTest, ALegacyFileIsMigratedAndTheNextLaunchReadsThePreferredOne) {
    WriteFile(legacyPath(), Access::Encode(SignedRecord()));
    PlayerDataManager& r = Record();
    EXPECT_EQ(r.GetCurrentMoney(), 1500);
    EXPECT_EQ(FlagsOf(r), (Flags{true, false, false, false}));
    EXPECT_EQ(InfoCount("Loaded Velbrook save status: Valid"), 1);
    EXPECT_EQ(InfoCount("Migrated Velbrook save to preferred path: " + preferredPath().string()),
              1);
    ASSERT_TRUE(fs::exists(preferredPath()));
    const SaveData migrated = ReadRecord(preferredPath());
    EXPECT_EQ(migrated.money, 1500);
    EXPECT_EQ(migrated.save_utc_ticks, SignedRecord().save_utc_ticks);  // no new stamp
    EXPECT_TRUE(Access::SignatureValid(migrated));
    EXPECT_FALSE(fs::exists(backupPath()));

    engine::Log::ClearCapture();
    Relaunch();
    EXPECT_EQ(Record().GetCurrentMoney(), 1500);
    EXPECT_EQ(InfoCount("Loaded Velbrook save status: Valid"), 1);
    EXPECT_EQ(InfoCount("Migrated"), 0);
}

struct RepairCase {
    const char* what;
    SaveData record;
    const char* logLine;
    int money;
    int vehicle;
};

TEST_F(SaveFileTest, RepairedRecordsAreAppliedAndSavedAgainSigned) {
    SaveData edited = SignedRecord();
    edited.money = 999'999;
    SaveData unsignedRecord = SignedRecord();
    unsignedRecord.sig_v = 0;
    unsignedRecord.sig.reset();
    const RepairCase cases[] = {
        {"edited money", edited,
         "Loaded Velbrook save status: RepairedFromInvalidSignature | Invalid signature detected. "
         "Sensitive economy was repaired.",
         0, 3},
        {"unsigned", unsignedRecord,
         "Loaded Velbrook save status: LegacyUnsigned | Legacy unsigned save accepted and repaired "
         "if needed.",
         1500, 3},
        {"too much money", Resign([] {
             SaveData d = SignedRecord();
             d.money = 150'000'000;
             return d;
         }()),
         "Loaded Velbrook save status: RepairedFromSanityIssues | Some invalid values were "
         "clamped.",
         100'000'000, 3},
        {"vehicle 35", Resign([] {
             SaveData d = SignedRecord();
             d.currentVehicle = 35;
             return d;
         }()),
         "Loaded Velbrook save status: RepairedFromSanityIssues | Some invalid values were "
         "clamped.",
         1500, 0},
        {"negative counters", Resign([] {
             SaveData d = SignedRecord();
             d.levelsFinishedBus = -4;
             return d;
         }()),
         "Loaded Velbrook save status: RepairedFromSanityIssues | Some invalid values were "
         "clamped.",
         1500, 3},
    };
    for (const RepairCase& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(profileDir());
        fs::remove(legacyPath());
        engine::Log::ClearCapture();
        Relaunch();
        const Bytes original = Access::Encode(c.record);
        WriteFile(preferredPath(), original);

        PlayerDataManager& r = Record();
        EXPECT_EQ(InfoCount(c.logLine), 1);
        EXPECT_EQ(WarningCount("Velbrook save was repaired or migrated. Re-saving."), 1);
        EXPECT_EQ(r.GetCurrentMoney(), c.money);
        EXPECT_EQ(r.CurrentVehicle(), c.vehicle);
        EXPECT_EQ(r.LevelsFinished(), 12);  // progress is kept
        EXPECT_EQ(FlagsOf(r), (Flags{true, false, false, false}));

        const SaveData saved = ReadRecord(preferredPath());
        EXPECT_TRUE(Access::SignatureValid(saved));
        EXPECT_EQ(saved.money, c.money);
        EXPECT_EQ(saved.save_utc_ticks, now);
        EXPECT_EQ(ReadFile(backupPath()), original);
        EXPECT_EQ(ReadFile(legacyPath()), ReadFile(preferredPath()));
    }
}

TEST_F(SaveFileTest, ACurrentVehicleWithoutAVehicleLoadsAsVehicleZero) {
    struct Case {
        int stored;
        int loaded;
    };
    for (const Case c : {Case{14, 14}, Case{15, 0}, Case{29, 0}, Case{0, 0}}) {
        fs::remove_all(profileDir());
        Relaunch();
        SaveData d = SignedRecord();
        d.currentVehicle = c.stored;
        WriteFile(preferredPath(), Access::Encode(Resign(d)));
        EXPECT_EQ(Record().CurrentVehicle(), c.loaded) << "stored " << c.stored;
        EXPECT_EQ(InfoCount("status: Valid"), 1);
        engine::Log::ClearCapture();
    }
}

TEST_F(SaveFileTest, ADamagedFileIsRecoveredFromItsBackup) {
    const Bytes good = Access::Encode(SignedRecord());
    WriteFile(preferredPath(), Bytes(good.begin(), good.begin() + 100));
    WriteFile(backupPath(), good);

    PlayerDataManager& r = Record();
    EXPECT_EQ(ErrorCount("LoadPlayerData failed: SaveFormatError: "), 1);
    EXPECT_EQ(
        WarningCount("Recovered Velbrook save from backup after exception: Signed save valid."), 1);
    EXPECT_EQ(r.GetCurrentMoney(), 1500);
    EXPECT_EQ(r.LevelsFinished(), 12);
    EXPECT_EQ(FlagsOf(r), (Flags{true, false, false, false}));
    const SaveData saved = ReadRecord(preferredPath());
    EXPECT_EQ(saved.money, 1500);
    EXPECT_EQ(saved.save_utc_ticks, now);
    EXPECT_EQ(InfoCount("new_player_start"), 0);
}

TEST_F(SaveFileTest, ADamagedFileWithoutUsableBackupBecomesAFreshSave) {
    struct Case {
        const char* what;
        Bytes file;
        std::optional<Bytes> backup;
        const char* backupError;
    };
    const Bytes good = Access::Encode(SignedRecord());
    engine::NrbfWriter otherClass("SomethingElse", "Lib");
    otherClass.AddInt32("money", 5);
    engine::NrbfWriter wrongType(std::string(PlayerDataManager::SAVE_CLASS_NAME), "Lib");
    wrongType.AddInt32("unlocksData", 5);
    const Case cases[] = {
        {"truncated, no backup", Bytes(good.begin(), good.begin() + 100), std::nullopt, nullptr},
        {"empty file", {}, std::nullopt, nullptr},
        {"another class", otherClass.ToBytes(), std::nullopt, nullptr},
        {"a text member of another type", wrongType.ToBytes(), std::nullopt, nullptr},
        {"damaged backup too", Bytes{0, 1, 2}, Bytes{0, 1, 2},
         "Backup load after exception failed: SaveFormatError: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(profileDir());
        engine::Log::ClearCapture();
        Relaunch();
        WriteFile(preferredPath(), c.file);
        if (c.backup) WriteFile(backupPath(), *c.backup);

        PlayerDataManager& r = Record();
        EXPECT_EQ(ErrorCount("LoadPlayerData failed: "), 1);
        if (c.backupError) {
            EXPECT_EQ(ErrorCount(c.backupError), 1);
        }
        EXPECT_EQ(WarningCount("Creating fresh Velbrook save after load failure."), 1);
        EXPECT_EQ(FlagsOf(r), (Flags{true, false, false, true}));
        EXPECT_EQ(r.GetCurrentMoney(), 0);
        EXPECT_EQ(r.TotalLevelsFinished(), 0);
        EXPECT_EQ(InfoCount("new_player_start"), 0);
        const SaveData saved = ReadRecord(preferredPath());
        EXPECT_TRUE(Access::SignatureValid(saved));
        EXPECT_EQ(saved.money, 0);
        EXPECT_EQ(ReadFile(backupPath()), c.file);  // the damaged file, kept by the save
    }
}

TEST_F(SaveFileTest, EachSaveKeepsThePreviousFileAsBackup) {
    PlayerDataManager& r = Record();
    r.SetCurrentMoney(true, 10);
    now += 1;
    r.SavePlayerData();
    const Bytes first = ReadFile(preferredPath());
    r.SetCurrentMoney(true, 10);
    now += 1;
    r.SavePlayerData();
    EXPECT_EQ(ReadFile(backupPath()), first);
    EXPECT_EQ(ReadRecord(preferredPath()).money, 20);
    EXPECT_EQ(ReadRecord(preferredPath()).save_utc_ticks, now);
    EXPECT_EQ(Access::Ticks(r), now);
    EXPECT_EQ(ReadFile(legacyPath()), ReadFile(preferredPath()));
}

TEST_F(SaveFileTest, AFailedWriteLeavesThePreviousFileWhole) {
    PlayerDataManager& r = Record();
    const Bytes before = ReadFile(preferredPath());
    // The temporary file cannot be created: the write fails before the target is touched.
    fs::create_directory(preferredPath().string() + ".tmp");
    r.SetCurrentMoney(true, 10);
    r.SavePlayerData();
    EXPECT_EQ(ErrorCount("SavePlayerData failed: "), 1);
    EXPECT_EQ(ReadFile(preferredPath()), before);
    EXPECT_EQ(ReadRecord(preferredPath()).money, 0);
    EXPECT_EQ(ReadRecord(legacyPath()).money, 0);  // the legacy copy is not reached either
    EXPECT_EQ(r.GetCurrentMoney(), 10);
}

TEST_F(SaveFileTest, AFailedLegacyWriteIsAWarningAndTheSaveStands) {
    PlayerDataManager& r = Record();
    const Bytes legacyBefore = ReadFile(legacyPath());
    fs::create_directory(legacyPath().string() + ".tmp");
    r.SetCurrentMoney(true, 10);
    r.SavePlayerData();
    EXPECT_EQ(WarningCount("Failed writing legacy Velbrook save path: "), 1);
    EXPECT_EQ(ErrorCount(), 0);
    EXPECT_EQ(ReadRecord(preferredPath()).money, 10);
    EXPECT_EQ(ReadFile(legacyPath()), legacyBefore);
}

TEST_F(SaveFileTest, ASaveIntoAMissingFolderIsLoggedNotThrown) {
    PlayerDataManager& r = Record();
    fs::remove_all(profileDir());
    r.SavePlayerData();
    EXPECT_EQ(ErrorCount("SavePlayerData failed: "), 1);
    EXPECT_FALSE(fs::exists(profileDir()));
}

TEST_F(SaveFileTest, PausingSavesOnceAndResumingSavesNothing) {
    PlayerDataManager& r = Record();
    r.SetCurrentMoney(true, 40);
    now += 100;
    engine::Application::NotifyPause(false);
    EXPECT_EQ(ReadRecord(preferredPath()).money, 0);
    EXPECT_FALSE(fs::exists(backupPath()));

    engine::Application::NotifyPause(true);
    EXPECT_EQ(ReadRecord(preferredPath()).money, 40);
    EXPECT_EQ(ReadRecord(preferredPath()).save_utc_ticks, now);
    EXPECT_EQ(ReadRecord(backupPath()).money, 0);
}

TEST_F(SaveFileTest, QuittingSavesAndTheRecordStillAnswers) {
    PlayerDataManager& r = Record();
    r.SetLevelsFinished(3);
    engine::Application::NotifyQuit();
    EXPECT_EQ(ReadRecord(preferredPath()).levelsFinished, 3);
    EXPECT_EQ(velbrook::Singleton<PlayerDataManager>::Instance(), &r);
}

}  // namespace
}  // namespace player_test
