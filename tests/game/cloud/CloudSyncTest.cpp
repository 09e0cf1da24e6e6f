// The sync: its guards, its nine cases, the comparison and the start-up wrapper.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>

#include "tests/game/cloud/CloudFixture.h"

using namespace engine;

namespace cloud_test {
namespace {

// Base timestamp for the rows. SaveBytes(5) carries it too, as the text expected in Case7TicksLast
// shows, so T0 + 10 is enough to make one side newer. Only the order of the two values matters to
// the comparison.
constexpr std::int64_t T0 = 637'000'000'000'000'000;

class CloudSyncTest : public CloudFixture {};

/// One row: what the local record and the cloud slot hold, and what the sync reports.
struct SyncCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and contain only
    // letters and digits, or gtest rejects it.
    const char* name;
    std::optional<Bytes> local;  ///< none: this launch's fresh default save
    std::optional<Bytes> cloud;  ///< none: empty slot
    // Also decides two further checks: a success must leave the error callback uncalled and the
    // state Ready, a failure must call it and leave the state Error.
    bool success;
    Action action;
    std::string message;
    std::optional<std::string> commit;  ///< description of the upload, none when nothing is uploaded
    // Zero is a real expectation here, not "unchanged": the row with the edited coins expects the
    // record to end with exactly 0.
    std::int32_t moneyAfter;            ///< the record's coins afterwards (-1: unchanged)
    // Compared as a prefix, so a row may stop before the part of the line it does not want to pin
    // down.
    std::string branch;                 ///< the branch line the sync logs, from its start
    LogLevel branchLevel = LogLevel::Info;
    // Needed because a record loaded through UseLocal exports readable bytes again. Replacing the
    // export is how a row gets a local side that fails validation.
    std::optional<Bytes> exported = std::nullopt;  ///< the local side in place of the record's export
};

// The first byte, 0x47, is 71 in decimal, which is the record type quoted in the reasons expected
// for cases 3 and 4. Changing that byte means changing both texts.
const Bytes GARBAGE{0x47, 0x41, 0x52, 0x42, 0x41, 0x47, 0x45};

// gtest calls this while registering the tests, before any fixture exists, so rows carry plain
// data and the test body applies it. Case 8 has no row: its cloud bytes must equal the record's
// own export, which is only known inside a running test.
std::vector<SyncCase> Cases() {
    SaveData tampered = player_test::SignedRecord(999, 30);
    // The signature still belongs to the old amount. The row built from this expects the cloud
    // save to win on progress as usual, while the coins arrive as 0, neither the signed nor the
    // edited amount.
    tampered.money = 5000;  // edited after signing
    // Shared by two rows: the branch is chosen by the empty slot alone, and whether there is a
    // real local save then decides between uploading and doing nothing.
    const std::string CASE1 = "[SYNC] Branch: Case 1 - cloud missing/empty.";
    const std::string CASE6 = "[SYNC] Branch: Case 6 - local wins. Uploading local to cloud.";
    const std::string CASE7 = "[SYNC] Branch: Case 7 - cloud wins. Importing cloud to local.";
    // The rows fix the order of comparison: version, then progress, then ticks, then bytes.
    // Version 2 with 1 level beats version 1 with 60, and 9 levels at T0 beat 5 levels at T0 + 10.
    // The pallet counts in the messages are the levels plus 13: 5 gives 18, 9 gives 22, 30 gives
    // 43. Swapping the two saves of a row must swap the winner, which is why most comparisons
    // appear in both directions.
    return {
        {"EmptyBoth", std::nullopt, std::nullopt, true, Action::None,
         "Both local and cloud saves are empty or unavailable.", std::nullopt, -1, CASE1},
        {"Case1Upload", SaveBytes(5), std::nullopt, true, Action::UploadedLocalToCloud,
         "Cloud save was empty. Uploaded local save.", "Initial cloud sync from local", -1, CASE1},
        {"Case2Import", std::nullopt, SaveBytes(5, 1, T0, 321), true, Action::DownloadedCloudToLocal,
         "Local save was missing. Imported cloud save.", std::nullopt, 321,
         "[SYNC] Branch: Case 2 - no local, cloud valid. Importing cloud."},
        {"Case3SelfHeal", SaveBytes(5), GARBAGE, true, Action::UploadedLocalToCloud,
         "Cloud save was invalid. Replaced it with valid local save.",
         "Self-healed invalid cloud save from valid local save", -1,
         "[SYNC] Branch: Case 3 - local valid, cloud invalid. Self-healing cloud. Cloud reason: Exception during save "
         "validation: NRBF: stream starts with record type 71, not a header at offset 0",
         LogLevel::Warning},
        // Only a record whose own export no longer reads as a save gets here.
        {"Case4LocalInvalid", SaveBytes(5), SaveBytes(9, 1, T0, 321), true, Action::DownloadedCloudToLocal,
         "Local save was invalid. Restored valid cloud save.", std::nullopt, 321,
         "[SYNC] Branch: Case 4 - local invalid, cloud valid. Importing cloud. Local reason: Exception during save "
         "validation: NRBF: stream starts with record type 71, not a header at offset 0",
         LogLevel::Warning, GARBAGE},
        {"Case5BothInvalid", std::nullopt, GARBAGE, false, Action::Failed, "Both local and cloud saves are invalid.",
         std::nullopt, -1, "[SYNC] Branch: Case 5 - both invalid.", LogLevel::Error},
        {"Case6LocalMoreLevels", SaveBytes(9), SaveBytes(5), true, Action::UploadedLocalToCloud,
         "Local save won. Experience equal, local pallets delivered is higher (22 > 18).",
         "Synced newer local save to cloud", -1, CASE6},
        {"Case7CloudMoreLevels", SaveBytes(5), SaveBytes(9, 1, T0, 42), true, Action::DownloadedCloudToLocal,
         "Cloud save won. Experience equal, cloud pallets delivered is higher (22 > 18).", std::nullopt, 42, CASE7},
        {"Case6LevelsBeforeTicks", SaveBytes(9, 1, T0), SaveBytes(5, 1, T0 + 10), true, Action::UploadedLocalToCloud,
         "Local save won. Experience equal, local pallets delivered is higher (22 > 18).",
         "Synced newer local save to cloud", -1, CASE6},
        {"Case7LevelsBeforeTicks", SaveBytes(5, 1, T0 + 10), SaveBytes(9, 1, T0, 45), true,
         Action::DownloadedCloudToLocal, "Cloud save won. Experience equal, cloud pallets delivered is higher (22 > 18).",
         std::nullopt, 45, CASE7},
        {"Case7VersionBeforeLevels", SaveBytes(60), SaveBytes(1, 2, T0, 43), true,
         Action::DownloadedCloudToLocal, "Cloud save won. Cloud save_version is newer (2 > 1).", std::nullopt, 43,
         CASE7},
        {"Case7TicksLast", SaveBytes(5), SaveBytes(5, 1, T0 + 10, 44), true, Action::DownloadedCloudToLocal,
         "Cloud save won. Progress equal, but cloud utcTicks is newer (" + std::to_string(T0 + 10) + " > " +
             std::to_string(T0) + ").",
         std::nullopt, 44, CASE7},
        {"Case6TicksLocalNewer", SaveBytes(5, 1, T0 + 10), SaveBytes(5), true, Action::UploadedLocalToCloud,
         "Local save won. Progress equal, but local utcTicks is newer (" + std::to_string(T0 + 10) + " > " +
             std::to_string(T0) + ").",
         "Synced newer local save to cloud", -1, CASE6},
        {"Case9SameMetadataOtherCoins", SaveBytes(5, 1, T0, 100), SaveBytes(5, 1, T0, 200), true,
         Action::UploadedLocalToCloud,
         "Metadata was equal/undecidable, but bytes differed. Uploaded local save to cloud.",
         "Synced local save to cloud after equal metadata comparison", -1,
         "[SYNC] Branch: Case 9 - metadata equal but bytes differ. Uploading local.", LogLevel::Warning},
        {"WronglySignedWinnerArrivesWithNoCoins", SaveBytes(5), player_test::Access::Encode(tampered), true,
         Action::DownloadedCloudToLocal, "Cloud save won. Experience equal, cloud pallets delivered is higher (43 > 18).",
         std::nullopt, 0, CASE7},
    };
}

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of SyncCase.
// Without it a failing row would be printed as a dump of the struct's raw bytes.
void PrintTo(const SyncCase& c, std::ostream* os) { *os << c.name; }

// TEST_P needs a fixture that is both a test and a parameter holder, so the row type is mixed into
// the common fixture here.
class SyncTable : public CloudFixture, public ::testing::WithParamInterface<SyncCase> {};

// Runs one row: arrange both sides, remember the local state, sync once, then check report, state,
// log, cloud and record in turn. A row that ran two branches would fail on the count of branch
// lines even if its final result looked right.
TEST_P(SyncTable, TheFirstMatchingCaseActsAndReportsOnce) {
    const SyncCase& c = GetParam();
    if (c.local) UseLocal(*c.local);
    if (c.cloud) games->Seed(SLOT, *c.cloud);
    // Set for each row; for all but Case4LocalInvalid it is none, which leaves the record's own
    // export in use.
    cloud->SetLocalSaveBytesForTesting(c.exported);
    // Must be taken before the sync, because an import replaces the record. For the row with
    // replaced bytes it is those bytes, as they are what the sync sees as the local side.
    const Bytes localBefore = c.exported.value_or(record->ExportCurrentSaveBytes());
    const int moneyBefore = record->GetCurrentMoney();

    Answers a = Sync();
    // Fatal on purpose: the checks below index the first result.
    ASSERT_EQ(a.results.size(), 1u);
    EXPECT_EQ(a.results[0].Success, c.success);
    EXPECT_EQ(a.results[0].Action, c.action);
    EXPECT_EQ(a.results[0].Message, c.message);
    EXPECT_EQ(a.errors.empty(), c.success) << "an error text comes only with a failure here";
    EXPECT_FALSE(cloud->IsSyncingForTesting());
    EXPECT_EQ(cloud->AvailabilityState(), c.success ? State::Ready : State::Error);
    // Counts each branch line, not just the expected one, so a second branch taken after the first
    // shows up as 2.
    int branchLines = 0;
    for (const LogEntry& line : Log::Captured())
        if (line.text.rfind("[SYNC] Branch: ", 0) == 0) {
            ++branchLines;
            EXPECT_EQ(line.text.rfind(c.branch, 0), 0u) << line.text;
            EXPECT_EQ(line.level, c.branchLevel) << line.text;
        }
    EXPECT_EQ(branchLines, 1);

    if (c.commit) {
        // The slot's content alone would not tell which case uploaded; the description does.
        EXPECT_EQ(games->lastCommitDescription(), c.commit);
        EXPECT_EQ(games->lastCommitData(), localBefore) << "the bytes captured at entry";
        EXPECT_EQ(games->Slot(SLOT), localBefore);
    } else {
        // An import must not write anything back to the cloud, and neither may the rows that do
        // nothing or fail.
        EXPECT_EQ(games->commits(), 0);
    }
    EXPECT_EQ(record->GetCurrentMoney(), c.moneyAfter < 0 ? moneyBefore : c.moneyAfter);
}

// The generator turns each row's name into the test's name, giving for example
// Cases/SyncTable.TheFirstMatchingCaseActsAndReportsOnce/Case1Upload instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Cases, SyncTable, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CloudSyncTest, IdenticalSavesAreKept) {
    UseLocal(SaveBytes(5));
    // Seeded from the export rather than from SaveBytes(5) again, so the two sides are equal by
    // construction, even if loading and exporting a record should not give back the very bytes it
    // was loaded from.
    games->Seed(SLOT, record->ExportCurrentSaveBytes());
    Answers a = Sync();
    ASSERT_EQ(a.results.size(), 1u);
    EXPECT_EQ(a.results[0].ToString(), "Success=True, Action=KeptLocal, Message=Local and cloud saves are identical. Kept local.");
    EXPECT_EQ(games->commits(), 0);
    // Shows that the decision came from comparing bytes and not merely from equal metadata, which
    // would lead to an upload.
    EXPECT_EQ(InfoCount("[SYNC] Byte equality=True"), 1);
}

