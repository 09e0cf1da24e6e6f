// The save file: where it lives, how it is written, and every path of the start-up load.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/core/AtomicFile.h"
#include "platform/format/NrbfReader.h"
#include "platform/format/NrbfWriter.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace player_test {
namespace {

// The three files of a save, as they were before a save that stops somewhere.
struct SaveFiles {
    Bytes preferred, backup, legacy;
};

class SaveFileTest : public PlayerFixture {
protected:
    /// A new launch with no files of an earlier one and an empty log, for each row of a table.
    void FreshStart() {
        // The profile folder takes the save and its backup with it; the legacy file and its backup
        // lie outside and need their own removal. All of it happens before the relaunch, since the
        // next Record() loads whatever it finds.
        fs::remove_all(profileDir());
        fs::remove(legacyPath());
        fs::remove(legacyPath().string() + ".bak");
        engine::Log::ClearCapture();
        Relaunch();
    }
    /// A new player's launch that has saved 10 coins, so the save, its backup and the legacy
    /// copy all exist; the files as they are then.
    SaveFiles StartWithAllThreeFiles() {
        FreshStart();
        PlayerDataManager& r = Record();
        r.SetCurrentMoney(true, 10);
        // Creating the record has already written a save with no coins. This second save moves
        // that one to the backup, so the backup holds 0 coins while the save and the legacy copy
        // hold 10.
        r.SavePlayerData();
        return {ReadFile(preferredPath()), ReadFile(backupPath()), ReadFile(legacyPath())};
    }
};

// The four start-up answers are compared as one value, so a test cannot overlook one of them.
struct Flags {
    bool hadPhysicalSave, createdDefault, firstSession, firstTimePlay;
    bool operator==(const Flags&) const = default;
};
// Lets a failed comparison print the flags by name instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const Flags& f) {
    return os << "{had " << f.hadPhysicalSave << ", created " << f.createdDefault << ", first "
              << f.firstSession << ", firstTimePlay " << f.firstTimePlay << "}";
}
Flags FlagsOf(const PlayerDataManager& r) {
    return {r.HadPhysicalSaveAtStartup(), r.StartupCreatedDefaultSave(), r.thisIsFirstSession,
            r._firstTimePlay};
}

// The warning of a save that keeps the backup because the load refused the save file.
constexpr const char* kKeptBackup = "Kept the Velbrook save backup: '";

// Every replacement of `target` fails at `step`, as on a full disk.
void FailReplacing(const fs::path& target, engine::AtomicFile::Step step, int error = ENOSPC) {
    // The hook returns an errno to make a step fail and 0 to let it pass. It matches the final
    // path and not the temporary one, owns its copy of that path, and stays installed until a test
    // sets an empty hook.
    engine::AtomicFile::SetFaultHookForTesting(
        [=, t = target.string()](engine::AtomicFile::Step s, const std::string& path) {
            return s == step && path == t ? error : 0;
        });
}

TEST_F(SaveFileTest, PathsDeriveFromThePersistentFolder) {
    PlayerDataManager& r = Record();
    EXPECT_EQ(r.GetPreferredSaveFilePath(), preferredPath().string());
    EXPECT_EQ(r.GetLegacySaveFilePath(), legacyPath().string());
    // A trailing slash must not change the result: without trimming, the last path component would
    // be empty and the legacy file would land inside the profile folder.
    engine::Application::SetPersistentDataPath(profileDir().string() + "/");
    EXPECT_EQ(r.GetLegacySaveFilePath(), legacyPath().string());
}

TEST_F(SaveFileTest, FirstLaunchCreatesAndSavesADefaultRecord) {
    PlayerDataManager& r = Record();
    // No file was found, a default was created, and it is both a first session and a first play:
    // the one combination that counts as a new player.
    EXPECT_EQ(FlagsOf(r), (Flags{false, true, true, true}));
    ASSERT_TRUE(fs::exists(preferredPath()));
    EXPECT_EQ(ReadFile(legacyPath()), ReadFile(preferredPath()));
    // There was no earlier save to copy, so the first save leaves no backup.
    EXPECT_FALSE(fs::exists(backupPath()));
    EXPECT_EQ(Temporaries(), std::vector<std::string>{});
    const SaveData saved = ReadRecord(preferredPath());
    // The file is compared with a record built anew from the live one, so a member lost in
    // encoding or decoding shows here.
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
    // A loaded save clears all the new-player flags, the first-play one included.
    EXPECT_EQ(FlagsOf(r), (Flags{true, false, false, false}));
    EXPECT_EQ(r.GetCurrentMoney(), 1500);
    EXPECT_EQ(r.CurrentVehicle(), 3);
    // The total is 25; the 7 of the challenge are counted apart and do not enter it.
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
    // Vehicles start five numbers apart in the text: positions 0, 5 and 10 hold 5, 6 and 7. The 6
    // is thus also the sixth number read for vehicle 0 above.
    EXPECT_EQ(r.vehicleCustomizations[1]._color_0, 6);
    EXPECT_EQ(r.vehicleCustomizations[2]._color_0, 7);
    EXPECT_EQ(r.vehicleCustomizations[3]._color_0, 0);  // zeroed by the shorter text
    // The record keeps the stamp of the file and not the time of the load.
    EXPECT_EQ(Access::Ticks(r), d.save_utc_ticks);
    EXPECT_EQ(InfoCount("new_player_start"), 0);
    // A save would have produced both of these files, so their absence shows that a valid load
    // writes nothing.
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
    // The second launch finds the save at its preferred path, so it loads that one and migrates
    // nothing again.
    Relaunch();
    EXPECT_EQ(Record().GetCurrentMoney(), 1500);
    EXPECT_EQ(InfoCount("Loaded Velbrook save status: Valid"), 1);
    EXPECT_EQ(InfoCount("Migrated"), 0);
}

