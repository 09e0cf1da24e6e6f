// Saved games of the game-services stand-in: the local slot files (damaged ones included, and
// commits that fail or stop at any file step), conflict resolution, when answers come, and
// answers dropped for a requester that is gone.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/AtomicFile.h"
#include "platform/format/Sha256.h"
#include "platform/services/GameServices.h"
#include "platform/services/LocalGameServices.h"
#include "platform/services/LocalSavedGames.h"
#include "platform/services/ScriptedGameServices.h"
#include "platform/services/Settings.h"
#include "tests/support/DamagedFiles.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

using Bytes = std::vector<std::uint8_t>;

class SavedGamesTest : public testing_support::EngineFixture {
protected:
    void TearDown() override {
        // Tests here may change the sign-in setting; resetting it keeps that value from reaching
        // the next test.
        Settings::Reset();
        EngineFixture::TearDown();
    }
    /// Opens, then commits `data` with the update, answering on later frames.
    SavedGameRequestStatus Commit(SavedGames& games, const std::string& slot, const Bytes& data,
                                  SavedGameMetadataUpdate update) {
        // Stays empty until the open fails or the commit answers. The callbacks refer to this
        // local and to the arguments, so the answers have to come within the frames waited for
        // below.
        std::optional<SavedGameRequestStatus> result;
        games.OpenWithAutomaticConflictResolution(
            slot, SavedGameDataSource::ReadCacheOrNetwork, SavedGameConflictResolution::UseLongestPlaytime, token,
            [&](SavedGameRequestStatus s, std::optional<SavedGameMetadata> meta) {
                // A failed open is the result of the whole helper: without metadata there is
                // nothing to commit against, and no commit is asked for.
                if (s != SavedGameRequestStatus::Success || !meta) {
                    result = s;
                    return;
                }
                games.CommitUpdate(*meta, update, data, token,
                                   [&](SavedGameRequestStatus c, std::optional<SavedGameMetadata>) { result = c; });
            });
        StepUntil([&] { return result.has_value(); }, 10);
        // Silence counts as a failure, so a caller that expects InternalError gets it for a
        // refused commit and also when no answer came in ten frames.
        return result.value_or(SavedGameRequestStatus::InternalError);
    }
    // For slots whose open is known to give metadata, since the answer is used without a check.
    // OpenAndRead is the helper for cases where the open itself may fail.
    Bytes Read(SavedGames& games, const std::string& slot) {
        std::optional<Bytes> out;
        games.OpenWithAutomaticConflictResolution(
            slot, SavedGameDataSource::ReadCacheOrNetwork, SavedGameConflictResolution::UseLongestPlaytime, token,
            [&](SavedGameRequestStatus, std::optional<SavedGameMetadata> meta) {
                games.ReadBinaryData(*meta, token, [&](SavedGameRequestStatus, Bytes b) { out = std::move(b); });
            });
        StepUntil([&] { return out.has_value(); }, 10);
        // The single byte 0xEE stands for no answer, which keeps it apart from an empty slot,
        // whose bytes are also an answer.
        return out.value_or(Bytes{0xEE});
    }
    /// What an open and then a read of a slot answer.
    struct Seen {
        // The two statuses are separate optionals because a failed open is never followed by a
        // read; `read` then stays empty.
        std::optional<SavedGameRequestStatus> open;
        std::optional<SavedGameMetadata> metadata;
        std::optional<SavedGameRequestStatus> read;
        Bytes data;
    };
    Seen OpenAndRead(SavedGames& games, const std::string& slot) {
        Seen seen;
        int answers = 0;
        games.OpenWithAutomaticConflictResolution(
            slot, SavedGameDataSource::ReadCacheOrNetwork, SavedGameConflictResolution::UseLongestPlaytime, token,
            [&](SavedGameRequestStatus s, std::optional<SavedGameMetadata> meta) {
                ++answers;
                seen.open = s;
                seen.metadata = meta;
                // After a failed open no read is asked for, so the wait below runs its full ten
                // frames and exactly one answer is expected. After a successful one the wait ends
                // with the read, the second answer.
                if (s != SavedGameRequestStatus::Success || !meta) return;
                games.ReadBinaryData(*meta, token, [&](SavedGameRequestStatus r, Bytes b) {
                    ++answers;
                    seen.read = r;
                    seen.data = std::move(b);
                });
            });
        StepUntil([&] { return seen.read.has_value(); }, 10);
        EXPECT_EQ(answers, seen.read ? 2 : 1) << "each call answers exactly once";
        return seen;
    }
    /// Error lines that name a file.
    static int ErrorsNaming(const std::filesystem::path& file) {
        int n = 0;
        // The comparison adds 1 for a line that contains the path, so a line counts once even if
        // it names the file twice.
        for (const std::string& line : Lines(LogLevel::Error)) n += line.find(file.string()) != std::string::npos;
        return n;
    }
    static std::filesystem::path DataFile() { return LocalSavedGames::DataPath("main_save"); }
    static std::filesystem::path MetadataFile() { return LocalSavedGames::MetadataPath("main_save"); }
    /// Commits the new pair over the old one, stopped by `stop(n)` at each file step n of the
    /// commit in turn (and once past the last), then checks that the slot reads as the old
    /// pair or the new, and as the new exactly when the commit answered success.
    void AtEachCommitStep(bool withFolderSyncs,
                          const std::function<std::optional<SavedGameRequestStatus>(int)>& stop) {
        // A first commit that nothing stops counts the file steps, so the loop below covers them
        // all without a fixed number that would go stale.
        int steps = 0;
        Reset();
        AtomicFile::SetFaultHookForTesting([&](AtomicFile::Step step, const std::string&) {
            // This must count exactly the steps that the hook inside `stop` counts, or step n
            // would mean different things in the two. Folder syncs are left out in both or
            // included in both.
            steps += withFolderSyncs || step != AtomicFile::Step::SyncFolder;
            return 0;
        });
        ASSERT_EQ(Commit(GameServices::Get().SavedGame(), "main_save", newData, {"new", 2.0}),
                  SavedGameRequestStatus::Success);
        // Guards against a loop that tests nothing, as would happen if the hook were not called or
        // the commit wrote fewer files.
        ASSERT_GT(steps, 10) << "the next metadata, the bytes and the metadata";
        // If the count were 12, n would run from 1 to 13. In the last round no step is stopped,
        // and the commit goes through.
        for (int n = 1; n <= steps + 1; ++n) {
            SCOPED_TRACE(n);
            // Every round starts from the old pair in an emptied folder, so what an earlier stop
            // left behind cannot affect this one. It also removes the counting hook.
            Reset();
            const std::optional<SavedGameRequestStatus> answered = stop(n);
            AtomicFile::SetFaultHookForTesting({});
            // A newly created service reads the slot, as after a restart, so the result comes from
            // the files and not from what the stopped service remembered.
            const Seen seen = OpenAndRead(GameServices::Use<LocalGameServices>().SavedGame(), "main_save");
            ASSERT_TRUE(seen.metadata);
            // Bytes and description have to agree. New bytes with the old description make both
            // flags false, which is the mixed state a commit must never leave.
            const bool isNew = seen.data == newData && seen.metadata->description == "new";
            const bool isOld = seen.data == oldData && seen.metadata->description == "old";
            EXPECT_TRUE(isNew || isOld) << seen.data.size() << " bytes, \"" << seen.metadata->description << "\"";
            // A killed process gives no answer, so only the pair is checked for it. Where there is
            // an answer, success must go with the new pair and an error with the old one.
            if (answered) {
                EXPECT_EQ(*answered == SavedGameRequestStatus::Success, isNew);
            }
        }
    }
    // The hook goes first, since it would otherwise act on the commit that writes the old pair.
    // Removing the whole folder also clears any metadata waiting in the next file.
    void Reset() {
        AtomicFile::SetFaultHookForTesting({});
        std::filesystem::remove_all(DataFile().parent_path());
        ASSERT_EQ(Commit(GameServices::Use<LocalGameServices>().SavedGame(), "main_save", oldData, {"old", 1.0}),
                  SavedGameRequestStatus::Success);
    }
    // The two contents differ in length as well as in value, so a partly written file matches
    // neither.
    const Bytes oldData{1, 1}, newData{2, 2, 2};
    std::shared_ptr<int> alive = std::make_shared<int>(0);
    // Given to each request to tell whether its requester still exists. It does not keep `alive`
    // alive, so resetting that pointer ends the requester. It is built from `alive` and must be
    // declared after it.
    SavedGameRequester token = alive;
};