// Equal metadata: only the bytes tell case 8 from case 9, also when the lengths agree.
TEST_F(CloudSyncTest, SavesOfOneLengthWithEqualMetadataButOtherBytesAreUploaded) {
    UseLocal(SaveBytes(5, 1, T0, 200));
    const Bytes other = record->ExportCurrentSaveBytes();
    // The second UseLocal replaces the first, so the record ends with 100 coins while the bytes
    // kept above hold 200. Levels, version and ticks are the same in both.
    UseLocal(SaveBytes(5, 1, T0, 100));
    const Bytes local = record->ExportCurrentSaveBytes();
    // These two checks guard the premise. If the lengths differed, a comparison of sizes alone
    // would pass the test; if the bytes were equal, it would be case 8.
    ASSERT_EQ(other.size(), local.size());
    ASSERT_NE(other, local);
    games->Seed(SLOT, other);
    Answers a = Sync();
    ASSERT_EQ(a.results.size(), 1u);
    EXPECT_EQ(a.results[0].Action, Action::UploadedLocalToCloud);
    EXPECT_EQ(InfoCount("[SYNC] Byte equality=False"), 1);
    EXPECT_EQ(games->Slot(SLOT), local);
}

TEST_F(CloudSyncTest, AFirstLaunchThatImportsProgressIsNoLongerAFirstSession) {
    // No UseLocal comes before this, so the record is the default created at launch. The flag has
    // to be true first for its change below to mean anything.
    ASSERT_TRUE(record->thisIsFirstSession);
    games->Seed(SLOT, SaveBytes(5));
    Answers a = Sync();
    ASSERT_EQ(a.results.size(), 1u);
    EXPECT_EQ(a.results[0].Action, Action::DownloadedCloudToLocal);
    EXPECT_FALSE(record->thisIsFirstSession);
    // The start-up facts must be rewritten by the import as well; otherwise the record would still
    // count as a launch without a save although it now holds five finished levels.
    EXPECT_FALSE(record->StartupCreatedDefaultSave());
    EXPECT_TRUE(record->HadPhysicalSaveAtStartup());
    EXPECT_EQ(InfoCount("[SYNC] Case 2 import success."), 1);
    // Read back from the file, because a record changed only in memory would satisfy the checks
    // above and lose the progress at the next launch.
    EXPECT_EQ(ReadRecord(preferredPath()).levelsFinished, 5) << "saved locally";
}