TEST_F(SaveFileTest, AnUnsignedLegacyFileIsMigratedSigned) {
    SaveData d = SignedRecord();
    d.sig_v = 0;
    // The member is removed and not blanked, as in a save from before signatures.
    d.sig.reset();
    WriteFile(legacyPath(), Access::Encode(d));
    PlayerDataManager& r = Record();

    EXPECT_EQ(InfoCount("Loaded Velbrook save status: LegacyUnsigned | Legacy unsigned save "
                        "accepted and repaired if needed."),
              1);
    // An unsigned record is accepted with its money, but the load counts it as repaired and saves
    // it again. That rewrites the legacy file as well, unlike the migration of a signed one.
    EXPECT_EQ(WarningCount("Velbrook save was repaired or migrated. Re-saving."), 1);
    EXPECT_EQ(InfoCount("Migrated Velbrook save to preferred path: " + preferredPath().string()),
              1);
    EXPECT_EQ(r.GetCurrentMoney(), 1500);
    EXPECT_EQ(FlagsOf(r), (Flags{true, false, false, false}));
    const SaveData migrated = ReadRecord(preferredPath());
    EXPECT_TRUE(Access::SignatureValid(migrated));
    EXPECT_EQ(migrated.levelsFinished, 12);
    EXPECT_EQ(ReadFile(legacyPath()), ReadFile(preferredPath()));  // re-saved signed too
    EXPECT_FALSE(fs::exists(backupPath()));
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(SaveFileTest, ADamagedLegacyFileIsRecoveredFromItsBackup) {
    const Bytes good = Access::Encode(SignedRecord());
    // The first 60 bytes are a file cut off in the middle of its record, which cannot be decoded.
    WriteFile(legacyPath(), Bytes(good.begin(), good.begin() + 60));
    WriteFile(legacyPath().string() + ".bak", good);
    PlayerDataManager& r = Record();

    EXPECT_EQ(ErrorCount("LoadPlayerData failed: "), 1);
    EXPECT_EQ(
        WarningCount("Recovered Velbrook save from backup after exception: Signed save valid."), 1);
    // With no preferred save at all, the legacy file's own backup is the last source before a
    // fresh record.
    EXPECT_EQ(WarningCount("Creating fresh"), 0);
    EXPECT_EQ(r.GetCurrentMoney(), 1500);
    EXPECT_EQ(r.LevelsFinished(), 12);
    EXPECT_EQ(FlagsOf(r), (Flags{true, false, false, false}));
    EXPECT_EQ(ReadRecord(preferredPath()).levelsFinished, 12);
    EXPECT_EQ(ReadRecord(legacyPath()).levelsFinished, 12);  // the damaged copy is mended
}

TEST_F(SaveFileTest, AFailedMigrationWriteKeepsTheLoadedRecordAndTheLegacyFile) {
    const Bytes legacy = Access::Encode(SignedRecord());
    WriteFile(legacyPath(), legacy);
    // A failure on close comes after the temporary file has been written but before the rename, so
    // the preferred file must not appear and the temporary one must be removed.
    FailReplacing(preferredPath(), engine::AtomicFile::Step::Close);
    PlayerDataManager& r = Record();

    EXPECT_EQ(WarningCount("Failed migrating Velbrook save to preferred path: Could not close '" +
                           preferredPath().string() + ".tmp."),
              1);
    EXPECT_EQ(WarningCount("': No space left on device"), 1);
    EXPECT_EQ(ErrorCount(), 0);
    EXPECT_EQ(InfoCount("Migrated"), 0);
    EXPECT_EQ(WarningCount("Creating fresh"), 0);
    // The load itself succeeded; failing to copy the file to its new place must not make the
    // player look new or reset the progress.
    EXPECT_EQ(FlagsOf(r), (Flags{true, false, false, false}));
    EXPECT_EQ(r.LevelsFinished(), 12);
    EXPECT_EQ(r.LevelsFinishedTrailer(), 4);
    EXPECT_EQ(r.GetCurrentMoney(), 1500);
    EXPECT_FALSE(fs::exists(preferredPath()));
    EXPECT_EQ(Temporaries(), std::vector<std::string>{});
    EXPECT_EQ(ReadFile(legacyPath()), legacy);

    // Once the disk has room, the next save carries the loaded progress to both files.
    engine::AtomicFile::SetFaultHookForTesting({});
    r.SavePlayerData();
    // The record was kept in memory, so an ordinary save later does what the migration could not.
    EXPECT_EQ(ReadRecord(preferredPath()).levelsFinished, 12);
    EXPECT_EQ(ReadRecord(legacyPath()).levelsFinishedTrailer, 4);
}

TEST_F(SaveFileTest, ADamagedSaveFallsBackToAnIntactLegacyCopyWhichLaterSavesBackUp) {
    // 1100 differs from the usual 1500, so the money found later can only come from these files.
    const Bytes good = Access::Encode(SignedRecord(1100));
    struct Case {
        const char* what;
        std::optional<Bytes> backup;
        Bytes legacy;
        std::optional<Bytes> legacyBackup;
    };
    const Case cases[] = {
        {"no backup", std::nullopt, good, std::nullopt},
        {"damaged backup", Bytes{1, 2, 3}, good, std::nullopt},
        {"damaged legacy with a backup", std::nullopt, Bytes{4, 5}, good},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshStart();
        // The save is cut short after 80 bytes in all rows. The rows differ in what the load finds
        // next: the save's backup, the legacy copy, then the legacy copy's backup.
        WriteFile(preferredPath(), Bytes(good.begin(), good.begin() + 80));
        if (c.backup) WriteFile(backupPath(), *c.backup);
        WriteFile(legacyPath(), c.legacy);
        if (c.legacyBackup) WriteFile(legacyPath().string() + ".bak", *c.legacyBackup);

        PlayerDataManager& r = Record();
        EXPECT_EQ(WarningCount("Creating fresh"), 0);
        EXPECT_EQ(r.GetCurrentMoney(), 1100);
        EXPECT_EQ(r.LevelsFinished(), 12);
        EXPECT_EQ(FlagsOf(r), (Flags{true, false, false, false}));
        EXPECT_EQ(InfoCount("new_player_start"), 0);
        EXPECT_EQ(ReadRecord(preferredPath()).money, 1100);
        EXPECT_TRUE(Access::SignatureValid(ReadRecord(preferredPath())));
        EXPECT_EQ(ReadRecord(legacyPath()).money, 1100);

        // The damaged save never reaches the backup; only the recovery from the legacy
        // copy's backup saves while it is still there.
        EXPECT_EQ(WarningCount(kKeptBackup), c.legacyBackup ? 1 : 0);
        if (c.backup) {
            // Even a damaged backup is left alone: the load falls past it, and nothing is copied
            // over it yet.
            EXPECT_EQ(ReadFile(backupPath()), *c.backup);
        } else {
            EXPECT_FALSE(fs::exists(backupPath()));
        }
        // The load wrote the save anew, so the next save backs that file up as usual.
        const Bytes written = ReadFile(preferredPath());
        // This is the first save whose predecessor was written by this launch, so the backup takes
        // it and the warning count does not grow.
        r.SavePlayerData();
        EXPECT_EQ(ReadFile(backupPath()), written);
        EXPECT_EQ(WarningCount(kKeptBackup), c.legacyBackup ? 1 : 0);
    }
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
    // The money is changed after signing and not signed again, so the signature no longer matches.
    // The load then drops the money to 0 but keeps the twelve levels.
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
             // Signed again after the edit, so the signature holds and the range check alone cuts
             // 150 million to the 100 million limit.
             d.money = 150'000'000;
             return d;
         }()),
         "Loaded Velbrook save status: RepairedFromSanityIssues | Some invalid values were "
         "clamped.",
         100'000'000, 3},
        {"vehicle 35", Resign([] {
             SaveData d = SignedRecord();
             // A vehicle number past 29 goes back to vehicle 0 and not to the nearest valid
             // number.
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
        FreshStart();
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
        // A repaired file could be read, so it is backed up byte for byte before the signed record
        // replaces it. A file the load refuses is not.
        EXPECT_EQ(ReadFile(backupPath()), original);
        EXPECT_EQ(ReadFile(legacyPath()), ReadFile(preferredPath()));
    }
}

TEST_F(SaveFileTest, RepairClampsEachNumberOnlyPastItsBound) {
    using Member = std::int32_t SaveData::*;
    struct Case {
        const char* what;
        Member member;
        std::int32_t stored, repaired;
    };
    const Case cases[] = {
        {"money at the top", &SaveData::money, 100'000'000, 100'000'000},
        {"money past the top", &SaveData::money, 100'000'001, 100'000'000},
        {"money at zero", &SaveData::money, 0, 0},
        {"money below zero", &SaveData::money, -1, 0},
        {"vehicle at the top", &SaveData::currentVehicle, 29, 29},
        {"vehicle past the top", &SaveData::currentVehicle, 30, 0},
        {"vehicle below zero", &SaveData::currentVehicle, -1, 0},
        {"car levels at the top", &SaveData::levelsFinished, 250, 250},
        {"car levels past the top", &SaveData::levelsFinished, 251, 250},
        {"car levels below zero", &SaveData::levelsFinished, -1, 0},
        {"trailer levels at the top", &SaveData::levelsFinishedTrailer, 100, 100},
        {"trailer levels past the top", &SaveData::levelsFinishedTrailer, 101, 100},
        {"trailer levels below zero", &SaveData::levelsFinishedTrailer, -1, 0},
        {"truck levels at the top", &SaveData::levelsFinishedTruck, 100, 100},
        {"truck levels past the top", &SaveData::levelsFinishedTruck, 101, 100},
        {"truck levels below zero", &SaveData::levelsFinishedTruck, -1, 0},
        {"bus levels at the top", &SaveData::levelsFinishedBus, 100, 100},
        {"bus levels past the top", &SaveData::levelsFinishedBus, 101, 100},
        {"bus levels below zero", &SaveData::levelsFinishedBus, INT_MIN, 0},
        {"streak has no top", &SaveData::carefulDriverCount, INT_MAX, INT_MAX},
        {"streak at zero", &SaveData::carefulDriverCount, 0, 0},
        {"streak below zero", &SaveData::carefulDriverCount, -1, 0},
        {"survival at the top", &SaveData::levelsFinishedSurvival, 1000, 1000},
        {"survival past the top", &SaveData::levelsFinishedSurvival, 1001, 1000},
        {"survival below zero", &SaveData::levelsFinishedSurvival, -1, 0},
        {"challenge at the top", &SaveData::levelsFinishedKorvan, 1000, 1000},
        {"challenge past the top", &SaveData::levelsFinishedKorvan, 1001, 1000},
        {"challenge below zero", &SaveData::levelsFinishedKorvan, -1, 0},
    };
    PlayerDataManager& r = Record();
    // Counters stop at the bound they passed, 251 becoming 250, and negatives become 0. A vehicle
    // past 29 becomes 0 instead, since the nearest number would be some other vehicle.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveData d = SignedRecord();
        d.*c.member = c.stored;
        // The expected record is copied after the edit, so the comparison shows that this one
        // member moved and the others did not. The signature stays as it was too: a repair does
        // not sign.
        SaveData expected = d;
        expected.*c.member = c.repaired;
        // The stale text shows that the reason is reset when nothing needed repair.
        std::string reason = "stale";
        // The result is true for values in range and for clamped ones alike, so the reason is what
        // tells whether something changed.
        EXPECT_TRUE(r.TryRepairSanity(d, reason));
        EXPECT_EQ(d, expected);  // nothing else moves
        EXPECT_EQ(reason, c.stored == c.repaired ? "" : "Some invalid values were clamped.");
    }
}