TEST_F(SavedGamesTest, LocallyASlotIsItsBytesExactlyWithItsMetadataBeside) {
    SavedGames& games = GameServices::Get().SavedGame();
    EXPECT_EQ(Read(games, "main_save"), Bytes{}) << "a slot never written reads empty";
    // The zero byte would end a C string, and 10 and 13 are the line-end characters, so handling
    // the data as text could change it; the file is compared byte for byte.
    const Bytes data{0, 1, 2, 255, 10, 13};
    ASSERT_EQ(Commit(games, "main_save", data, {"LevelFinish", 12.5}), SavedGameRequestStatus::Success);

    std::ifstream in(dataDir / "cloud" / "main_save.dat", std::ios::binary);
    EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(in), {}), data);
    std::ifstream meta(dataDir / "cloud" / "main_save.json");
    const auto j = nlohmann::json::parse(meta);
    EXPECT_EQ(j["description"], "LevelFinish");
    EXPECT_DOUBLE_EQ(j["played_time_seconds"].get<double>(), 12.5);
    EXPECT_GT(j["committed_unix_ms"].get<std::int64_t>(), 0);
    EXPECT_EQ(Read(games, "main_save"), data);
}

TEST_F(SavedGamesTest, LocallyTheMetadataOfACommitIsReadBackAlsoFromTheEarlierLayout) {
    SavedGames& games = GameServices::Get().SavedGame();
    ASSERT_EQ(Commit(games, "main_save", {7, 8}, {"Manual/auto cloud save", 31.25}), SavedGameRequestStatus::Success);
    Seen seen = OpenAndRead(games, "main_save");
    ASSERT_TRUE(seen.metadata);
    EXPECT_EQ(seen.metadata->filename, "main_save");
    EXPECT_EQ(seen.metadata->description, "Manual/auto cloud save");
    EXPECT_DOUBLE_EQ(seen.metadata->totalTimePlayedSeconds, 31.25);
    EXPECT_GT(seen.metadata->lastModifiedUnixMs, 0);
    EXPECT_EQ(seen.data, (Bytes{7, 8}));

    // A profile of an earlier version: the two files, the metadata naming no data.
    testing_support::WriteText(DataFile(), "\x01\x02");
    // This metadata has no data_sha256 member to tie it to certain bytes. It is accepted for the
    // bytes that are there, and the error count at the end stays zero.
    testing_support::WriteText(MetadataFile(),
                               R"({"description": "LevelFinish", "played_time_seconds": 9.5, "committed_unix_ms": 5})");
    seen = OpenAndRead(games, "main_save");
    ASSERT_TRUE(seen.metadata);
    EXPECT_EQ(seen.metadata->description, "LevelFinish");
    EXPECT_DOUBLE_EQ(seen.metadata->totalTimePlayedSeconds, 9.5);
    EXPECT_EQ(seen.metadata->lastModifiedUnixMs, 5);
    EXPECT_EQ(seen.data, (Bytes{1, 2}));
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(SavedGamesTest, LocallyDamagedMetadataReadsAsAbsentWithOneErrorAndTheSlotStillAnswers) {
    std::vector<testing_support::Damage> cases = testing_support::DamageOfAJsonObject();
    // Each text is valid JSON with one member of the wrong type. A null description is damage too,
    // not a missing member, and so is a commit time that is not a whole number.
    for (const char* field : {R"("description": 5)", R"("description": null)", R"("description": {"a": 1})",
                              R"("played_time_seconds": "12")", R"("committed_unix_ms": "12")",
                              R"("committed_unix_ms": 1.5)"}) {
        const std::string text = std::string("{") + field + "}";
        // The text is captured by value because the function runs in the loop below, after this
        // round's string is gone.
        cases.push_back({field, [text](const std::filesystem::path& p) { testing_support::WriteText(p, text); }});
    }
    for (const testing_support::Damage& damage : cases) {
        SCOPED_TRACE(damage.name);
        std::filesystem::remove_all(DataFile().parent_path());
        Log::ClearCapture();
        SavedGames& games = GameServices::Use<LocalGameServices>().SavedGame();  // a launch of its own
        // The data is intact, so the damage is in the metadata alone, and the bytes must still
        // come back in full.
        testing_support::WriteText(DataFile(), "save");
        damage.make(MetadataFile());
        Seen seen = OpenAndRead(games, "main_save");
        EXPECT_EQ(seen.open, SavedGameRequestStatus::Success);
        ASSERT_TRUE(seen.metadata);
        EXPECT_EQ(seen.metadata->description, "");
        EXPECT_EQ(seen.metadata->totalTimePlayedSeconds, 0.0);
        EXPECT_EQ(seen.metadata->lastModifiedUnixMs, 0);
        EXPECT_EQ(seen.read, SavedGameRequestStatus::Success);
        EXPECT_EQ(seen.data, (Bytes{'s', 'a', 'v', 'e'}));
        // Together with the total below, this shows that the only error logged is the one naming
        // the metadata file, although the slot was both opened and read.
        EXPECT_EQ(ErrorsNaming(MetadataFile()), 1) << testing::PrintToString(Lines(LogLevel::Error));
        EXPECT_EQ(ErrorCount(), 1);
    }
}

// Nothing over the cap, and no device or pipe, can be a save: the slot reads as empty, so the
// game's sync uploads over it. A folder cannot be committed over: it stays a failed read.
TEST_F(SavedGamesTest, LocallyAnOversizedSlotOrADeviceOrPipeHoldsNoSaveAndAFolderIsRefused) {
    std::vector<testing_support::Damage> cases = testing_support::DamageOfAnyFile();
    cases.push_back(testing_support::Sparse("one byte over the cap", LocalSavedGames::MAX_SLOT_BYTES + 1));
    // 2 shifted by 30 is 2147483648, one more than a signed 32-bit integer holds, so the shift is
    // done in uintmax_t. It also checks that such a size is not taken for a negative or small one.
    cases.push_back(testing_support::Sparse("2 GiB", std::uintmax_t{2} << 30));
    for (const testing_support::Damage& damage : cases) {
        SCOPED_TRACE(damage.name);
        std::filesystem::remove_all(DataFile().parent_path());
        Log::ClearCapture();
        SavedGames& games = GameServices::Use<LocalGameServices>().SavedGame();  // a launch of its own
        damage.make(DataFile());
        // Decides which of two outcomes the round expects: a folder fails both the read and the
        // commit, while the other cases read as empty and can be committed over. It is taken
        // before the commit changes what is there.
        const bool folder = std::filesystem::is_directory(DataFile());
        Seen seen = OpenAndRead(games, "main_save");
        EXPECT_EQ(seen.open, SavedGameRequestStatus::Success) << "an upload may still replace it";
        EXPECT_EQ(seen.read, folder ? SavedGameRequestStatus::InternalError : SavedGameRequestStatus::Success);
        EXPECT_EQ(seen.data, Bytes{});
        ASSERT_TRUE(seen.metadata);
        EXPECT_EQ(seen.metadata->description, "");
        // The same error is checked three ways: its ending fits the case, it names the data file,
        // and it is the only one.
        EXPECT_EQ(Log::Count(LogLevel::Error, folder ? "; the slot is damaged" : "; the slot holds no save"), 1);
        EXPECT_EQ(ErrorsNaming(DataFile()), 1) << testing::PrintToString(Lines(LogLevel::Error));
        EXPECT_EQ(ErrorCount(), 1);
        if (std::filesystem::is_regular_file(DataFile())) {
            EXPECT_EQ(Log::Count(LogLevel::Error, "larger than"), 1) << "refused by its size, before it is read";
        }

        EXPECT_EQ(Commit(games, "main_save", {4, 2}, {"Manual/auto cloud save", 1.0}),
                  folder ? SavedGameRequestStatus::InternalError : SavedGameRequestStatus::Success);
        if (!folder) {
            EXPECT_EQ(OpenAndRead(games, "main_save").data, (Bytes{4, 2}));
            // symlink_status looks at the entry itself. Following a link would also pass if the
            // commit had written through it to a regular file elsewhere.
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(DataFile())))
                << "the commit replaced the link or pipe itself";
        }
    }
    // The other side of the limit: exactly MAX_SLOT_BYTES is read in full, while one byte more was
    // refused above.
    testing_support::WriteText(DataFile(), std::string(LocalSavedGames::MAX_SLOT_BYTES, 'x'));
    EXPECT_EQ(OpenAndRead(GameServices::Get().SavedGame(), "main_save").data.size(), LocalSavedGames::MAX_SLOT_BYTES) << "the cap itself is read";
}

