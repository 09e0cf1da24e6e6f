// Milestone, pause and manual uploads, the manual load, and the record's upload requests.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "tests/game/cloud/CloudFixture.h"

using namespace engine;

namespace cloud_test {
namespace {

// The tests drive cloud uploads and the manual load against a scripted saved-games service, then
// check the callbacks, the slot's bytes, the request counters and the log. Two starting states
// matter: a sync has already found the slot empty, or the player is signed in and the slot is
// unread. From the second state a throttled upload has to read the slot and compare progress
// before it may commit. Uploads also share one throttle clock, so a test that expects a second
// throttled upload to pass first waits out 45 seconds. The quit tests build the manager and the
// record themselves, because the order of creation decides whether the last upload happens.
class UploadsFixture : public CloudFixture {
protected:
    /// A throttled upload run to its answer.
    Answers Milestone(const std::string& description = "LevelFinish") {
        Answers a;
        cloud->SaveCurrentLocalToCloudIfAvailableThrottled(description, a.Success(), a.Error());
        // The result of this wait is not checked. An upload that does not answer within the limit
        // comes back with no success and no error, so callers must assert on one of the two.
        StepUntil([&] { return a.Any(); }, 10);
        return a;
    }
    /// Real time passes in large frames.
    void Wait(float seconds) { StepSeconds(seconds, 0.5f); }
};

class CloudUploadsTest : public UploadsFixture {
protected:
    void SetUp() override {
        UploadsFixture::SetUp();
        // As after a start-up sync that found the slot empty: uploads may go, nothing throttles.
        ASSERT_EQ(Sync().results.size(), 1u);
        // Later tests compare commits() with absolute counts, such as 2 after two uploads, so the
        // start-up sync must not have committed anything.
        ASSERT_EQ(games->commits(), 0);
    }
};

/// Signed in, but no sync of this launch has read the slot.
class CloudUploadsBeforeReadTest : public UploadsFixture {
protected:
    void SetUp() override {
        UploadsFixture::SetUp();
        ASSERT_TRUE(Connect());
    }
    // Compared as exact text, both as a callback's error and as the tail of two log lines, so it
    // has to match the manager's wording to the letter.
    static constexpr const char* NOT_READ = "Cloud save has not been read by a sync this launch.";
};

// Gives two rows below a fixed save time. SameProgressOtherCoins uses it on both sides so that
// only the coins differ, and CloudSavedLater needs T0 + 10 to be later than the default time of
// SaveBytes.
constexpr std::int64_t T0 = 637'000'000'000'000'000;
const Bytes GARBAGE{0x47, 0x41, 0x52, 0x42, 0x41, 0x47, 0x45};

/// One row: what the record and the slot hold when a milestone finds the slot unread, and
/// whether the upload goes.
struct UnreadCase {
    const char* name;
    Bytes local;
    std::optional<Bytes> cloud;  ///< none: empty slot
    bool cloudIsLocal;           ///< the slot holds the record's own export
    // This status and the next apply to the first attempt only; the test sets both back to Success
    // before the second.
    SavedGameRequestStatus open;
    SavedGameRequestStatus read;
    bool uploads;
};

// The rows show which difference wins. A newer version outranks levels: 60 local levels at version
// 1 give way to 1 cloud level at version 2. With equal version and levels the later save time
// decides, and coins alone never block an upload. The two failure rows keep the local save ahead,
// 9 levels to 5, so only the failed request can explain the refusal.
std::vector<UnreadCase> UnreadCases() {
    using S = SavedGameRequestStatus;
    return {
        {"EmptyCloud", SaveBytes(5), std::nullopt, false, S::Success, S::Success, true},
        {"InvalidCloud", SaveBytes(5), GARBAGE, false, S::Success, S::Success, true},
        {"LocalMoreLevels", SaveBytes(9), SaveBytes(5), false, S::Success, S::Success, true},
        {"Identical", SaveBytes(5), std::nullopt, true, S::Success, S::Success, true},
        {"SameProgressOtherCoins", SaveBytes(5, 1, T0, 100), SaveBytes(5, 1, T0, 200), false, S::Success, S::Success,
         true},
        {"CloudMoreLevels", SaveBytes(5), SaveBytes(30), false, S::Success, S::Success, false},
        {"CloudNewerVersion", SaveBytes(60), SaveBytes(1, 2), false, S::Success, S::Success, false},
        {"CloudSavedLater", SaveBytes(5), SaveBytes(5, 1, T0 + 10), false, S::Success, S::Success, false},
        {"OpenTimesOut", SaveBytes(9), SaveBytes(5), false, S::TimeoutError, S::Success, false},
        {"ReadFails", SaveBytes(9), SaveBytes(5), false, S::Success, S::InternalError, false},
    };
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// UnreadCase. Failures then show the row's name instead of a dump of its bytes.
void PrintTo(const UnreadCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the parameter without a second test base class, which the fixture
// already brings.
class UploadBeforeTheSlotIsRead : public CloudUploadsBeforeReadTest,
                                  public ::testing::WithParamInterface<UnreadCase> {};

// The upload reads the slot itself and goes only where the sync would let the local save
// stand; a refusal leaves the slot unread, so the next upload reads it again.
TEST_P(UploadBeforeTheSlotIsRead, GoesWhereTheSyncWouldUploadOrKeepAndOtherwiseReadsAgainNextTime) {
    const UnreadCase& c = GetParam();
    UseLocal(c.local);
    // The expected slot contents are the record's own export, taken after UseLocal has put the
    // row's save in place.
    const Bytes exported = record->ExportCurrentSaveBytes();
    // The export exists only at run time, so the table carries a flag for this row instead of the
    // bytes.
    if (c.cloudIsLocal) games->Seed(SLOT, exported);
    if (c.cloud) games->Seed(SLOT, *c.cloud);
    // Holds no value when the slot is empty, so the later comparison also proves that a refusal
    // did not create a save there.
    const std::optional<Bytes> slotBefore = games->Slot(SLOT);
    games->SetOpenStatus(c.open);
    games->SetReadStatus(c.read);

    Answers first = Milestone();
    games->SetOpenStatus(SavedGameRequestStatus::Success);
    games->SetReadStatus(SavedGameRequestStatus::Success);
    // A failed open never gets as far as a read, so OpenTimesOut expects 0. ReadFails expects 1,
    // since the attempt counts even though it fails.
    EXPECT_EQ(games->reads(), c.open == SavedGameRequestStatus::Success ? 1 : 0) << "the slot is read first";
    if (c.uploads) {
        EXPECT_EQ(first.successes, 1);
        EXPECT_TRUE(first.errors.empty()) << testing::PrintToString(first.errors);
        EXPECT_EQ(games->lastCommitDescription(), std::optional<std::string>("LevelFinish"));
        EXPECT_EQ(games->Slot(SLOT), exported);
        // Read now: the next upload goes without reading again.
        Wait(45.0f);
        // The first success started the throttle, so without the 45 seconds above this call would
        // be refused and would say nothing about reading.
        EXPECT_EQ(Milestone().successes, 1);
        EXPECT_EQ(games->reads(), 1);
        return;
    }
    EXPECT_EQ(first.errors, std::vector<std::string>{NOT_READ});
    EXPECT_EQ(first.successes, 0);
    EXPECT_EQ(games->commits(), 0);
    EXPECT_EQ(games->Slot(SLOT), slotBefore) << "the cloud's progress stays";
    EXPECT_FLOAT_EQ(cloud->LastCloudSaveTimeForTesting(), -9999.0f) << "a refusal does not throttle";

    const int reads = games->reads();
    // No wait comes before this second attempt; it reaches the slot only because the refusal left
    // the throttle clock alone.
    Answers next = Milestone();
    EXPECT_EQ(games->reads(), reads + 1) << "the next upload reads the slot again";
    // With both requests working, the refusal came from comparing the saves, and the same
    // comparison refuses again. Otherwise only the request had failed, and the retry finds 9 local
    // levels against 5 and uploads.
    const bool cloudAhead = c.open == SavedGameRequestStatus::Success && c.read == SavedGameRequestStatus::Success;
    if (cloudAhead) {
        EXPECT_EQ(next.errors, std::vector<std::string>{NOT_READ});
        EXPECT_EQ(games->Slot(SLOT), slotBefore);
    } else {
        EXPECT_EQ(next.successes, 1) << "the read works now, and the local save is ahead";
        EXPECT_EQ(games->Slot(SLOT), exported);
    }
}

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, UploadBeforeTheSlotIsRead, ::testing::ValuesIn(UnreadCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The record's own requests: the milestone and the pause both read first.
TEST_F(CloudUploadsBeforeReadTest, TheRecordsMilestoneAndPauseUploadsGiveWayToMoreProgressInTheCloud) {
    const Bytes thirtyLevels = SaveBytes(30);
    games->Seed(SLOT, thirtyLevels);
    UseLocal(SaveBytes(5));
    record->TryCloudSaveAfterMilestone("LevelFinish", false);
    Step(3);
    EXPECT_EQ(WarningCount(std::string("[CloudSave] Skipped/failed: LevelFinish | ") + NOT_READ), 1);
    // The milestone was refused a moment ago and did not start the throttle, so the pause gets as
    // far as its own read. That makes two reads in all.
    Application::NotifyPause(true);
    Step(3);
    EXPECT_EQ(WarningCount(std::string("Background cloud save skipped/failed: ") + NOT_READ), 1);
    EXPECT_EQ(games->reads(), 2);
    EXPECT_EQ(games->commits(), 0);
    EXPECT_EQ(games->Slot(SLOT), thirtyLevels);

    // With less in the cloud the pause upload goes.
    Application::NotifyPause(false);
    // Five local levels now beat the two in the slot. The earlier refusals left the slot unread,
    // so this pause reads it afresh and sees the new contents.
    games->Seed(SLOT, SaveBytes(2));
    Application::NotifyPause(true);
    Step(5);  // the read's open and read, then the upload's open and commit
    EXPECT_EQ(InfoCount("Background cloud save success."), 1);
    EXPECT_EQ(games->lastCommitDescription(), std::optional<std::string>("Background/pause cloud save"));
    EXPECT_EQ(games->Slot(SLOT), record->ExportCurrentSaveBytes());
}

/// One row: what ran before the milestone, and whether it read the slot for this launch.
struct ReadCase {
    const char* name;
    // Only starts the requests; their answers arrive in the frames the test steps afterwards.
    std::function<void(CloudSaveManager&, ScriptedSavedGames&)> before;
    bool countsAsRead;
};

std::vector<ReadCase> ReadCases() {
    // The rows keep copies of this lambda, and the failing row captures it by value, because the
    // local is gone once the table is returned.
    auto sync = [](CloudSaveManager& cloud, ScriptedSavedGames&) {
        cloud.InitializeAuthenticateAndSync({}, {});
    };
    return {
        {"SyncThatRead", sync, true},
        {"SyncWhoseReadFailed",
         [sync](CloudSaveManager& cloud, ScriptedSavedGames& games) {
             games.SetOpenStatus(SavedGameRequestStatus::TimeoutError);
             sync(cloud, games);
         },
         false},
        {"LoadButton", [](CloudSaveManager& cloud, ScriptedSavedGames&) { cloud.LoadCloudIntoLocal({}, {}); }, true},
        {"LoadButtonOverAnEmptySlot",
         [](CloudSaveManager& cloud, ScriptedSavedGames& games) {
             // An empty answer still tells the manager what the slot holds, so it counts as a read
             // even though the load itself reports an error.
             games.SetReadEmpty(true);
             cloud.LoadCloudIntoLocal({}, {});
         },
         true},
        {"LoadButtonWhoseReadFailed",
         [](CloudSaveManager& cloud, ScriptedSavedGames& games) {
             games.SetReadStatus(SavedGameRequestStatus::InternalError);
             cloud.LoadCloudIntoLocal({}, {});
         },
         false},
        {"SaveButton", [](CloudSaveManager& cloud, ScriptedSavedGames&) { cloud.SaveCurrentLocalToCloud({}, {}); },
         false},
    };
}

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class WhatReadsTheSlot : public CloudUploadsBeforeReadTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(WhatReadsTheSlot, LetsTheNextMilestoneGoWithoutAReadOfItsOwn) {
    // The milestone must succeed in each row, so that only the read counter tells them apart. Nine
    // levels beat the slot's five, and where the load button has replaced the local save the two
    // sides are equal, which also lets the upload go.
    UseLocal(SaveBytes(9));
    games->Seed(SLOT, SaveBytes(5));
    GetParam().before(*cloud, *games);
    Step(10);
    // Reset only after the frames above, so that the row's own requests were answered with the
    // row's statuses.
    games->SetOpenStatus(SavedGameRequestStatus::Success);
    games->SetReadStatus(SavedGameRequestStatus::Success);
    games->SetReadEmpty(false);
    // A sync still running would refuse the milestone for a different reason.
    ASSERT_FALSE(cloud->IsSyncingForTesting());
    Wait(45.0f);  // past any upload's throttle

    const int reads = games->reads();
    EXPECT_EQ(Milestone().successes, 1);
    EXPECT_EQ(games->reads(), GetParam().countsAsRead ? reads : reads + 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, WhatReadsTheSlot, ::testing::ValuesIn(ReadCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CloudUploadsBeforeReadTest, TheSaveButtonUploadsWithoutARead) {
    Answers a;
    cloud->SaveCurrentLocalToCloud(a.Success(), a.Error());
    StepUntil([&] { return a.Any(); });
    EXPECT_EQ(a.successes, 1) << "the player chose it";
    EXPECT_EQ(games->lastCommitDescription(), std::optional<std::string>("Manual/auto cloud save"));
}

// Each refusal changes nothing; where several hold, the first in this order answers.
TEST_F(CloudUploadsBeforeReadTest, TheThrottledUploadRefusesInItsOrder) {
    UseLocal(SaveBytes(5));
    Answers manual;
    cloud->SaveCurrentLocalToCloud(manual.Success(), manual.Error());
    // The button's upload starts the throttle clock but does not count as a read, so from here on
    // two reasons to refuse hold at once.
    ASSERT_TRUE(StepUntil([&] { return manual.successes == 1; }));
    ASSERT_TRUE(cloud->ShouldThrottleCloudUpload());
    const float manualAt = cloud->LastCloudSaveTimeForTesting();
    EXPECT_EQ(Milestone().errors, std::vector<std::string>{"Cloud upload throttled."});
    EXPECT_EQ(games->reads(), 0) << "refused before the slot is read";

    // Held answers keep the sync in flight, which adds a third reason, and signing out adds a
    // fourth. Removing them one at a time shows the order: availability, running sync, throttle,
    // unread slot.
    games->HoldAnswers();
    Answers sync;
    cloud->SyncLocalAndCloud(sync.Complete(), sync.Error());
    services->SetSignedIn(false);
    EXPECT_EQ(Milestone().errors, std::vector<std::string>{"Cloud is not available."});
    services->SetSignedIn(true);
    EXPECT_EQ(Milestone().errors, std::vector<std::string>{"Cloud sync is in progress."});
    EXPECT_TRUE(cloud->IsSyncingForTesting()) << "a refusal leaves the sync alone";

    // With no delay, requests made from inside a released answer are answered at once, so the
    // whole sync finishes within ReleaseHeld and no frame is stepped before the asserts.
    games->SetAnswerDelayFrames(0);
    games->ReleaseHeld();
    ASSERT_EQ(sync.results.size(), 1u);
    // Keeping the local save commits nothing, which is why the commit count and the throttle clock
    // below still belong to the button's upload.
    ASSERT_EQ(sync.results[0].Action, Action::KeptLocal) << "the slot holds what the button uploaded";
    EXPECT_EQ(Milestone().errors, std::vector<std::string>{"Cloud upload throttled."});

    EXPECT_EQ(games->commits(), 1) << "only the button's";
    EXPECT_FLOAT_EQ(cloud->LastCloudSaveTimeForTesting(), manualAt) << "refusals leave the throttle clock";
    Wait(45.0f);
    EXPECT_EQ(Milestone().successes, 1);
}

TEST_F(CloudUploadsTest, TheThrottleHoldsForFortyFiveSecondsOfRealTimeEvenWhilePaused) {
    EXPECT_EQ(Milestone().successes, 1) << "the first upload of a launch always passes";
    EXPECT_EQ(games->lastCommitDescription(), std::optional<std::string>("LevelFinish"));
    EXPECT_EQ(games->lastCommitData(), record->ExportCurrentSaveBytes());

    // Stops game time while real time runs on. A throttle measured in scaled time would still
    // refuse the upload after 30 + 15 seconds.
    Time::SetTimeScale(0.0f);  // a paused level
    Wait(30.0f);
    EXPECT_EQ(Milestone().errors, std::vector<std::string>{"Cloud upload throttled."});
    Wait(15.0f);
    EXPECT_EQ(Milestone("Settings Are Dirty").successes, 1);
    EXPECT_EQ(games->commits(), 2);
}

TEST_F(CloudUploadsTest, AFailedUploadDoesNotThrottleTheNext) {
    games->SetCommitStatus(SavedGameRequestStatus::InternalError);
    EXPECT_EQ(Milestone().errors, std::vector<std::string>{"CommitUpdate failed: InternalError"});
    games->SetCommitStatus(SavedGameRequestStatus::Success);
    // Passes without a wait because only a successful commit moves the throttle clock.
    EXPECT_EQ(Milestone().successes, 1);
}

TEST_F(CloudUploadsTest, TheSaveButtonIsNotThrottled) {
    ASSERT_EQ(Milestone().successes, 1);
    Answers a;
    cloud->SaveCurrentLocalToCloud(a.Success(), a.Error());
    StepUntil([&] { return a.Any(); });
    EXPECT_EQ(a.successes, 1);
    EXPECT_EQ(games->lastCommitDescription(), std::optional<std::string>("Manual/auto cloud save"));
}

TEST_F(CloudUploadsTest, AThrottledUploadWhileSignedOutIsRefusedWithTheStateUnchanged) {
    ASSERT_EQ(cloud->AvailabilityState(), State::Ready);
    // Signs out behind the manager's back: the upload checks the sign-in at the time of the call,
    // while the stored state stays Ready.
    services->SetSignedIn(false);
    EXPECT_EQ(Milestone().errors, std::vector<std::string>{"Cloud is not available."});
    EXPECT_EQ(cloud->AvailabilityState(), State::Ready);
}

TEST_F(CloudUploadsTest, ThePauseUploadIsSilentWhileALoadRunsOrTheThrottleHolds) {
    // Keeps the load below in flight while the pause upload is tried.
    games->HoldAnswers();
    const int opens = games->opens();
    bool loaded = false;
    cloud->LoadCloudBytes([&](const Bytes&) { loaded = true; }, {});
    const int warnings = WarningCount();
    // Silence is particular to these two reasons; a pause refused over an unread slot does log a
    // warning, as the record's pause test shows.
    cloud->TrySaveOnAppPause();
    EXPECT_EQ(games->opens(), opens + 1) << "only the load's";
    games->SetAnswerDelayFrames(0);
    games->ReleaseHeld();  // the open, and the read inside it
    ASSERT_TRUE(loaded) << "no load in flight for the throttle's half";
    games->SetAnswerDelayFrames(1);

    ASSERT_EQ(Milestone().successes, 1);
    // Twenty seconds is inside the 45-second throttle, so the one commit counted below is the
    // milestone's.
    Wait(20.0f);
    cloud->TrySaveOnAppPause();
    Step(2);
    EXPECT_EQ(games->commits(), 1);
    EXPECT_EQ(WarningCount(), warnings) << "nothing logged";
}

TEST_F(CloudUploadsTest, TheLoadButtonWithAnEmptySlotLeavesTheLocalSave) {
    const Bytes before = ReadFile(preferredPath());
    Answers a;
    cloud->LoadCloudIntoLocal(a.Success(), a.Error());
    StepUntil([&] { return a.Any(); });
    EXPECT_EQ(a.errors, std::vector<std::string>{"Cloud returned empty save bytes."});
    EXPECT_EQ(ReadFile(preferredPath()), before);
    EXPECT_EQ(cloud->AvailabilityState(), State::Ready) << "the download itself worked";
}

TEST_F(CloudUploadsTest, TheLoadButtonReplacesTheLocalSaveWhateverItsProgressAndTellsTheMenu) {
    UseLocal(SaveBytes(40));
    // A sync would keep 40 local levels over 2 in the cloud, but the button does not compare. The
    // 77 coins mark the cloud save, so finding them in memory and on disk proves that both were
    // replaced.
    games->Seed(SLOT, SaveBytes(2, 1, 637'000'000'000'000'000, 77));
    int reloads = 0;
    record->OnPlayerDataReloaded.AddListener([&] { ++reloads; });
    Answers a;
    cloud->LoadCloudIntoLocal(a.Success(), a.Error());
    StepUntil([&] { return a.Any(); });
    EXPECT_EQ(a.successes, 1);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(record->GetCurrentMoney(), 77);
    EXPECT_EQ(record->LevelsFinished(), 2);
    EXPECT_EQ(ReadRecord(preferredPath()).money, 77) << "imported and saved locally";
}

TEST_F(CloudUploadsTest, HostileBytesOnTheLoadButtonFailTheImportAndKeepTheRecord) {
    // These bytes are not empty, so the load gets past the empty check and fails in the import,
    // which must leave the record as it was.
    games->Seed(SLOT, Bytes{0x00, 0x01, 0xff, 0x10});
    const int money = record->GetCurrentMoney();
    Answers a;
    cloud->LoadCloudIntoLocal(a.Success(), a.Error());
    StepUntil([&] { return a.Any(); });
    EXPECT_EQ(a.errors, std::vector<std::string>{"Failed to import cloud save bytes into local save."});
    EXPECT_EQ(record->GetCurrentMoney(), money);
}

// ---- the record's requests ----

TEST_F(CloudUploadsTest, AMilestoneLogsItsOutcomeWithTheDescription) {
    record->TryCloudSaveAfterMilestone("LevelFinish", false);
    Step(3);
    EXPECT_EQ(InfoCount("[CloudSave] Success: LevelFinish"), 1);
    record->TryCloudSaveAfterMilestone("LevelFinish", false);
    EXPECT_EQ(WarningCount("[CloudSave] Skipped/failed: LevelFinish | Cloud upload throttled."), 1)
        << "a skip answers inside the call";
    // The true flag takes the unthrottled path, so the commit carries the manual upload's
    // description while the log line keeps the milestone's.
    record->TryCloudSaveAfterMilestone("LevelFinish", true);
    Step(3);
    EXPECT_EQ(InfoCount("[CloudSave] Success: LevelFinish"), 2) << "unthrottled";
    EXPECT_EQ(games->lastCommitDescription(), std::optional<std::string>("Manual/auto cloud save"));
}

TEST_F(CloudUploadsTest, APauseFortyFiveSecondsAfterAnUploadSendsThePauseUploadNotItsReason) {
    ASSERT_EQ(Milestone().successes, 1);
    Wait(45.0f);
    Application::NotifyPause(true);
    Step(3);
    EXPECT_EQ(games->commits(), 2);
    EXPECT_EQ(games->lastCommitDescription(), std::optional<std::string>("Background/pause cloud save"));
    EXPECT_EQ(InfoCount("Background cloud save success."), 1);
    Application::NotifyPause(false);
    // Outlasts the throttle, so an upload caused by resuming could not hide behind it and would
    // show as a third commit.
    Wait(45.0f);
    Step(3);
    EXPECT_EQ(games->commits(), 2) << "resuming uploads nothing";
}

TEST_F(CloudUploadsTest, AThrottledPauseStillSavesLocallyAndUploadsNothing) {
    ASSERT_EQ(Milestone().successes, 1);
    // Moves the clock so that the next local save carries a new time. Finding that time in the
    // file proves the pause wrote it, not an earlier save.
    now += 10'000'000;
    Application::NotifyPause(true);
    Step(3);
    EXPECT_EQ(games->commits(), 1);
    EXPECT_EQ(ReadRecord(preferredPath()).save_utc_ticks, now) << "the local save ran";
}

// ---- quit: the engine tells the objects in the order they were made ----

class CloudQuitTest : public player_test::PlayerFixture {
protected:
    // Builds on the player fixture and makes neither the manager nor the record, leaving each test
    // to choose their order.
    void SetUp() override {
        PlayerFixture::SetUp();
        services = &GameServices::Use<ScriptedGameServices>();
    }
    void Connect(CloudSaveManager& cloud) {
        bool done = false;
        cloud.InitializeAndAuthenticate([&](bool, const std::string&) { done = true; });
        // A failed ASSERT here leaves only this helper; the calling test carries on.
        ASSERT_TRUE(StepUntil([&] { return done; }, 10));
    }
    /// Connects and reads the (empty) slot, as the start-up sync does.
    void Sync(CloudSaveManager& cloud) {
        bool done = false;
        cloud.InitializeAuthenticateAndSync([&](const auto&) { done = true; }, {});
        ASSERT_TRUE(StepUntil([&] { return done; }, 30));
    }
    ScriptedGameServices* services = nullptr;
};

TEST_F(CloudQuitTest, AManagerMadeAfterTheRecordStillTakesTheQuitUpload) {
    // Made first, so it hears of the quit first, while the manager is still alive to take the
    // upload.
    Record();
    CloudSaveManager* cloud = velbrook::Singleton<CloudSaveManager>::Instance();
    // The sync signs in and reads the slot, so the quit upload needs no read of its own.
    Sync(*cloud);
    Application::NotifyQuit();
    Step(2);
    EXPECT_EQ(services->savedGames().commits(), 1);
    EXPECT_EQ(services->savedGames().lastCommitDescription(), std::optional<std::string>("Background/pause cloud save"));
    EXPECT_EQ(velbrook::Singleton<CloudSaveManager>::Instance(), nullptr) << "shut down after the record";
}

TEST_F(CloudQuitTest, AManagerMadeBeforeTheRecordHasShutDownAndTheUploadIsSkipped) {
    // Made first this time, so it has shut down before the record asks for it. The record then
    // gets null, logs the warning checked below and goes on with its local save.
    CloudSaveManager* cloud = velbrook::Singleton<CloudSaveManager>::Instance();
    Connect(*cloud);
    Record();
    now += 10'000'000;
    Application::NotifyQuit();
    Step(2);
    EXPECT_EQ(services->savedGames().commits(), 0);
    EXPECT_EQ(WarningCount("[Singleton] Instance 'CloudSaveManager' already destroyed. Returning null."), 1);
    EXPECT_EQ(ReadRecord(preferredPath()).save_utc_ticks, now) << "the local save still ran";
}

}  // namespace
}  // namespace cloud_test