// Goes through the guards on one fixture, from never connected to connected to no provider. Each
// refusal is checked straight after the call with no frame stepped, so it has to be answered
// before the call returns, through both callbacks.
TEST_F(CloudSyncTest, TheGuardsRefuseBeforeAnythingIsLoaded) {
    // Not usable: never signed in.
    Answers a;
    // Called directly because the Sync helper would lead through initialization and sign-in, and
    // this guard would not be reached.
    cloud->SyncLocalAndCloud(a.Complete(), a.Error());
    EXPECT_EQ(a.errors, std::vector<std::string>{"Cloud provider is not ready (initialize/authenticate first)."});
    ASSERT_EQ(a.results.size(), 1u);
    EXPECT_EQ(a.results[0].ToString(), "Success=False, Action=Failed, Message=Cloud provider is not ready.");
    EXPECT_EQ(cloud->AvailabilityState(), State::NoPlatformLogin);
    EXPECT_EQ(WarningCount("Sync aborted: CanUseCloud=false, IsInitialized=False, IsAuthenticated=False, Provider=GooglePlayGames"), 1);

    // In flight: the second is refused, the first goes on.
    ASSERT_TRUE(Connect());
    // Holding the answers keeps the first sync waiting on its load, so the second call is certain
    // to meet it in flight.
    games->HoldAnswers();
    Answers first, second;
    cloud->SyncLocalAndCloud(first.Complete(), first.Error());
    cloud->SyncLocalAndCloud(second.Complete(), second.Error());
    EXPECT_EQ(second.errors, std::vector<std::string>{"Cloud sync is already in progress."});
    ASSERT_EQ(second.results.size(), 1u);
    EXPECT_EQ(second.results[0].Action, Action::Failed);
    // The delay goes to zero before the release so that requests made while the first sync
    // continues are answered at once. The check below then needs no stepping.
    games->SetAnswerDelayFrames(0);
    games->ReleaseHeld();
    EXPECT_EQ(first.results.size(), 1u);

    // No provider.
    cloud->SetProviderForTesting(nullptr);
    Answers c;
    cloud->SyncLocalAndCloud(c.Complete(), c.Error());
    EXPECT_EQ(c.errors, std::vector<std::string>{"No cloud provider available."});
    // Using at() makes a missing result fail as an exception instead of reading past the end of an
    // empty vector.
    EXPECT_EQ(c.results.at(0).Message, "No cloud provider available.");
    EXPECT_EQ(cloud->AvailabilityState(), State::Error);
    EXPECT_EQ(ErrorCount("Sync aborted: _provider is null."), 1);
}