// A stop after the bytes leaves the metadata in the next file: a line about its members names it.
TEST_F(SavedGamesTest, LocallyALineAboutTheNextMetadataNamesTheNextFile) {
    SavedGames& games = GameServices::Get().SavedGame();
    ASSERT_EQ(Commit(games, "main_save", {1, 1}, {"old", 1.0}), SavedGameRequestStatus::Success);
    const Bytes data{2, 2, 2};
    // Written by hand to build the state of a commit stopped between its bytes and its metadata:
    // the slot has the new bytes, but its own metadata still describes the old ones.
    testing_support::WriteText(DataFile(), std::string(data.begin(), data.end()));
    // The hash ties this metadata to the new bytes, which is how the open can prefer it to the
    // slot's own. The description is a number on purpose, to cause one error line.
    nlohmann::json next = {{"description", 5}, {"played_time_seconds", 2.0}, {"data_sha256", Sha256::HashHex(data)}};
    testing_support::WriteText(LocalSavedGames::NextMetadataPath("main_save"), next.dump());
    Log::ClearCapture();

    Seen seen = OpenAndRead(games, "main_save");
    ASSERT_TRUE(seen.metadata);
    // A member of the wrong type costs only itself: the description falls back to empty, while the
    // played time from the same file is kept.
    EXPECT_DOUBLE_EQ(seen.metadata->totalTimePlayedSeconds, 2.0) << "the next file's";
    EXPECT_EQ(seen.metadata->description, "");
    EXPECT_EQ(ErrorsNaming(LocalSavedGames::NextMetadataPath("main_save")), 1)
        << testing::PrintToString(Lines(LogLevel::Error));
    EXPECT_EQ(ErrorCount(), 1) << "and none names the slot's own metadata";
}

