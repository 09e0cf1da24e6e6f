// The byte interface the cloud save uses.
#include "tests/game/player/PlayerTestSupport.h"

namespace player_test {
namespace {

using SaveBytesTest = PlayerFixture;

TEST_F(SaveBytesTest, ValidityTellsRecordsFromOtherBytesAndLeavesTheRecordAlone) {
    // The money changes after signing, so the record keeps a signature that no longer matches it.
    SaveData edited = SignedRecord();
    edited.money += 1;
    SaveData unsignedRecord = SignedRecord();
    unsignedRecord.sig.reset();
    struct Case {
        const char* what;
        Bytes bytes;
        bool valid;
        std::string reason;
    };
    // Valid means that the bytes decode into a usable record, not that they are unchanged. An
    // edited or unsigned record still passes, and only the reason text tells the cases apart.
    const Case cases[] = {
        {"empty", {}, false, "Save bytes are null or empty."},
        {"signed", Access::Encode(SignedRecord()), true, "Signed save valid."},
        {"edited money", Access::Encode(edited), true,
         "Invalid signature detected. Sensitive economy was repaired."},
        {"unsigned", Access::Encode(unsignedRecord), true,
         "Legacy unsigned save accepted and repaired if needed."},
        {"clamped", Access::Encode(Resign([] {
             // 400 is past the car limit of 250. Signing again after the change leaves the limit
             // as the only thing to report; without it the signature message would come instead.
             SaveData d = SignedRecord();
             d.levelsFinished = 400;
             return d;
         }())),
         true, "Some invalid values were clamped."},
    };
    PlayerDataManager& r = Record();
    const SaveData before = Access::Build(r);
    for (const Case& c : cases) {
        // A leftover text proves that the call overwrites the reason in every case.
        std::string reason = "stale";
        EXPECT_EQ(r.IsSaveBytesValid(c.bytes, reason), c.valid) << c.what;
        EXPECT_EQ(reason, c.reason) << c.what;
    }
    std::string reason;
    // Three stray bytes make the decoder throw. The exception is caught and turned into the
    // reason, and only its start is compared because the rest depends on the decoder.
    EXPECT_FALSE(r.IsSaveBytesValid(Bytes{1, 2, 3}, reason));
    EXPECT_EQ(reason.rfind("Exception during save validation: NRBF: ", 0), 0u) << reason;
    // Checking bytes may repair a decoded copy, but the live record must stay as it was, and a
    // rejected input is not logged as an error.
    EXPECT_EQ(Access::Build(r), before);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(SaveBytesTest, ImportingARecordWithoutProgressKeepsTheFirstLaunchFlags) {
    PlayerDataManager& r = Record();
    // An export taken right after the first launch holds no finished levels or money, so importing
    // it succeeds but does not count as a returning player.
    const Bytes fresh = r.ExportCurrentSaveBytes();
    ASSERT_TRUE(r.ImportSaveBytes(fresh, true));
    EXPECT_TRUE(r.thisIsFirstSession);
    EXPECT_TRUE(r.StartupCreatedDefaultSave());
    EXPECT_FALSE(r.HadPhysicalSaveAtStartup());
    EXPECT_TRUE(r._firstTimePlay);
}

TEST_F(SaveBytesTest, ImportingProgressReplacesTheRecordClearsTheFirstLaunchFlagsAndSaves) {
    PlayerDataManager& r = Record();
    r.SetCurrentMoney(true, 77);
    // No money and one car level: a single finished level is enough to count as progress. The 77
    // coins earned locally are replaced, not added.
    SaveData cloud = SignedRecord(0, 1);
    // Moving the clock makes the stamp of the new save differ from both the first save and the
    // imported record.
    now += 500;
    ASSERT_TRUE(r.ImportSaveBytes(Access::Encode(cloud), true));
    EXPECT_EQ(r.GetCurrentMoney(), 0);
    EXPECT_EQ(r.LevelsFinished(), 1);
    EXPECT_EQ(r.CurrentVehicle(), 3);
    EXPECT_TRUE(r.HadPhysicalSaveAtStartup());
    EXPECT_FALSE(r.StartupCreatedDefaultSave());
    EXPECT_FALSE(r.thisIsFirstSession);
    EXPECT_FALSE(r._firstTimePlay);
    const SaveData saved = ReadRecord(preferredPath());
    EXPECT_EQ(saved.levelsFinished, 1);
    EXPECT_EQ(saved.save_utc_ticks, now);  // the local save stamps a new time
}

TEST_F(SaveBytesTest, ImportWithoutLocalSaveTouchesNoFile) {
    PlayerDataManager& r = Record();
    const Bytes before = ReadFile(preferredPath());
    ASSERT_TRUE(r.ImportSaveBytes(Access::Encode(SignedRecord()), false));
    EXPECT_EQ(r.LevelsFinished(), 12);
    // Without a local save nothing is stamped, so the record keeps the time that came with the
    // imported bytes.
    EXPECT_EQ(Access::Ticks(r), SignedRecord().save_utc_ticks);
    EXPECT_EQ(ReadFile(preferredPath()), before);
}

TEST_F(SaveBytesTest, AnImportWithAWrongSignatureArrivesWithoutCoins) {
    PlayerDataManager& r = Record();
    SaveData cloud = SignedRecord(4000);
    // Changing the truck counter after signing breaks the signature. The repair takes the 4000
    // coins away but keeps the counters, even the changed one.
    cloud.levelsFinishedTruck = 9;
    ASSERT_TRUE(r.ImportSaveBytes(Access::Encode(cloud), false));
    EXPECT_EQ(r.GetCurrentMoney(), 0);
    EXPECT_EQ(r.LevelsFinishedTruck(), 9);
}

TEST_F(SaveBytesTest, BytesThatDoNotDecodeLeaveTheRecordUnchanged) {
    PlayerDataManager& r = Record();
    r.SetCurrentMoney(true, 55);
    const SaveData before = Access::Build(r);
    const Bytes good = Access::Encode(SignedRecord());
    // One byte short is enough to fail the decode. The record must be replaced only after the
    // whole input has been read, or a failure here would leave it half changed.
    EXPECT_FALSE(r.ImportSaveBytes(Bytes(good.begin(), good.end() - 1), true));
    EXPECT_EQ(ErrorCount("ImportSaveBytes failed: SaveFormatError: NRBF: "), 1);
    EXPECT_FALSE(r.ImportSaveBytes(Bytes{}, true));
    EXPECT_EQ(ErrorCount(), 1);  // empty bytes are not logged
    EXPECT_EQ(Access::Build(r), before);
    EXPECT_TRUE(r.thisIsFirstSession);
}

TEST_F(SaveBytesTest, ComparisonDataIsReadAfterRepair) {
    PlayerDataManager& r = Record();
    struct Case {
        const char* what;
        SaveData record;
        int total;
    };
    // An unsigned record whose only progress is a complete challenge run, which counts as one
    // level.
    SaveData runOnly;
    runOnly.levelsFinishedKorvan = 100;
    runOnly.save_version = 1;
    runOnly.save_utc_ticks = 42;
    SaveData clamped = SignedRecord();
    clamped.levelsFinished = 400;
    clamped.levelsFinishedSurvival = -8;
    // The signed record has 7 challenge levels, which add nothing to its 25. In the last row 400
    // becomes 250 and -8 becomes 0 before the sum, so the total is 257.
    const Case cases[] = {
        {"challenge run only", runOnly, 1},
        {"signed", SignedRecord(), 12 + 4 + 2 + 1 + 6},
        {"clamped", Resign(clamped), 250 + 4 + 2 + 1},
    };
    for (const Case& c : cases) {
        std::int32_t version = -1, total = -1;
        std::int64_t ticks = -1;
        ASSERT_TRUE(r.TryReadSaveComparisonData(Access::Encode(c.record), version, ticks, total))
            << c.what;
        EXPECT_EQ(version, c.record.save_version) << c.what;
        EXPECT_EQ(ticks, c.record.save_utc_ticks) << c.what;
        EXPECT_EQ(total, c.total) << c.what;
    }
    // The outputs start at -1 so that the zeros below can only come from the failed call, which
    // resets them and logs no error.
    std::int32_t version = -1, total = -1;
    std::int64_t ticks = -1;
    EXPECT_FALSE(r.TryReadSaveComparisonData(Bytes{0, 1}, version, ticks, total));
    EXPECT_EQ(version, 0);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(total, 0);
    EXPECT_FALSE(r.TryReadSaveComparisonData(Bytes{}, version, ticks, total));
    EXPECT_EQ(ErrorCount(), 0);

    // The metadata call gives the version and the time without a total, and it accepts an unsigned
    // record too.
    ASSERT_TRUE(r.TryReadSaveMetadata(Access::Encode(runOnly), version, ticks));
    EXPECT_EQ(version, 1);
    EXPECT_EQ(ticks, 42);
    EXPECT_FALSE(r.TryReadSaveMetadata(Bytes{5}, version, ticks));
}

TEST_F(SaveBytesTest, ExportIsStableAndKeepsTheLastTimeStamp) {
    PlayerDataManager& r = Record();
    r.SetCurrentMoney(true, 12);
    const auto filesBefore = ReadFile(preferredPath());
    now += 1'000'000;
    // Two exports of the same record must be equal byte for byte, even though the clock has moved
    // since the last save.
    const Bytes a = r.ExportCurrentSaveBytes();
    const Bytes b = r.ExportCurrentSaveBytes();
    EXPECT_EQ(a, b);
    const SaveData exported = Access::Decode(a);
    EXPECT_EQ(exported.money, 12);
    // The stamp is that of the save made at launch, before the clock moved. Exporting signs the
    // current money but does not restamp the record.
    EXPECT_EQ(exported.save_utc_ticks, now - 1'000'000);
    EXPECT_TRUE(Access::SignatureValid(exported));
    EXPECT_EQ(ReadFile(preferredPath()), filesBefore);
    // Saving over an existing file leaves a backup, so its absence confirms that no save took
    // place.
    EXPECT_FALSE(fs::exists(backupPath()));
}

TEST_F(SaveBytesTest, ReloadNotificationReachesTheCurrentListeners) {
    PlayerDataManager& r = Record();
    r.NotifyPlayerDataReloaded();  // nobody listening
    int first = 0, second = 0;
    const auto id = r.OnPlayerDataReloaded.AddListener([&] { ++first; });
    r.OnPlayerDataReloaded.AddListener([&] { ++second; });
    r.NotifyPlayerDataReloaded();
    // The first removal succeeds and the second finds nothing. The last notification then reaches
    // only the second listener, which ends at 2 while the first stays at 1.
    EXPECT_TRUE(r.OnPlayerDataReloaded.RemoveListener(id));
    EXPECT_FALSE(r.OnPlayerDataReloaded.RemoveListener(id));
    r.NotifyPlayerDataReloaded();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

TEST_F(SaveBytesTest, ImportDoesNotRaiseTheReloadEvent) {
    PlayerDataManager& r = Record();
    int raised = 0;
    // Importing leaves the event to its caller, who has to call NotifyPlayerDataReloaded when
    // listeners should refresh.
    r.OnPlayerDataReloaded.AddListener([&] { ++raised; });
    ASSERT_TRUE(r.ImportSaveBytes(Access::Encode(SignedRecord()), true));
    EXPECT_EQ(raised, 0);
}

}  // namespace
}  // namespace player_test