// A failed load still counts as a success that kept the local save, yet the error callback is
// called once as well. The message depends on the state: a timeout when opening leaves
// NoCloudStorage and gives the fixed text, a timeout when reading leaves Error and gives the text
// with the cause.
TEST_F(CloudSyncTest, AFailedCloudLoadKeepsTheLocalSaveWithAMessageByTheStateItLeaves) {
    struct Case {
        SavedGameRequestStatus open, read;
        State state;
        std::string message;
    };
    using S = SavedGameRequestStatus;
    for (const Case& c :
         {Case{S::TimeoutError, S::Success, State::NoCloudStorage,
               "Cloud save unavailable. Kept local save because iCloud Drive is not enabled or the user is not signed "
               "into iCloud."},
          Case{S::Success, S::TimeoutError, State::Error,
               "Cloud load failed. Kept local save. Error: ReadBinaryData failed: TimeoutError"}}) {
        // Both statuses are set on each pass, so the failing open of the first row does not carry
        // over and hide the failing read of the second.
        games->SetOpenStatus(c.open);
        games->SetReadStatus(c.read);
        UseLocal(SaveBytes(5));
        const Bytes local = record->ExportCurrentSaveBytes();
        Answers a = Sync();
        ASSERT_EQ(a.results.size(), 1u);
        EXPECT_EQ(a.errors.size(), 1u);
        EXPECT_TRUE(a.results[0].Success);
        EXPECT_EQ(a.results[0].Action, Action::KeptLocal);
        EXPECT_EQ(a.results[0].Message, c.message);
        EXPECT_EQ(cloud->AvailabilityState(), c.state);
        EXPECT_EQ(record->ExportCurrentSaveBytes(), local);
    }
}