TEST_F(SavedGamesTest, LocallyACommitThatFailsAtAnyFileStepLeavesTheOldPairOrTheNewAndAnswersWhichOne) {
    // Up to each file's rename: a failed step leaves the folder as a kill just before it would.
    AtEachCommitStep(false, [&](int failing) -> std::optional<SavedGameRequestStatus> {
        // The counter lives in the hook and starts at 0 for each round. With `failing` at 3, steps
        // 1 and 2 go on, the third reports a full disk, and later calls succeed again.
        AtomicFile::SetFaultHookForTesting([failing, n = 0](AtomicFile::Step step, const std::string&) mutable {
            // Folder syncs neither fail nor count, which matches the false passed to
            // AtEachCommitStep.
            if (step == AtomicFile::Step::SyncFolder) return 0;
            return ++n == failing ? ENOSPC : 0;
        });
        return Commit(GameServices::Get().SavedGame(), "main_save", newData, {"new", 2.0});
    });
}

TEST_F(SavedGamesTest, LocallyAKillBeforeAnyFileStepOfACommitLeavesTheOldPairOrTheNew) {
    AtEachCommitStep(true, [&](int killing) -> std::optional<SavedGameRequestStatus> {
        // The block runs in a child process, so the kill ends only the child and the files it
        // wrote stay for the parent to read. The child must die by SIGKILL in every round, also in
        // the one where no step is stopped.
        EXPECT_EXIT(
            {
                AtomicFile::SetFaultHookForTesting([killing, n = 0](AtomicFile::Step, const std::string&) mutable {
                    // The signal cannot be caught, so no destructor or clean-up code of the commit
                    // runs, and the folder stays as it was when the step was reached.
                    if (++n == killing) ::raise(SIGKILL);
                    return 0;
                });
                Commit(GameServices::Get().SavedGame(), "main_save", newData, {"new", 2.0});
                ::raise(SIGKILL);  // past the last step
            },
            testing::KilledBySignal(SIGKILL), "");
        // Whatever the commit answered was lost with the child, so the caller checks only that the
        // slot holds one of the two pairs.
        return std::nullopt;
    });
}

