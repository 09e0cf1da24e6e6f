// Saved games of the game-services stand-in: the local slot files, conflict resolution, when
// answers come, and answers dropped for a requester that is gone.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/services/GameServices.h"
#include "platform/services/LocalGameServices.h"
#include "platform/services/LocalSavedGames.h"
#include "platform/services/ScriptedGameServices.h"
#include "platform/services/Settings.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

using Bytes = std::vector<std::uint8_t>;

class SavedGamesTest : public testing_support::EngineFixture {
protected:
    // Settings are static; without the reset a test that turns the sign-in off would do so for the
    // ones after it.
    void TearDown() override {
        Settings::Reset();
        EngineFixture::TearDown();
    }
    /// Opens, then commits `data` with the update, answering on later frames.
    SavedGameRequestStatus Commit(SavedGames& games, const std::string& slot, const Bytes& data,
                                  SavedGameMetadataUpdate update) {
        // Stays empty until one of the two callbacks has answered, which is what StepUntil waits
        // for. The callbacks write to this local by reference, so the answers have to arrive
        // before the helper returns.
        std::optional<SavedGameRequestStatus> result;
        games.OpenWithAutomaticConflictResolution(
            slot, SavedGameDataSource::ReadCacheOrNetwork, SavedGameConflictResolution::UseLongestPlaytime, token,
            [&](SavedGameRequestStatus s, std::optional<SavedGameMetadata> meta) {
                // When the open fails, its own status becomes the result and no commit is sent. A
                // refusal can therefore show up at either stage.
                if (s != SavedGameRequestStatus::Success || !meta) {
                    result = s;
                    return;
                }
                // The commit is sent from inside the open's callback because it needs the metadata
                // that only the open hands out.
                games.CommitUpdate(*meta, update, data, token,
                                   [&](SavedGameRequestStatus c, std::optional<SavedGameMetadata>) { result = c; });
            });
        StepUntil([&] { return result.has_value(); }, 10);
        // InternalError also stands for no answer at all when StepUntil gives up.
        return result.value_or(SavedGameRequestStatus::InternalError);
    }
    Bytes Read(SavedGames& games, const std::string& slot) {
        std::optional<Bytes> out;
        games.OpenWithAutomaticConflictResolution(
            slot, SavedGameDataSource::ReadCacheOrNetwork, SavedGameConflictResolution::UseLongestPlaytime, token,
            [&](SavedGameRequestStatus, std::optional<SavedGameMetadata> meta) {
                // The statuses are ignored and the metadata is used unchecked, so Read is only
                // meant for slots whose open succeeds.
                games.ReadBinaryData(*meta, token, [&](SavedGameRequestStatus, Bytes b) { out = std::move(b); });
            });
        StepUntil([&] { return out.has_value(); }, 10);
        // A marker byte for no answer. It keeps that case apart from an empty slot, which reads as
        // no bytes at all.
        return out.value_or(Bytes{0xEE});
    }
    // Stands for the object that asks. Resetting it makes the requester gone, while the token
    // built from it remains. It must be declared before the token, since members are initialised
    // in order of declaration.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
    SavedGameRequester token = alive;
};

TEST_F(SavedGamesTest, LocallyASlotIsItsBytesExactlyWithItsMetadataBeside) {
    SavedGames& games = GameServices::Get().SavedGame();
    EXPECT_EQ(Read(games, "main_save"), Bytes{}) << "a slot never written reads empty";
    // Bytes that text handling would spoil: 0 ends a C string, 10 and 13 are line-end characters,
    // and 255 never occurs in UTF-8.
    const Bytes data{0, 1, 2, 255, 10, 13};
    ASSERT_EQ(Commit(games, "main_save", data, {"LevelFinish", 12.5}), SavedGameRequestStatus::Success);

    // Opened in binary mode so that no platform translates the line-end bytes while reading. The
    // file must hold the data and nothing else, which is why the metadata has a file of its own.
    std::ifstream in(dataDir / "cloud" / "main_save.dat", std::ios::binary);
    EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(in), {}), data);
    std::ifstream meta(dataDir / "cloud" / "main_save.json");
    const auto j = nlohmann::json::parse(meta);
    EXPECT_EQ(j["description"], "LevelFinish");
    EXPECT_DOUBLE_EQ(j["played_time_seconds"].get<double>(), 12.5);
    // The time comes from the running clock, so only its being set can be checked.
    EXPECT_GT(j["committed_unix_ms"].get<std::int64_t>(), 0);
    EXPECT_EQ(Read(games, "main_save"), data);
}

TEST_F(SavedGamesTest, LocallyASlotNameCannotLeaveTheCloudFolder) {
    SavedGames& games = GameServices::Get().SavedGame();
    // Joined to the cloud folder, this name would lead to escape.dat one level up in dataDir,
    // which is exactly where the next check looks.
    EXPECT_EQ(Commit(games, "../escape", {1}, {}), SavedGameRequestStatus::InternalError);
    EXPECT_FALSE(std::filesystem::exists(dataDir / "escape.dat"));
}