TEST_F(SaveFileTest, ACurrentVehicleWithoutAVehicleLoadsAsVehicleZero) {
    struct Case {
        int stored;
        int loaded;
    };
    // Vehicles 15 to 29 are within the range check, so the save counts as valid, yet no vehicle
    // stands behind them. They become 0 when the record is applied, without a repair; 14 is the
    // last one kept.
    for (const Case c : {Case{14, 14}, Case{15, 0}, Case{29, 0}, Case{0, 0}}) {
        fs::remove_all(profileDir());
        // The relaunch creates the folder again, so the file is written after it, and before
        // Record(), which loads it. The profile is all that needs clearing, since a valid load
        // writes no legacy copy.
        Relaunch();
        SaveData d = SignedRecord();
        d.currentVehicle = c.stored;
        WriteFile(preferredPath(), Access::Encode(Resign(d)));
        EXPECT_EQ(Record().CurrentVehicle(), c.loaded) << "stored " << c.stored;
        EXPECT_EQ(InfoCount("status: Valid"), 1);
        engine::Log::ClearCapture();
    }
}

TEST_F(SaveFileTest, ADamagedFileIsRecoveredFromItsBackupWhichTheRecoveryKeeps) {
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
    // Unlike a migration, a recovery is a real save and carries the new time.
    EXPECT_EQ(saved.save_utc_ticks, now);
    EXPECT_EQ(InfoCount("new_player_start"), 0);

    // The recovery's save keeps the good backup rather than the damaged file; the save after
    // it backs up the file the recovery wrote.
    EXPECT_EQ(ReadFile(backupPath()), good);
    EXPECT_EQ(WarningCount(std::string(kKeptBackup) + preferredPath().string() +
                           "' was refused by the load and is not copied over it."),
              1);
    const Bytes recovered = ReadFile(preferredPath());
    // The file on disk is now one this launch wrote, so the usual copy to the backup resumes.
    r.SavePlayerData();
    EXPECT_EQ(ReadFile(backupPath()), recovered);
    EXPECT_EQ(WarningCount(kKeptBackup), 1);
}