TEST_F(SavedGamesTest, AnAnswerThatThrowsCostsNoOtherAnswerOfItsFrame) {
    GameServices& services = GameServices::Get();
    SavedGames& games = services.SavedGame();
    int answered = 0;
    std::optional<bool> signedIn;
    // `throws` is captured by value because the answer comes a frame later, when this lambda has
    // returned and its parameter is gone.
    auto open = [&](bool throws) {
        games.OpenWithAutomaticConflictResolution("main_save", SavedGameDataSource::ReadCacheOrNetwork,
                                                  SavedGameConflictResolution::UseLongestPlaytime, token,
                                                  [&, throws](auto, auto) {
                                                      ++answered;
                                                      if (throws) throw std::runtime_error("caller failed");
                                                  });
    };
    // The throwing request comes first, so an exception that broke off the frame's answers would
    // leave the second one unanswered.
    open(true);
    open(false);
    services.Authenticate([&](bool ok) {
        signedIn = ok;
        throw std::runtime_error("caller failed");
    });
    services.Authenticate([&](bool ok) { signedIn = ok; });
    Step();
    EXPECT_EQ(answered, 2);
    EXPECT_EQ(signedIn, true);
    // An answer that threw is finished as well: it is not kept to be given again on a later frame.
    EXPECT_FALSE(games.answerPending());
    EXPECT_FALSE(services.answerPending());
    // One line for each of the two exceptions, one from the saved games and one from the sign-in.
    EXPECT_EQ(ErrorCount(), 2);
}