// Case 3 picks the upload, and the commit then times out. The result is Success=False with
// Action=KeptLocal rather than Failed, because the valid local save is still there.
TEST_F(CloudSyncTest, AFailedUploadReportsTheCasesFailureAndTheCloudStaysAsItWas) {
    UseLocal(SaveBytes(5));
    games->Seed(SLOT, GARBAGE);
    games->SetCommitStatus(SavedGameRequestStatus::TimeoutError);
    Answers a = Sync();
    EXPECT_EQ(a.errors, std::vector<std::string>{"CommitUpdate failed: TimeoutError"});
    ASSERT_EQ(a.results.size(), 1u);
    EXPECT_EQ(a.results[0].ToString(),
              "Success=False, Action=KeptLocal, Message=Cloud save was invalid. Kept local save, but self-heal upload "
              "failed: CommitUpdate failed: TimeoutError");
    // A commit that fails must not have touched the slot, not even when what it holds is invalid.
    EXPECT_EQ(games->Slot(SLOT), GARBAGE);
    EXPECT_EQ(ErrorCount("[SYNC] Case 3 self-heal upload failed: CommitUpdate failed: TimeoutError"), 1);
}

// The slot is empty, so the sync wants to upload, but a separate save has been started in the
// meantime and still waits for its commit. The upload is refused, and the sync has to end with
// that refusal instead of waiting.
TEST_F(CloudSyncTest, AnUploadRefusedBecauseAnotherSaveIsInFlightEndsTheSyncAsNoCloudStorage) {
    UseLocal(SaveBytes(5));
    ASSERT_TRUE(Connect());
    games->HoldAnswers();
    Answers a;
    // Read inside the callback, because the other save is still unfinished at that moment and the
    // state seen later need not be the one the sync reported with.
    State atReport = State::Unknown;
    cloud->SyncLocalAndCloud(
        [&](const Result& r) {
            a.results.push_back(r);
            atReport = cloud->AvailabilityState();
        },
        a.Error());
    // Started after the sync, so that both have an open outstanding and each release moves them on
    // by one step together.
    cloud->SaveCurrentLocalToCloud({}, {});
    games->ReleaseHeld();  // the opens: the load's read and the save's commit wait
    games->ReleaseHeld();  // the read: the sync's upload meets the save still in flight
    ASSERT_EQ(a.results.size(), 1u);
    EXPECT_EQ(a.errors, std::vector<std::string>{"Cloud save already in progress."});
    EXPECT_EQ(a.results[0].Message, "Cloud was empty, but upload failed: Cloud save already in progress.");
    EXPECT_EQ(atReport, State::NoCloudStorage);
}