TEST_F(SaveFileTest, ADamagedFileWithoutUsableBackupBecomesAFreshSave) {
    struct Case {
        const char* what;
        Bytes file;
        std::optional<Bytes> backup;
        const char* backupError;
        // The default lets the rows without a legacy file leave this member out.
        std::optional<Bytes> legacy = std::nullopt;
    };
    const Bytes good = Access::Encode(SignedRecord());
    // The file is well formed but its class name is not the save's, so it is refused even though
    // it has a money member.
    engine::NrbfWriter otherClass("SomethingElse", "Lib");
    otherClass.AddInt32("money", 5);
    // Here the class name is right, but a member that should be text holds a number. That counts
    // as damage; the member is not skipped.
    engine::NrbfWriter wrongType(std::string(PlayerDataManager::SAVE_CLASS_NAME), "Lib");
    wrongType.AddInt32("unlocksData", 5);
    const Case cases[] = {
        {"truncated, no backup", Bytes(good.begin(), good.begin() + 100), std::nullopt, nullptr},
        {"empty file", {}, std::nullopt, nullptr},
        {"another class", otherClass.ToBytes(), std::nullopt, nullptr},
        {"a text member of another type", wrongType.ToBytes(), std::nullopt, nullptr},
        {"damaged backup too", Bytes{0, 1, 2}, Bytes{0, 1, 2},
         "Backup load after exception failed: SaveFormatError: "},
        {"damaged legacy copy too", Bytes{0, 1, 2}, std::nullopt, nullptr, Bytes{9, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshStart();
        WriteFile(preferredPath(), c.file);
        if (c.backup) WriteFile(backupPath(), *c.backup);
        if (c.legacy) WriteFile(legacyPath(), *c.legacy);

        PlayerDataManager& r = Record();
        // The save and the legacy copy each log a failure when refused. A refused backup has its
        // own message and does not add to this count.
        EXPECT_EQ(ErrorCount("LoadPlayerData failed: "), c.legacy ? 2 : 1);
        if (c.backupError) {
            EXPECT_EQ(ErrorCount(c.backupError), 1);
        }
        EXPECT_EQ(WarningCount("Creating fresh Velbrook save after load failure."), 1);
        // A file was there, so this is neither a created default nor a first session, even though
        // the record is fresh. Only the first-play flag stays set, and no new-player event is
        // sent.
        EXPECT_EQ(FlagsOf(r), (Flags{true, false, false, true}));
        EXPECT_EQ(r.GetCurrentMoney(), 0);
        EXPECT_EQ(r.TotalLevelsFinished(), 0);
        EXPECT_EQ(InfoCount("new_player_start"), 0);
        const SaveData saved = ReadRecord(preferredPath());
        EXPECT_TRUE(Access::SignatureValid(saved));
        EXPECT_EQ(saved.money, 0);
        // The refused file is not copied over the backup, which stays as it was.
        EXPECT_EQ(WarningCount(kKeptBackup), 1);
        if (c.backup) {
            EXPECT_EQ(ReadFile(backupPath()), *c.backup);
        } else {
            EXPECT_FALSE(fs::exists(backupPath()));
        }
        // The fresh save was written by this launch, so the next save may replace whatever backup
        // there was.
        const Bytes fresh = ReadFile(preferredPath());
        r.SavePlayerData();
        EXPECT_EQ(ReadFile(backupPath()), fresh);
        EXPECT_EQ(WarningCount(kKeptBackup), 1);
    }
}

// The most a save file may hold.
constexpr std::size_t kSaveCap = 16u << 20;

// A signed save of exactly `size` bytes: the record with an unknown text member, which the
// reader skips.
Bytes SaveOfSize(std::size_t size) {
    // A real record is decoded, one member is added and the result is written again, so the
    // signature still holds: the signed members have not changed.
    engine::NrbfClassRecord record =
        engine::NrbfReader::ReadSingleClassRecord(Access::Encode(SignedRecord())).value();
    constexpr std::size_t kStart = 1u << 22;  // the text's length prefix keeps its size beyond
    record.members.push_back({"padding", engine::NrbfBinaryType::String, std::string(kStart, 'x')});
    // The length is stored seven bits to a byte and takes four bytes from 2^21 up to 2^28 - 1.
    // Growing the text from 4 MiB to nearly 16 MiB therefore adds exactly as many bytes as
    // characters, and one measurement is enough to hit the size.
    const std::size_t base = engine::NrbfWriter::Write(record).size();
    std::get<std::string>(record.members.back().value).resize(kStart + size - base, 'x');
    return engine::NrbfWriter::Write(record);
}

TEST_F(SaveFileTest, ASaveFileAtTheCapIsRead) {
    WriteFile(preferredPath(), SaveOfSize(kSaveCap));
    // Checks the helper first: a file of some other size would say nothing about the bound.
    ASSERT_EQ(fs::file_size(preferredPath()), kSaveCap);
    PlayerDataManager& r = Record();
    // The cap is inclusive: a file of exactly 16,777,216 bytes loads.
    EXPECT_EQ(InfoCount("Loaded Velbrook save status: Valid | Signed save valid."), 1);
    EXPECT_EQ(r.GetCurrentMoney(), 1500);
    EXPECT_EQ(r.LevelsFinished(), 12);
    EXPECT_EQ(ErrorCount(), 0) << testing::PrintToString(Lines(engine::LogLevel::Error));
}

TEST_F(SaveFileTest, ASaveFileOverTheCapIsRefusedWithOneErrorNamingItAndTheLoadRecovers) {
    // Where the record comes from in the end: the save's backup, the legacy copy, or nothing
    // usable.
    enum class Outcome { Backup, Legacy, Fresh };
    struct Case {
        const char* what;
        bool preferredOver, backupOver, legacyOver;
        bool backupWhole, legacyWhole;
        Outcome outcome;
    };
    const Case cases[] = {
        {"save over, whole backup", true, false, false, true, false, Outcome::Backup},
        {"save over, whole legacy copy", true, false, false, false, true, Outcome::Legacy},
        {"save and backup over", true, true, false, false, false, Outcome::Fresh},
        {"legacy copy over, alone", false, false, true, false, false, Outcome::Fresh},
    };
    // One byte past the cap is enough. The file is built once, because writing 16 MiB for every
    // row would be slow.
    const Bytes over = SaveOfSize(kSaveCap + 1);
    const Bytes whole = Access::Encode(SignedRecord());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshStart();
        if (c.preferredOver) WriteFile(preferredPath(), over);
        if (c.backupOver || c.backupWhole) WriteFile(backupPath(), c.backupOver ? over : whole);
        if (c.legacyOver || c.legacyWhole) WriteFile(legacyPath(), c.legacyOver ? over : whole);

        PlayerDataManager& r = Record();
        for (const fs::path& file : {preferredPath(), backupPath(), legacyPath()}) {
            const bool refused = file == preferredPath() ? c.preferredOver
                                 : file == backupPath()  ? c.backupOver
                                                         : c.legacyOver;
            EXPECT_EQ(ErrorCount("Save file '" + file.string() + "' is too large (" +
                                 std::to_string(kSaveCap + 1) + " bytes)."),
                      refused ? 1 : 0)
                << file;
        }
        // The three flags add up to the number of refused files. The comparison with all errors
        // shows that an oversized file gets its own line and no general load failure on top.
        const int refusals = c.preferredOver + c.backupOver + c.legacyOver;
        EXPECT_EQ(ErrorCount(), refusals) << testing::PrintToString(Lines(engine::LogLevel::Error));
        const bool fresh = c.outcome == Outcome::Fresh;
        // The two sources report differently: a backup is announced as a recovery with a warning,
        // while a legacy copy goes through the normal load and logs its status.
        EXPECT_EQ(WarningCount("Recovered Velbrook save from backup"),
                  c.outcome == Outcome::Backup ? 1 : 0);
        EXPECT_EQ(InfoCount("Loaded Velbrook save status: Valid"),
                  c.outcome == Outcome::Legacy ? 1 : 0);
        EXPECT_EQ(WarningCount("Creating fresh Velbrook save after load failure."), fresh ? 1 : 0);
        // In every fresh row the files that exist are all over the cap, so no earlier progress can
        // be read.
        EXPECT_EQ(r.GetCurrentMoney(), fresh ? 0 : 1500);
        EXPECT_EQ(r.LevelsFinished(), fresh ? 0 : 12);
        const SaveData saved = ReadRecord(preferredPath());
        EXPECT_TRUE(Access::SignatureValid(saved));
        EXPECT_EQ(saved.levelsFinished, fresh ? 0 : 12);
    }
}

// A disk with `room` bytes free: a write fails with ENOSPC once the files being written in
// `folders` hold more than that.
void PlayADiskWithRoomFor(std::uintmax_t room, std::vector<fs::path> folders) {
    engine::AtomicFile::SetFaultHookForTesting(
        [=](engine::AtomicFile::Step step, const std::string&) {
            // Creating, renaming and syncing take no room, so a full disk is felt at the write
            // step alone.
            if (step != engine::AtomicFile::Step::Write) return 0;
            std::uintmax_t written = 0;
            // The bytes are added up over all the folders at each write, from what the temporary
            // files hold by then. Finished files do not count, so the huge save itself uses none
            // of the room, but a copy of it would run out.
            for (const fs::path& folder : folders)
                for (const std::string& name : testing_support::EntryNames(folder))
                    if (name.find(".tmp.") != std::string::npos)
                        written += fs::file_size(folder / name);
            return written > room ? ENOSPC : 0;
        });
}

TEST_F(SaveFileTest, AHugeDamagedSaveOnAFullDiskCostsNoLaterWin) {
    FreshStart();
    PlayerDataManager& first = Record();
    first.SetLevelsFinished(1);
    first.SavePlayerData();
    const Bytes lastGood = ReadFile(preferredPath());
    // Level 2 goes to the save alone and level 1 moves to the backup. Damaging the save next
    // therefore costs the second win, and a recovery must end at level 1.
    first.SetLevelsFinished(2);
    first.SavePlayerData();
    ASSERT_EQ(ReadFile(backupPath()), lastGood);

    // The save becomes 1 GiB of zeros (sparse, so nothing is really written) on a disk with
    // 64 MiB free.
    constexpr std::uintmax_t kHuge = std::uintmax_t{1} << 30;
    // Shrinking to nothing first discards the old contents, so the file grows back as zeros
    // throughout and nothing of the valid save remains at its start.
    fs::resize_file(preferredPath(), 0);
    fs::resize_file(preferredPath(), kHuge);
    PlayADiskWithRoomFor(std::uintmax_t{64} << 20, {profileDir(), dataDir});
    // Neither file is read into memory while it may still be the huge one.
    auto whole = [&](const fs::path& file) {
        // The size is checked before the read, so a huge file makes the check fail instead of
        // filling the memory.
        if (fs::file_size(file) > kSaveCap) return false;
        return Access::SignatureValid(ReadRecord(file));
    };

    // The next launch refuses it and recovers the backup, which the recovery save keeps.
    engine::Log::ClearCapture();
    // The clock moves by one tick, so the recovery's save differs from the earlier ones in its
    // stamp.
    now += 1;
    Relaunch();
    PlayerDataManager& second = Record();
    EXPECT_EQ(ErrorCount("Save file '" + preferredPath().string() + "' is too large (" +
                         std::to_string(kHuge) + " bytes)."),
              1);
    EXPECT_EQ(WarningCount("Recovered Velbrook save from backup after exception: "), 1);
    EXPECT_EQ(WarningCount(std::string(kKeptBackup) + preferredPath().string() +
                           "' was refused by the load and is not copied over it."),
              1);
    // Level 1 is what the backup held. Copying the 1 GiB file over it first would either have lost
    // it or failed for lack of room, and stopped the save.
    EXPECT_EQ(second.LevelsFinished(), 1);
    ASSERT_TRUE(whole(backupPath()));
    EXPECT_EQ(ReadFile(backupPath()), lastGood);
    ASSERT_TRUE(whole(preferredPath()));
    const Bytes recovered = ReadFile(preferredPath());
    EXPECT_EQ(Access::Decode(recovered).levelsFinished, 1);
    EXPECT_EQ(Access::Decode(recovered).save_utc_ticks, now);

    // The recovery wrote the save itself: the level won now is saved and backed up as usual.
    now += 1;
    second.SetLevelsFinished(2);
    second.SavePlayerData();
    ASSERT_TRUE(whole(backupPath()));
    // The second launch's first save is now the backup, and the win is in the save: both files are
    // again the launch's own.
    EXPECT_EQ(ReadFile(backupPath()), recovered);
    ASSERT_TRUE(whole(preferredPath()));
    EXPECT_EQ(ReadRecord(preferredPath()).levelsFinished, 2);
    EXPECT_EQ(ErrorCount(), 1) << testing::PrintToString(Lines(engine::LogLevel::Error));
    EXPECT_EQ(WarningCount(kKeptBackup), 1);
    EXPECT_EQ(Temporaries(), std::vector<std::string>{});

    engine::Log::ClearCapture();
    // A third launch shows that no trace of the damage is left: it loads the normal way, without a
    // warning or an error.
    Relaunch();
    EXPECT_EQ(Record().LevelsFinished(), 2);
    EXPECT_EQ(InfoCount("Loaded Velbrook save status: Valid"), 1)
        << testing::PrintToString(Lines(engine::LogLevel::Info));
    ASSERT_TRUE(whole(backupPath()));
    EXPECT_EQ(ErrorCount(), 0) << testing::PrintToString(Lines(engine::LogLevel::Error));
    EXPECT_EQ(WarningCount(), 0) << testing::PrintToString(Lines(engine::LogLevel::Warning));
}

TEST_F(SaveFileTest, TheBackupIsKeptUntilTheLaunchHasWrittenItsOwnSave) {
    const Bytes good = Access::Encode(SignedRecord());
    const Bytes damaged(good.begin(), good.begin() + 100);
    WriteFile(preferredPath(), damaged);
    WriteFile(backupPath(), good);
    // The recovery's own save cannot write the file, so the damaged one stays.
    FailReplacing(preferredPath(), engine::AtomicFile::Step::Create, ENOSPC);
    PlayerDataManager& r = Record();
    EXPECT_EQ(ErrorCount("SavePlayerData failed: "), 1);
    // The failed save does not undo the recovery: the progress is live in memory and waits for a
    // save that works.
    EXPECT_EQ(r.LevelsFinished(), 12);
    EXPECT_EQ(ReadFile(preferredPath()), damaged);
    EXPECT_EQ(ReadFile(backupPath()), good);

    // Still the damaged file: the save keeps the backup again, without a second warning.
    engine::AtomicFile::SetFaultHookForTesting({});
    r.SetLevelsFinished(13);
    // The rule goes by whether this launch has managed to write the file, and not by the number of
    // saves tried. The damaged file is still on disk here, so the backup is kept a second time.
    r.SavePlayerData();
    EXPECT_EQ(ReadFile(backupPath()), good);
    EXPECT_EQ(WarningCount(kKeptBackup), 1);
    const Bytes own = ReadFile(preferredPath());
    EXPECT_EQ(Access::Decode(own).levelsFinished, 13);

    // The save on disk now comes from the call before, so this is the first one to copy it to the
    // backup.
    r.SavePlayerData();
    EXPECT_EQ(ReadFile(backupPath()), own);
    EXPECT_EQ(WarningCount(kKeptBackup), 1);
}

TEST_F(SaveFileTest, EachSaveKeepsThePreviousFileAsBackup) {
    PlayerDataManager& r = Record();
    r.SetCurrentMoney(true, 10);
    // Moving the clock gives each save different bytes, so equal bytes prove which save the backup
    // came from.
    now += 1;
    r.SavePlayerData();
    const Bytes first = ReadFile(preferredPath());
    // SetCurrentMoney with true adds to the balance, so the second save holds 20 and the backup
    // 10.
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
    FailReplacing(preferredPath(), engine::AtomicFile::Step::Create, EACCES);
    r.SetCurrentMoney(true, 10);
    r.SavePlayerData();
    EXPECT_EQ(ErrorCount("SavePlayerData failed: "), 1);
    EXPECT_EQ(ReadFile(preferredPath()), before);
    EXPECT_EQ(ReadRecord(preferredPath()).money, 0);
    EXPECT_EQ(ReadRecord(legacyPath()).money, 0);  // the legacy copy is not reached either
    // A failed save does not roll the coins back, so a later one can still carry them.
    EXPECT_EQ(r.GetCurrentMoney(), 10);
}

TEST_F(SaveFileTest, AFailedBackupCopyKeepsTheOldBackupWhole) {
    PlayerDataManager& r = Record();
    // Creating the record wrote the first save without a backup; this second one creates the
    // backup that must survive.
    r.SavePlayerData();
    const Bytes backup = ReadFile(backupPath());
    const Bytes preferred = ReadFile(preferredPath());
    // A missing file also reads as empty, and the comparison in the loop would then pass without
    // any backup.
    ASSERT_FALSE(backup.empty());
    // Both steps come before the rename, so the old backup is still under its name when they fail.
    for (auto step : {engine::AtomicFile::Step::Write, engine::AtomicFile::Step::Close}) {
        engine::Log::ClearCapture();
        FailReplacing(backupPath(), step);
        r.SetCurrentMoney(true, 10);
        r.SavePlayerData();
        EXPECT_EQ(ErrorCount("SavePlayerData failed: system_error: "), 1);
        EXPECT_EQ(ReadFile(backupPath()), backup);
        // The backup is made first, and a failure there ends the save: replacing the file without
        // a backup of it would leave a single good copy.
        EXPECT_EQ(ReadFile(preferredPath()), preferred);  // the save stops before the file
        EXPECT_EQ(Temporaries(), std::vector<std::string>{});
    }
}

TEST_F(SaveFileTest, AFullDiskAtAnyStepOfASaveLosesNothingAndEveryFailureIsLogged) {
    using Stage = engine::AtomicFile::Step;
    enum class Target { Backup, Preferred, Legacy };
    // The steps are in the order a replacement takes them. Up to and including the rename a
    // failure leaves the old file in place; by the folder sync the new file already has the name.
    const Stage stages[] = {Stage::Create, Stage::Write,  Stage::Sync,
                            Stage::Close,  Stage::Rename, Stage::SyncFolder};
    for (Target target : {Target::Backup, Target::Preferred, Target::Legacy}) {
        for (Stage stage : stages) {
            SCOPED_TRACE(testing::Message() << "file " << static_cast<int>(target) << ", step "
                                            << static_cast<int>(stage));
            // Every pair of file and step starts from the same three files: 0 coins in the backup,
            // 10 in the save and in the legacy copy.
            const SaveFiles before = StartWithAllThreeFiles();
            // This is the record that StartWithAllThreeFiles created, still holding 10 coins, and
            // not a new load.
            PlayerDataManager& r = Record();
            engine::Log::ClearCapture();

            const fs::path file = target == Target::Backup      ? backupPath()
                                  : target == Target::Preferred ? preferredPath()
                                                                : legacyPath();
            FailReplacing(file, stage);
            r.SetCurrentMoney(true, 10);
            r.SavePlayerData();
            engine::AtomicFile::SetFaultHookForTesting({});

            // Only a failure before the rename stops anything; the legacy copy's is a warning.
            const bool replaced = stage == Stage::SyncFolder;
            // The legacy copy is a courtesy written last, so its failure does not fail the save. A
            // failed folder sync does not either, because the new file is already in place.
            const bool saveFailed = !replaced && target != Target::Legacy;
            EXPECT_EQ(ErrorCount("SavePlayerData failed: "), saveFailed ? 1 : 0);
            EXPECT_EQ(ErrorCount(), saveFailed ? 1 : 0);
            EXPECT_EQ(WarningCount("Failed writing legacy Velbrook save path: "),
                      !replaced && target == Target::Legacy ? 1 : 0);
            EXPECT_EQ(WarningCount("Could not sync the folder of '" + file.string() + "'"),
                      replaced ? 1 : 0);
            // The cases exclude one another: a failed save logs one error and no warning, and all
            // the others log one warning and no error.
            EXPECT_EQ(WarningCount(), saveFailed ? 0 : 1);

            // The three values follow the order of a save: backup, then save, then legacy copy. If
            // the save fails at its write step, for example, the backup has already taken the
            // 10-coin file, the save still holds 10, and the legacy copy is not reached.
            const bool backupCopied = target != Target::Backup || replaced;
            const bool preferredWritten = !saveFailed;
            const bool legacyWritten = preferredWritten && (target != Target::Legacy || replaced);
            EXPECT_EQ(ReadFile(backupPath()), backupCopied ? before.preferred : before.backup);
            EXPECT_EQ(ReadRecord(preferredPath()).money, preferredWritten ? 20 : 10);
            if (!preferredWritten) {
                EXPECT_EQ(ReadFile(preferredPath()), before.preferred);
            }
            EXPECT_EQ(ReadRecord(legacyPath()).money, legacyWritten ? 20 : 10);
            if (!legacyWritten) {
                EXPECT_EQ(ReadFile(legacyPath()), before.legacy);
            }
            EXPECT_EQ(Temporaries(), std::vector<std::string>{});
            EXPECT_EQ(r.GetCurrentMoney(), 20) << "the live record keeps its coins";

            engine::Log::ClearCapture();
            Relaunch();
            // The next launch sees what reached the save file: 20 coins, or the 10 from before if
            // the save failed. In no case does it need a recovery.
            EXPECT_EQ(Record().GetCurrentMoney(), preferredWritten ? 20 : 10);
            EXPECT_EQ(InfoCount("Loaded Velbrook save status: Valid"), 1);
        }
    }
}

TEST_F(SaveFileTest, AKillAtAnyStepOfASaveLeavesEveryFileWholeAndTheNextStartLoadsIt) {
    // The save is killed (SIGKILL, no clean-up) before its k-th file step, for every k, until
    // a save runs to its end.
    bool completed = false;
    int kills = 0;
    // The limit of 100 is there to end the loop should no save ever complete; the count of kills
    // at the end checks the real number of steps.
    for (int k = 1; k < 100 && !completed; ++k) {
        SCOPED_TRACE("killed before step " + std::to_string(k));
        const SaveFiles before = StartWithAllThreeFiles();
        PlayerDataManager& r = Record();
        r.SetCurrentMoney(true, 10);

        // The child gets a copy of the record and saves to the same files, so it can be killed in
        // mid-save while the parent lives on to inspect them.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            engine::AtomicFile::SetFaultHookForTesting(
                [k, n = 0](engine::AtomicFile::Step, const std::string&) mutable {
                    // The counter belongs to the lambda and grows over all three files. The kill
                    // comes before the k-th step takes effect, and SIGKILL leaves no chance to
                    // remove temporary files.
                    if (++n == k) ::kill(::getpid(), SIGKILL);
                    return 0;
                });
            // If the child gets through the save it leaves by _exit at once. Returning would run
            // the rest of the test, and the test program's own shutdown, a second time.
            r.SavePlayerData();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Exit code 0 means that k lies past the last step, so the save ran in full and the loop
        // ends after this pass.
        completed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (!completed) {
            // A child that died of anything but the planned kill, such as a crash inside the save,
            // fails the test here and is not counted as a kill.
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
            ++kills;
        }

        // Each file is the old one or the new one, whole.
        const SaveData preferred = ReadRecord(preferredPath());
        EXPECT_TRUE(Access::SignatureValid(preferred));
        // 20 coins with a valid signature mark the new file; anything else must be the old one,
        // byte for byte.
        if (preferred.money != 20) {
            EXPECT_EQ(ReadFile(preferredPath()), before.preferred);
        }
        const Bytes backup = ReadFile(backupPath());
        // Either the copy had not replaced the old backup yet, or the backup already holds the
        // previous save. A mixture of the two is an error.
        EXPECT_TRUE(backup == before.backup || backup == before.preferred);
        const SaveData legacy = ReadRecord(legacyPath());
        EXPECT_TRUE(Access::SignatureValid(legacy));
        if (legacy.money != 20) {
            EXPECT_EQ(ReadFile(legacyPath()), before.legacy);
        }
        if (completed) {
            EXPECT_EQ(preferred.money, 20);
            EXPECT_EQ(legacy.money, 20);
            EXPECT_EQ(backup, before.preferred);
        }

        // The next start loads what the file holds and saves again past any leftover.
        engine::Log::ClearCapture();
        Relaunch();
        PlayerDataManager& next = Record();
        EXPECT_EQ(InfoCount("Loaded Velbrook save status: Valid"), 1);
        // The start follows the save file alone: the money is 10 or 20, depending on whether the
        // kill came before or after that file's rename.
        EXPECT_EQ(next.GetCurrentMoney(), preferred.money);
        // A kill may leave a temporary file behind. This save must succeed in spite of it, without
        // a warning.
        next.SavePlayerData();
        EXPECT_EQ(ErrorCount(), 0) << testing::PrintToString(Lines(engine::LogLevel::Error));
        EXPECT_EQ(WarningCount(), 0) << testing::PrintToString(Lines(engine::LogLevel::Warning));
    }
    EXPECT_TRUE(completed);
    // Passes 1 to 18 are killed and the 19th completes. A step added to the replacement, or a
    // fourth file, changes this number.
    EXPECT_EQ(kills, 18) << "six steps for each of the backup, the save and the legacy copy";
}

