// Milestone, pause and manual uploads, the manual load, and the record's upload requests.
#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "tests/game/cloud/CloudFixture.h"

using namespace engine;

namespace cloud_test {
namespace {

class UploadsFixture : public CloudFixture {
protected:
    /// A throttled upload run to its answer.
    Answers Milestone(const std::string& description = "LevelFinish") {
        Answers a;
        cloud->SaveCurrentLocalToCloudIfAvailableThrottled(description, a.Success(), a.Error());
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
    static constexpr const char* NOT_READ = "Cloud save has not been read by a sync this launch.";
};

// A launch whose start-up read failed must not replace progress it has never seen.
TEST_F(CloudUploadsBeforeReadTest, MilestoneAndPauseUploadsWaitForASyncThatReadsTheSlot) {
    const Bytes thirtyLevels = SaveBytes(30);
    games->Seed(SLOT, thirtyLevels);
    record->TryCloudSaveAfterMilestone("LevelFinish", false);
    EXPECT_EQ(WarningCount(std::string("[CloudSave] Skipped/failed: LevelFinish | ") + NOT_READ), 1);
    Application::NotifyPause(true);
    Step(3);
    EXPECT_EQ(WarningCount(std::string("Background cloud save skipped/failed: ") + NOT_READ), 1);
    EXPECT_EQ(games->opens(), 0) << "refused before the slot is opened";

    games->SetOpenStatus(SavedGameRequestStatus::TimeoutError);
    ASSERT_EQ(Sync().results.at(0).Action, Action::KeptLocal) << "the read failed";
    games->SetOpenStatus(SavedGameRequestStatus::Success);
    EXPECT_EQ(Milestone().errors, std::vector<std::string>{NOT_READ});
    EXPECT_EQ(games->commits(), 0);
    EXPECT_EQ(games->Slot(SLOT), thirtyLevels);

    // The sync that reads it brings the cloud's progress in; from then on uploads go.
    ASSERT_EQ(Sync().results.at(0).Action, Action::DownloadedCloudToLocal);
    EXPECT_EQ(record->LevelsFinished(), 30);
    EXPECT_EQ(Milestone().successes, 1);
}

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
    ASSERT_TRUE(StepUntil([&] { return manual.successes == 1; }));
    ASSERT_TRUE(cloud->ShouldThrottleCloudUpload());
    const float manualAt = cloud->LastCloudSaveTimeForTesting();
    EXPECT_EQ(Milestone().errors, std::vector<std::string>{NOT_READ}) << "before the throttle";

    games->HoldAnswers();
    Answers sync;
    cloud->SyncLocalAndCloud(sync.Complete(), sync.Error());
    services->SetSignedIn(false);
    EXPECT_EQ(Milestone().errors, std::vector<std::string>{"Cloud is not available."});
    services->SetSignedIn(true);
    EXPECT_EQ(Milestone().errors, std::vector<std::string>{"Cloud sync is in progress."});
    EXPECT_TRUE(cloud->IsSyncingForTesting()) << "a refusal leaves the sync alone";

    games->SetAnswerDelayFrames(0);
    games->ReleaseHeld();
    ASSERT_EQ(sync.results.size(), 1u);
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
    services->SetSignedIn(false);
    EXPECT_EQ(Milestone().errors, std::vector<std::string>{"Cloud is not available."});
    EXPECT_EQ(cloud->AvailabilityState(), State::Ready);
}

TEST_F(CloudUploadsTest, ThePauseUploadIsSilentWhileALoadRunsOrTheThrottleHolds) {
    games->HoldAnswers();
    const int opens = games->opens();
    bool loaded = false;
    cloud->LoadCloudBytes([&](const Bytes&) { loaded = true; }, {});
    const int warnings = WarningCount();
    cloud->TrySaveOnAppPause();
    EXPECT_EQ(games->opens(), opens + 1) << "only the load's";
    games->SetAnswerDelayFrames(0);
    games->ReleaseHeld();  // the open, and the read inside it
    ASSERT_TRUE(loaded) << "no load in flight for the throttle's half";
    games->SetAnswerDelayFrames(1);

    ASSERT_EQ(Milestone().successes, 1);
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
    Wait(45.0f);
    Step(3);
    EXPECT_EQ(games->commits(), 2) << "resuming uploads nothing";
}

TEST_F(CloudUploadsTest, AThrottledPauseStillSavesLocallyAndUploadsNothing) {
    ASSERT_EQ(Milestone().successes, 1);
    now += 10'000'000;
    Application::NotifyPause(true);
    Step(3);
    EXPECT_EQ(games->commits(), 1);
    EXPECT_EQ(ReadRecord(preferredPath()).save_utc_ticks, now) << "the local save ran";
}

// ---- quit: the engine tells the objects in the order they were made ----

class CloudQuitTest : public player_test::PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        services = &GameServices::Use<ScriptedGameServices>();
    }
    void Connect(CloudSaveManager& cloud) {
        bool done = false;
        cloud.InitializeAndAuthenticate([&](bool, const std::string&) { done = true; });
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
    Record();
    CloudSaveManager* cloud = velbrook::Singleton<CloudSaveManager>::Instance();
    Sync(*cloud);
    Application::NotifyQuit();
    Step(2);
    EXPECT_EQ(services->savedGames().commits(), 1);
    EXPECT_EQ(services->savedGames().lastCommitDescription(), std::optional<std::string>("Background/pause cloud save"));
    EXPECT_EQ(velbrook::Singleton<CloudSaveManager>::Instance(), nullptr) << "shut down after the record";
}

TEST_F(CloudQuitTest, AManagerMadeBeforeTheRecordHasShutDownAndTheUploadIsSkipped) {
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