TEST_F(CloudSyncTest, TheLocalBytesAreTheOnesCapturedAtEntry) {
    UseLocal(SaveBytes(5));
    const Bytes atEntry = record->ExportCurrentSaveBytes();
    ASSERT_TRUE(Connect());
    Answers a;
    cloud->SyncLocalAndCloud(a.Complete(), a.Error());
    // The slot is empty, so the sync ends in an upload. If it exported the record again at that
    // point, the slot would hold 123456 coins and differ from the bytes taken at entry.
    record->SetCurrentMoney(true, 123456);  // a level finished while the load is in flight
    StepUntil([&] { return !a.results.empty(); });
    EXPECT_EQ(games->Slot(SLOT), atEntry);
}

// A sync answers once: an error raised by a caller's callback after the report only logs.
TEST_F(CloudSyncTest, AnErrorRaisedAfterTheReportDoesNotAnswerASecondTime) {
    UseLocal(SaveBytes(5));
    games->Seed(SLOT, record->ExportCurrentSaveBytes());  // case 8 reports inside the decision
    ASSERT_TRUE(Connect());
    std::vector<Result> results;
    std::vector<std::string> errors;
    cloud->SyncLocalAndCloud(
        [&](const Result& r) {
            results.push_back(r);
            // Throws only the first time. A wrong second answer would then be recorded and counted
            // below rather than being lost in another exception.
            if (results.size() == 1) throw std::runtime_error("menu went wrong");
        },
        [&](const std::string& e) { errors.push_back(e); });
    StepUntil([&] { return !results.empty(); });
    // A few more frames give a late second answer the chance to arrive before the count is
    // checked.
    Step(3);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].Action, Action::KeptLocal);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(ErrorCount("[SYNC] Exception: std::runtime_error: menu went wrong"), 1);
    // The result had already been delivered, so the exception must neither turn the state into
    // Error nor leave the sync marked as running.
    EXPECT_EQ(cloud->AvailabilityState(), State::Ready);
    EXPECT_FALSE(cloud->IsSyncingForTesting());

    Answers again = Sync();
    EXPECT_EQ(again.results.size(), 1u) << "the next sync is not refused";
}

// Declared ahead because the two types need each other: the row's function takes the fixture, and
// the fixture's base class takes the row as its parameter.
class StartUpSyncWithAThrowingErrorCallback;

/// A failure of the start-up sync whose error callback throws.
struct ThrowingErrorCase {
    const char* name;
    // Run by the test body just before the sync. It receives the fixture as an argument because
    // the table is built before any fixture exists.
    std::function<void(StartUpSyncWithAThrowingErrorCallback&)> arrange;
    std::string error;  ///< the failure's own text, the first the callback sees
};

class StartUpSyncWithAThrowingErrorCallback : public CloudSyncTest,
                                              public ::testing::WithParamInterface<ThrowingErrorCase> {
public:
    // For the table's set-ups.
    void Local(const Bytes& bytes) { UseLocal(bytes); }
    // The table's lambdas are not members of the fixture, so they reach its scripted services
    // through these public methods.
    ScriptedSavedGames& Games() { return *games; }
    ScriptedGameServices& Services() { return *services; }
};

std::vector<ThrowingErrorCase> ThrowingErrorCases() {
    using S = SavedGameRequestStatus;
    using T = StartUpSyncWithAThrowingErrorCallback;
    // Each row fails at a different stage: initialization, sign-in, the load, the decision and the
    // upload. The callback is therefore called from five different places, and an exception has to
    // be caught at each.
    return {
        {"InitializeFails", [](T& t) { t.Services().SetActivationError("platform missing"); },
         "Google Play Games initialization failed: platform missing"},
        {"SignInCancelled", [](T& t) { t.Services().SetAutomaticSignInStatus(SignInStatus::Canceled); },
         "Google Play Games authentication failed: Canceled"},
        {"CloudReadFails", [](T& t) { t.Games().SetOpenStatus(S::TimeoutError); },
         "OpenSnapshotForRead failed: TimeoutError"},
        {"BothInvalid", [](T& t) { t.Games().Seed(SLOT, GARBAGE); }, "Both local and cloud saves are invalid."},
        {"UploadFailsOnALaterFrame",
         [](T& t) {
             // Without a real local save an empty slot leads to no upload, and the commit status
             // set next would never come into play.
             t.Local(SaveBytes(5));
             t.Games().SetCommitStatus(S::TimeoutError);
         },
         "CommitUpdate failed: TimeoutError"},
    };
}