TEST_F(SaveFileTest, AFailedLegacyWriteIsAWarningAndTheSaveStands) {
    PlayerDataManager& r = Record();
    const Bytes legacyBefore = ReadFile(legacyPath());
    // The creation of the record has already written a legacy copy, so there is an old file that
    // must come through unchanged.
    FailReplacing(legacyPath(), engine::AtomicFile::Step::Create, EACCES);
    r.SetCurrentMoney(true, 10);
    r.SavePlayerData();
    EXPECT_EQ(WarningCount("Failed writing legacy Velbrook save path: "), 1);
    EXPECT_EQ(ErrorCount(), 0);
    // The save is written before the legacy copy, so its 10 coins are on disk although the copy
    // failed.
    EXPECT_EQ(ReadRecord(preferredPath()).money, 10);
    EXPECT_EQ(ReadFile(legacyPath()), legacyBefore);
}

TEST_F(SaveFileTest, ASaveIntoAMissingFolderIsLoggedNotThrown) {
    PlayerDataManager& r = Record();
    // The folder disappears under a running record. The save reports this once and must not bring
    // the folder back.
    fs::remove_all(profileDir());
    r.SavePlayerData();
    EXPECT_EQ(ErrorCount("SavePlayerData failed: "), 1);
    EXPECT_FALSE(fs::exists(profileDir()));
}