TEST_F(SavedGamesTest, LocallyASlotNameCannotLeaveTheCloudFolder) {
    SavedGames& games = GameServices::Get().SavedGame();
    EXPECT_EQ(Commit(games, "../escape", {1}, {}), SavedGameRequestStatus::InternalError);
    // Joined to the cloud folder, "../escape" would put the data file directly into the data
    // folder, so that is where its absence is checked.
    EXPECT_FALSE(std::filesystem::exists(dataDir / "escape.dat"));
}

TEST_F(SavedGamesTest, ScriptedStatusesAndTheLongestPlayedVersionWins) {
    auto& services = GameServices::Use<ScriptedGameServices>();
    ScriptedSavedGames& games = services.savedGames();
    // The longest time, 90, is neither the first nor the last version added, so choosing by order
    // instead of by time would give other bytes.
    games.Seed("s", {1}, 10.0);
    games.SeedConflict("s", {2}, 90.0);
    games.SeedConflict("s", {3}, 50.0);
    EXPECT_EQ(Read(games, "s"), Bytes{2});
    EXPECT_EQ(games.Slot("s"), Bytes{2}) << "the resolved version stays";

    games.SetCommitStatus(SavedGameRequestStatus::BadInputError);
    EXPECT_EQ(Commit(games, "s", {9}, {"d", 1.0}), SavedGameRequestStatus::BadInputError);
    // A refused commit leaves the slot alone, yet the description and bytes it was given are
    // recorded, so a test can see what was sent.
    EXPECT_EQ(games.Slot("s"), Bytes{2});
    EXPECT_EQ(games.lastCommitDescription(), std::optional<std::string>("d"));
    EXPECT_EQ(games.lastCommitData(), Bytes{9});
    // One open comes from Read and one from Commit. Looking at the slot directly counts as neither
    // an open nor a read.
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
    // With a delay of 0 the callback runs before the call returns, so the count has changed
    // without a step.
    games.SetAnswerDelayFrames(0);
    open();
    EXPECT_EQ(answers, 1);
    games.SetAnswerDelayFrames(3);
    open();
    Step(2);
    EXPECT_EQ(answers, 1);
    Step(1);
    EXPECT_EQ(answers, 2);
    games.HoldAnswers();
    open();
    Step(10);
    EXPECT_EQ(answers, 2);
    // The held answer is given inside this call, with no frame after it.
    games.ReleaseHeld();
    EXPECT_EQ(answers, 3);

    games.SetAnswerDelayFrames(1);
    open();
    // The requester ends after asking and before the answer's frame. The token passed with the
    // request shows this, and the callback is not run.
    alive.reset();
    Step(3);
    EXPECT_EQ(answers, 3) << "the requester is gone";
}