void PrintTo(const ThrowingErrorCase& c, std::ostream* os) { *os << c.name; }

// Every failure ends in exactly one result, whatever the caller's error callback does.
TEST_P(StartUpSyncWithAThrowingErrorCallback, StillEndsInOneResult) {
    const ThrowingErrorCase& c = GetParam();
    c.arrange(*this);
    std::vector<std::string> errors;
    std::vector<Result> results;
    // No Connect beforehand: the wrapper does the initialization and sign-in itself, which is what
    // lets the first two rows fail there.
    cloud->TryStartupSyncOnce([&](const Result& r) { results.push_back(r); },
                              [&](const std::string& e) {
                                  errors.push_back(e);
                                  // Throws on each call, so the report of the first exception is
                                  // answered by a second one, which must be swallowed without
                                  // starting another round.
                                  throw std::runtime_error("menu went wrong");
                              });
    StepUntil([&] { return !results.empty(); }, 120);
    Step(3);
    ASSERT_EQ(results.size(), 1u);
    // The result tells of the callback's exception, not of the original failure, and includes the
    // exception's type. The error text passed to the callback leaves the type out.
    EXPECT_EQ(results[0].ToString(),
              "Success=False, Action=Failed, Message=Sync exception: std::runtime_error: menu went wrong");
    // Two errors but one result: first the failure itself, then the exception that reporting it
    // caused.
    EXPECT_EQ(errors, (std::vector<std::string>{c.error, "Sync exception: menu went wrong"}));
    EXPECT_EQ(cloud->AvailabilityState(), State::Error);
    EXPECT_FALSE(cloud->IsSyncingForTesting());
    EXPECT_EQ(InfoCount("Startup cloud sync result => Success=False, Action=Failed, Message=Sync exception: "), 1);
    EXPECT_EQ(Sync().results.size(), 1u) << "the next sync is not refused";
}