TEST_F(SavedGamesTest, ScriptedStatusesAndTheLongestPlayedVersionWins) {
    auto& services = GameServices::Use<ScriptedGameServices>();
    ScriptedSavedGames& games = services.savedGames();
    // Three versions of one slot, played for 10, 90 and 50 seconds. The winner with 90 is neither
    // the first nor the last one seeded, so picking by position would not pass.
    games.Seed("s", {1}, 10.0);
    games.SeedConflict("s", {2}, 90.0);
    games.SeedConflict("s", {3}, 50.0);
    EXPECT_EQ(Read(games, "s"), Bytes{2});
    // Opening the slot also stores the outcome, so the losing versions do not come back later.
    EXPECT_EQ(games.Slot("s"), Bytes{2}) << "the resolved version stays";

    games.SetCommitStatus(SavedGameRequestStatus::BadInputError);
    // A commit answered with an error leaves the slot at its old bytes, yet its description and
    // data are recorded, so a test can see what was attempted.
    EXPECT_EQ(Commit(games, "s", {9}, {"d", 1.0}), SavedGameRequestStatus::BadInputError);
    EXPECT_EQ(games.Slot("s"), Bytes{2});
    EXPECT_EQ(games.lastCommitDescription(), std::optional<std::string>("d"));
    EXPECT_EQ(games.lastCommitData(), Bytes{9});
    // Read made one open and one read, and Commit made one open and one commit. Looking at the
    // slot directly adds to none of the counts.
    EXPECT_EQ(games.opens(), 2);
    EXPECT_EQ(games.reads(), 1);
    EXPECT_EQ(games.commits(), 1);
}

TEST_F(SavedGamesTest, AnswersComeInsideTheCallAfterFramesOrWhenReleased) {
    auto& games = GameServices::Use<ScriptedGameServices>().savedGames();
    int answers = 0;
    auto open = [&] {
        games.OpenWithAutomaticConflictResolution("s", SavedGameDataSource::ReadCacheOrNetwork,
                                                  SavedGameConflictResolution::UseLongestPlaytime, token,
                                                  [&](auto, auto) { ++answers; });
    };
    // A delay of 0 runs the callback before the call returns, so the count is 1 without any step.
    games.SetAnswerDelayFrames(0);
    open();
    EXPECT_EQ(answers, 1);
    // With a delay of 3 the answer is still out after two steps and arrives on the third.
    games.SetAnswerDelayFrames(3);
    open();
    Step(2);
    EXPECT_EQ(answers, 1);
    Step(1);
    EXPECT_EQ(answers, 2);
    // A held answer does not depend on frames: ten steps change nothing, and ReleaseHeld then
    // delivers it within its own call.
    games.HoldAnswers();
    open();
    Step(10);
    EXPECT_EQ(answers, 2);
    games.ReleaseHeld();
    EXPECT_EQ(answers, 3);

    games.SetAnswerDelayFrames(1);
    open();
    // The requester goes after the request is made but before the frame that would answer it. The
    // answer is then dropped when it falls due, and the count stays at 3.
    alive.reset();
    Step(3);
    EXPECT_EQ(answers, 3) << "the requester is gone";
}

TEST_F(SavedGamesTest, ActivationAndTheStatusSignInCanFailAsScripted) {
    auto& services = GameServices::Use<ScriptedGameServices>();
    std::string error;
    services.SetActivationError("no platform");
    // A failed try returns false, puts the scripted text into error and leaves the services
    // inactive, so activation can be tried again.
    EXPECT_FALSE(services.TryActivate(error));
    EXPECT_EQ(error, "no platform");
    EXPECT_FALSE(services.activated());
    services.SetActivationError("");
    EXPECT_TRUE(services.TryActivate(error));

    std::optional<SignInStatus> status;
    services.SetAutomaticSignInStatus(SignInStatus::InternalError);
    // There are two places to fail. The return value tells whether the sign-in could start at all,
    // and the callback later tells how it ended; here it starts and ends in InternalError.
    ASSERT_TRUE(services.AuthenticateWithStatus([&](SignInStatus s) { status = s; }, error));
    Step();
    EXPECT_EQ(status, SignInStatus::InternalError);
    EXPECT_FALSE(services.IsAuthenticated());
    services.SetSignInStartError("busy");
    // A sign-in that cannot start reports through the return value and error, without needing a
    // frame.
    EXPECT_FALSE(services.AuthenticateWithStatus([&](SignInStatus s) { status = s; }, error));
    EXPECT_EQ(error, "busy");
}

TEST_F(SavedGamesTest, LocallyTheStatusSignInFollowsTheSetting) {
    Settings::SetInt(LocalGameServices::SIGNED_IN_SETTING, 0);
    std::optional<SignInStatus> status;
    std::string error;
    // Being turned down by the setting is an outcome and not a failure to start: the call returns
    // true, and Canceled follows a frame later.
    ASSERT_TRUE(GameServices::Get().AuthenticateWithStatus([&](SignInStatus s) { status = s; }, error));
    Step();
    EXPECT_EQ(status, SignInStatus::Canceled);
}

}  // namespace