TEST_F(SavedGamesTest, ActivationAndTheStatusSignInCanFailAsScripted) {
    auto& services = GameServices::Use<ScriptedGameServices>();
    std::string error;
    services.SetActivationError("no platform");
    EXPECT_FALSE(services.TryActivate(error));
    EXPECT_EQ(error, "no platform");
    EXPECT_FALSE(services.activated());
    services.SetActivationError("");
    EXPECT_TRUE(services.TryActivate(error));

    std::optional<SignInStatus> status;
    services.SetAutomaticSignInStatus(SignInStatus::InternalError);
    // True means only that the sign-in has started. Its failure comes a frame later, through the
    // callback, and is separate from an error at the start.
    ASSERT_TRUE(services.AuthenticateWithStatus([&](SignInStatus s) { status = s; }, error));
    Step();
    EXPECT_EQ(status, SignInStatus::InternalError);
    EXPECT_FALSE(services.IsAuthenticated());
    services.SetSignInStartError("busy");
    // A sign-in that cannot start is reported at once, by the return value and the `error` text,
    // so no frame is needed before the check.
    EXPECT_FALSE(services.AuthenticateWithStatus([&](SignInStatus s) { status = s; }, error));
    EXPECT_EQ(error, "busy");
}

TEST_F(SavedGamesTest, LocallyTheStatusSignInFollowsTheSetting) {
    // Has to be set before the sign-in is asked for. With 0 the sign-in still starts, and the
    // refusal comes as a Canceled status instead of a start error.
    Settings::SetInt(LocalGameServices::SIGNED_IN_SETTING, 0);
    std::optional<SignInStatus> status;
    std::string error;
    ASSERT_TRUE(GameServices::Get().AuthenticateWithStatus([&](SignInStatus s) { status = s; }, error));
    Step();
    EXPECT_EQ(status, SignInStatus::Canceled);
}

}  // namespace