TEST_F(SaveFileTest, PausingSavesOnceAndResumingSavesNothing) {
    PlayerDataManager& r = Record();
    r.SetCurrentMoney(true, 40);
    now += 100;
    // False stands for resuming: the 40 coins stay in memory and the file keeps its 0.
    engine::Application::NotifyPause(false);
    EXPECT_EQ(ReadRecord(preferredPath()).money, 0);
    EXPECT_FALSE(fs::exists(backupPath()));

    engine::Application::NotifyPause(true);
    EXPECT_EQ(ReadRecord(preferredPath()).money, 40);
    EXPECT_EQ(ReadRecord(preferredPath()).save_utc_ticks, now);
    // The backup with 0 coins proves that the pause saved just once; a second save would have
    // copied the 40 into it.
    EXPECT_EQ(ReadRecord(backupPath()).money, 0);
}

TEST_F(SaveFileTest, QuittingSavesAndTheRecordStillAnswers) {
    PlayerDataManager& r = Record();
    r.SetLevelsFinished(3);
    engine::Application::NotifyQuit();
    EXPECT_EQ(ReadRecord(preferredPath()).levelsFinished, 3);
    // Code that runs after the quit save may still ask for the record, and it must get the same
    // object, neither null nor a new one.
    EXPECT_EQ(velbrook::Singleton<PlayerDataManager>::Instance(), &r);
}

}  // namespace
}  // namespace player_test