INSTANTIATE_TEST_SUITE_P(Failures, StartUpSyncWithAThrowingErrorCallback, ::testing::ValuesIn(ThrowingErrorCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CloudSyncTest, TheStartUpSyncRunsOnceAndItsFailuresLeaveTheirState) {
    games->Seed(SLOT, GARBAGE);  // fresh local save: case 5
    Answers a;
    cloud->TryStartupSyncOnce(a.Complete(), a.Error());
    StepUntil([&] { return !a.results.empty(); });
    ASSERT_EQ(a.results.size(), 1u);
    EXPECT_EQ(a.results[0].Action, Action::Failed);
    // The same failure leaves Error after a plain sync. The start-up wrapper sets the state again
    // from the error text, and "Both local and cloud saves are invalid." contains the words it
    // looks for.
    EXPECT_EQ(cloud->AvailabilityState(), State::NoCloudStorage) << "\"cloud save\" in the error text";
    EXPECT_EQ(WarningCount("Startup cloud sync error => Both local and cloud saves are invalid."), 1);
    EXPECT_EQ(InfoCount("Startup cloud sync result => Success=False, Action=Failed, Message=Both local and cloud saves are invalid."), 1);

    Answers b;
    cloud->TryStartupSyncOnce(b.Complete(), b.Error());
    // No frame is stepped after the second call. It reports a success with no action, so a caller
    // waiting for the result can go on as usual.
    ASSERT_EQ(b.results.size(), 1u) << "answered before it returns";
    EXPECT_EQ(b.results[0].ToString(),
              "Success=True, Action=None, Message=Startup cloud sync was already attempted this launch.");
    EXPECT_TRUE(b.errors.empty());

    Answers c = Sync();  // the panel's sync is not once per launch
    ASSERT_EQ(c.results.size(), 1u);
    // Garbage is still in the slot, so this is case 5 again, now without the wrapper's change of
    // state.
    EXPECT_EQ(cloud->AvailabilityState(), State::Error);
}

TEST_F(CloudSyncTest, StartUpFailuresBeforeTheSync) {
    services->SetActivationError("platform missing");
    Answers a;
    cloud->TryStartupSyncOnce(a.Complete(), a.Error());
    // Checked without stepping: a failed initialization is answered within the call. The callback
    // gets the bare text, and the result puts "Initialize failed: " in front of it.
    EXPECT_EQ(a.errors, std::vector<std::string>{"Google Play Games initialization failed: platform missing"});
    ASSERT_EQ(a.results.size(), 1u);
    EXPECT_EQ(a.results[0].Message, "Initialize failed: Google Play Games initialization failed: platform missing");
    EXPECT_EQ(cloud->AvailabilityState(), State::NoPlatformLogin);

    services->SetActivationError("");
    services->SetAutomaticSignInStatus(SignInStatus::Canceled);
    Answers b = Sync();
    EXPECT_EQ(b.errors, std::vector<std::string>{"Google Play Games authentication failed: Canceled"});
    ASSERT_EQ(b.results.size(), 1u);
    // Unlike the failed initialization, a cancelled sign-in is reported as KeptLocal, though still
    // as no success.
    EXPECT_EQ(b.results[0].ToString(),
              "Success=False, Action=KeptLocal, Message=Authentication failed. Kept local save. Google Play Games "
              "authentication failed: Canceled");
    EXPECT_EQ(cloud->AvailabilityState(), State::NoPlatformLogin);
}

TEST_F(CloudSyncTest, TheLongestPlayedVersionWinsAConflict) {
    UseLocal(SaveBytes(5));
    games->Seed(SLOT, SaveBytes(1, 1, T0, 1), 100.0);
    // The played times are 100 and 250, so the conflicting version with 30 levels is chosen and
    // then beats the local 5. Had the other been chosen, its 1 level would have lost and the sync
    // would have uploaded instead.
    games->SeedConflict(SLOT, SaveBytes(30, 1, T0, 2), 250.0);
    Answers a = Sync();
    ASSERT_EQ(a.results.size(), 1u);
    EXPECT_EQ(a.results[0].Action, Action::DownloadedCloudToLocal);
    EXPECT_EQ(record->LevelsFinished(), 30);
}

// Bytes from outside: every reader-hostile file ends in case 3 (a local save) or 5 (none).
TEST_F(CloudSyncTest, HostileCloudBytesEndInCaseThreeOrFive) {
    std::vector<Bytes> hostile;
    for (const auto& entry : std::filesystem::directory_iterator(VELBROOK_NRBF_CORPUS))
        if (entry.path().filename().string().rfind("bad_", 0) == 0) hostile.push_back(ReadFile(entry.path()));
    const Bytes good = SaveBytes(5);
    // Cuts a valid save at lengths 1, 98, 195 and so on. It starts at 1 because an empty slot is
    // case 1, and stops short of the full size because the whole save would be valid.
    for (size_t n = 1; n < good.size(); n += 97) hostile.emplace_back(good.begin(), good.begin() + static_cast<long>(n));
    // Catches a corpus directory that yields next to nothing, which would otherwise let the loops
    // below pass with little tested.
    ASSERT_GT(hostile.size(), 10u);

    // The pass without a local save has to come first, because UseLocal stays in effect for the
    // rest of the test. Loading once is enough, as case 3 uploads the local save and leaves the
    // record alone.
    for (bool withLocal : {false, true}) {
        if (withLocal) UseLocal(good);
        for (const Bytes& bytes : hostile) {
            // An empty file would count as an empty slot and end in case 1.
            if (bytes.empty()) continue;
            // Seeded on each pass, because a case 3 upload has just replaced the slot with a valid
            // save.
            games->Seed(SLOT, bytes);
            Answers a = Sync();
            ASSERT_EQ(a.results.size(), 1u);
            if (withLocal)
                EXPECT_EQ(a.results[0].Message, "Cloud save was invalid. Replaced it with valid local save.");
            else
                EXPECT_EQ(a.results[0].Message, "Both local and cloud saves are invalid.");
        }
    }
}

}  // namespace
}  // namespace cloud_test
