// The executable's own session loop, played with the bundled replay: the whole first session.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/HeadlessRunner.h"
#include "app/Replay.h"
#include "game/Scripts/CloudSaving/CloudSaveManager.h"
#include "game/Scripts/MainMenuManager.h"
#include "game/Scripts/PlayerDataManager.h"
#include "game/Scripts/Small/LoadingScreenState.h"
#include "game/Scripts/UIManager.h"
#include "platform/core/Core.h"
#include "platform/feedback/SceneTransition.h"
#include "platform/services/AnalyticsSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/services/LocalSavedGames.h"
#include "tests/support/EngineFixture.h"

using velbrook::app::HeadlessRunner;
using velbrook::app::Replay;
using velbrook::app::ReplayPlayer;

namespace {

// One engine step in seconds. Play is given this together with a count in frames, so both are
// needed to get a length of time.
constexpr double FRAME = 1.0 / 60.0;
// Counted in frames, not seconds: 3600 frames of 1/60 s make 60 s of session time. As the limit
// handed to Play, it also serves as the mark a run must stay below to prove that it ended by
// itself.
constexpr int MINUTE = 3600;

// Sessions within one test share dataDir, which is how a later session finds what an earlier one
// saved.
class HeadlessRunnerTest : public testing_support::EngineFixture {
protected:
    void TearDown() override {
        engine::SceneTransition::ClearHooks();
        EngineFixture::TearDown();
    }
    // Looked up on each call instead of being kept, because FreshEngine resets the engine between
    // sessions and a pointer taken before that must not be used after it.
    static velbrook::PlayerDataManager* Record() {
        return velbrook::Singleton<velbrook::PlayerDataManager>::Instance();
    }
    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }
    /// The replay at `path`; nothing, and a failure of the test naming why, when it can't load.
    static std::optional<ReplayPlayer> PlayerFor(const std::string& path) {
        std::string error;
        auto replay = Replay::Load(path, &error);
        if (!replay) {
            // ADD_FAILURE is used because a fatal ASSERT returns void, which a function with a
            // result can't do. The test therefore goes on, and the caller has to check the
            // optional before using it.
            ADD_FAILURE() << error;
            return std::nullopt;
        }
        return ReplayPlayer(std::move(*replay));
    }
    /// The whole first session in the test's folder, played with the bundled replay.
    void PlayFirstSession() {
        std::optional<ReplayPlayer> player = PlayerFor(HeadlessRunner::DefaultReplayPath());
        ASSERT_TRUE(player);
        HeadlessRunner::Boot(dataDir.string());
        HeadlessRunner::Play(MINUTE, FRAME, &*player);
    }
    /// The next session in the same folder.
    void FreshEngine() {
        // Stands in for a restart of the process: state held in memory is dropped while the files
        // in dataDir stay. It doesn't boot anything, so a test can look at the saved record before
        // it calls Boot.
        engine::SceneTransition::ClearHooks();
        engine::Engine::Reset();
        velbrook::Singleton<velbrook::CloudSaveManager>::ResetForTesting();
        // Without this, the error lines of the earlier session would be counted in the next one's
        // checks.
        engine::Log::ClearCapture();
        velbrook::LoadingScreenState::Reset();
        // Set here and not left to Boot, since the first test reads the record and the preferences
        // before the second Boot.
        engine::Application::SetPersistentDataPath(dataDir.string());
    }
};

TEST_F(HeadlessRunnerTest, TheFirstSessionGoesThroughTheMenuIntoCarLevelOneWinsItAndComesBack) {
    std::string error;
    auto replay = Replay::Load(HeadlessRunner::DefaultReplayPath(), &error);
    ASSERT_TRUE(replay) << error;
    ReplayPlayer player(std::move(*replay));
    HeadlessRunner::Boot(dataDir.string());

    // Play itself, watched frame by frame.
    bool startLoaded = false, menuLoaded = false, levelLoaded = false, summaryShown = false, mainScreenBeforeLevel = false;
    bool uploadedBeforeSummary = false;
    // Both start at values that fail the checks below, so a summary that is never shown can't pass
    // as a quick run without collisions.
    float levelTime = -1.0f;
    int collisions = -1;
    // The callback runs during Play and latches what it sees with |=, because the scenes it looks
    // for are gone again by the time Play returns.
    const int played = HeadlessRunner::Play(MINUTE, FRAME, &player, [&](int) {
        startLoaded |= ActiveScene() == "Start";
        menuLoaded |= ActiveScene() == "MainMenu";
        if (ActiveScene() == "1") {
            // True only on the first frame in scene "1", as levelLoaded is set right after. The
            // record is thus checked once, as the level begins.
            if (!levelLoaded) {
                auto* r = Record();
                EXPECT_EQ(r->_currentMode, 1);
                EXPECT_EQ(r->_currentLevel, 1);
                EXPECT_EQ(std::vector<int>({r->_totalCarLevels, r->_totalTrailerLevels, r->_totalTruckLevels,
                                            r->_totalBusLevels, r->_totalSurvivalLevels, r->_totalKorvanLevels}),
                          std::vector<int>({150, 100, 50, 50, 18, 100}));
            }
            levelLoaded = true;
        }
        // Stops counting once the level has loaded, since the main screen is expected after the
        // win. Only a showing before the level is wrong.
        mainScreenBeforeLevel |= !levelLoaded && HeadlessRunner::MainMenuShown();
        // Must come before summaryShown is updated below. A slot file that already exists on the
        // summary's first frame still counts as uploaded too early.
        uploadedBeforeSummary |= !summaryShown && std::filesystem::exists(engine::LocalSavedGames::DataPath("main_save"));
        if (HeadlessRunner::SummaryShown()) {
            summaryShown = true;
            auto* ui = engine::GameObject::Find("UIManager")->GetComponent<velbrook::UIManager>();
            // Read again on each frame that shows the summary, so the last values stand. They have
            // to be copied here because the run goes on to another scene, and levelTime is later
            // compared with the stored best time.
            levelTime = ui->timer;
            collisions = ui->collisionCount;
        }
    });

    EXPECT_TRUE(startLoaded);
    EXPECT_TRUE(menuLoaded);
    EXPECT_TRUE(levelLoaded);
    EXPECT_FALSE(mainScreenBeforeLevel) << "the first visit jumps without showing the main screen";
    EXPECT_TRUE(summaryShown);
    EXPECT_TRUE(player.finished());
    EXPECT_LT(played, MINUTE) << "the run ends once the main screen is back";
    EXPECT_EQ(ActiveScene(), "MainMenu");
    EXPECT_TRUE(HeadlessRunner::MainMenuShown());
    // A range and not an exact time: it catches a timer that never ran or a level that dragged on,
    // while leaving room for small changes in the driving.
    EXPECT_GT(levelTime, 5.0f);
    EXPECT_LT(levelTime, 15.0f);
    EXPECT_EQ(collisions, 0);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning, "Replay:"), 0) << "every replayed target was there";
    // The start-up's two route lines are logged as errors; nothing else is one.
    EXPECT_EQ(Lines(engine::LogLevel::Error),
              (std::vector<std::string>{"[Startup] Going to level 1", "[Startup] Going to MainMenu"}));
    auto* coins = engine::GameObject::Find("Canvas/CoinCounter/Coins");
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->GetComponent<engine::Text>()->text(), "550");
    EXPECT_TRUE(HeadlessRunner::SessionFailures().empty());
    // The attempt's own events, in order, with the tutorial read before the first shift.
    std::vector<std::string> attempt;
    std::string firstInput;
    for (const auto& e : engine::AnalyticsSdk::Get().LoggedEvents()) {
        // rfind with position 0 is a prefix test. Events of other kinds are skipped, so they can't
        // disturb the order compared below.
        if (e.name.rfind("level_", 0) == 0 || e.name == "tutorial_start") attempt.push_back(e.name);
        // The size is checked before the third parameter is read. If no such event has one,
        // firstInput stays empty and the comparison with "gear_drive" fails; a value that isn't a
        // string would make std::get throw.
        if (e.name == "level_first_input" && e.parameters.size() > 2)
            firstInput = std::get<std::string>(e.parameters[2].value);
    }
    EXPECT_EQ(attempt, (std::vector<std::string>{"level_start", "tutorial_start", "level_first_input",
                                                 "level_complete"}));
    EXPECT_EQ(firstInput, "gear_drive");
    // The start-up sync found an empty slot and the fresh save, so only the win uploaded.
    EXPECT_FALSE(uploadedBeforeSummary);
    std::ifstream slot(engine::LocalSavedGames::DataPath("main_save"), std::ios::binary);
    // The default-made iterator marks the end of the stream, so this takes the whole file. The
    // bytes are kept in memory for the import into the next session's record.
    const std::vector<std::uint8_t> cloudBytes{std::istreambuf_iterator<char>(slot), {}};
    std::ifstream meta(engine::LocalSavedGames::MetadataPath("main_save"));
    const std::string metaText{std::istreambuf_iterator<char>(meta), {}};
    // Matches the raw text, including the single space after the colon, so a change in how the
    // metadata is laid out breaks this check too.
    EXPECT_NE(metaText.find("\"description\": \"LevelFinish\""), std::string::npos) << metaText;

    // What the next session finds in the same folder: the main screen, no jump.
    FreshEngine();
    auto* record = Record();
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->StartupCreatedDefaultSave()) << "read back, not made anew";
    EXPECT_EQ(record->GetCurrentMoney(), 550);
    EXPECT_EQ(record->LevelsFinished(), 1);
    EXPECT_EQ(record->LevelsFinishedTrailer(), 0);
    // The key ends in mode and level: 1_1 is mode 1, level 1, and the second session's win below
    // is stored under 1_2.
    ASSERT_TRUE(engine::PlayerPrefs::HasKey("BestTime_1_1"));
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("BestTime_1_1"), levelTime);
    // The cloud copy is the won level's save.
    record->SetDefaults();
    // The record was set back to its defaults just before, so the 550 coins and the one finished
    // level can only come from the imported bytes.
    ASSERT_TRUE(record->ImportSaveBytes(cloudBytes, false));
    EXPECT_EQ(record->GetCurrentMoney(), 550);
    EXPECT_EQ(record->LevelsFinished(), 1);

    HeadlessRunner::Boot(dataDir.string());
    const int again = HeadlessRunner::Play(MINUTE, FRAME, nullptr);
    // 5 * 60 frames are 5 s. With no player there is no input, so the run has to end because of
    // the main screen alone.
    EXPECT_LT(again, 5 * 60) << "the main screen came up and the run ended";
    EXPECT_EQ(ActiveScene(), "MainMenu");
    EXPECT_TRUE(HeadlessRunner::MainMenuShown());
    // Just one route line this time: a "Going to level 1" here would mean that the first-session
    // jump had happened again.
    EXPECT_EQ(Lines(engine::LogLevel::Error), std::vector<std::string>{"[Startup] Going to MainMenu"});
}

TEST_F(HeadlessRunnerTest, ALaterSessionsReplayPlaysThroughTheMenuToItsLevelsSummary) {
    PlayFirstSession();
    // A fatal assertion inside PlayFirstSession leaves only that helper, not the test. This check
    // stops the test when the first win is missing.
    ASSERT_EQ(Record()->LevelsFinished(), 1);

    // The next session shows the main screen within a second; its replay goes on from there.
    FreshEngine();
    // The std::string around the macro is needed for the +, as two C string literals can't be
    // added.
    std::optional<ReplayPlayer> second = PlayerFor(std::string(VELBROOK_TEST_REPLAYS) + "/second_session_car_level_2.json");
    ASSERT_TRUE(second);
    ReplayPlayer& player = *second;
    HeadlessRunner::Boot(dataDir.string());
    int mainScreenAt = -1;
    bool summaryShown = false;
    const int played = HeadlessRunner::Play(MINUTE, FRAME, &player, [&](int frame) {
        // Keeps the first frame only; -1 means not seen yet, and the check for more than 0 below
        // fails if it stays so.
        if (mainScreenAt < 0 && HeadlessRunner::MainMenuShown()) mainScreenAt = frame;
        summaryShown |= HeadlessRunner::SummaryShown();
    });
    EXPECT_GT(mainScreenAt, 0);
    EXPECT_LT(mainScreenAt, 60) << "the main screen came up before the replay's first press";
    EXPECT_TRUE(player.finished());
    EXPECT_TRUE(summaryShown);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning, "Replay:"), 0) << "every replayed target was there";
    EXPECT_EQ(Record()->_currentLevel, 2);
    EXPECT_EQ(Record()->LevelsFinished(), 2);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("BestTime_1_2"));
    EXPECT_EQ(ActiveScene(), "MainMenu");
    EXPECT_TRUE(HeadlessRunner::MainMenuShown());
    EXPECT_LT(played, MINUTE) << "the run ended a second after the main screen was back";
}

TEST_F(HeadlessRunnerTest, AfterTheWinTheBestTimeScreenShowsCarLevelOnesTimeInCarColour) {
    PlayFirstSession();
    ASSERT_TRUE(HeadlessRunner::MainMenuShown());
    ASSERT_TRUE(engine::PlayerPrefs::HasKey("BestTime_1_1"));

    // The debug screen lies behind five presses of the credits.
    auto press = [](const std::string& path) {
        engine::GameObject* go = engine::GameObject::Find(path);
        // Yields false for a missing object or one without a Button, so a broken path fails at its
        // own step instead of dereferencing null.
        return go && go->GetComponent<engine::Button>() && go->GetComponent<engine::Button>()->Press();
    };
    ASSERT_TRUE(press("Canvas/MainMenuScreen/CreditsButton"));
    // Four presses here and the one on DebugButton make the five.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(press("Canvas/CreditsScreen/TitleButton"));
    ASSERT_TRUE(press("Canvas/CreditsScreen/DebugButton"));
    ASSERT_TRUE(press("Canvas/DebugMenuScreen/BestTimeCheck"));
    engine::GameObject* label = engine::GameObject::Find("Canvas/BestTimeCheckScreen/BestTimes");
    ASSERT_NE(label, nullptr);
    const std::string time = velbrook::MainMenuManager::ConvertFloatToTime(engine::PlayerPrefs::GetFloat("BestTime_1_1"));
    // Rules out an empty time, which would otherwise let the text comparison below succeed without
    // showing a real result.
    EXPECT_NE(time, "00:00");
    // Compares only the start of the text, up to the line break after level 1, so the lines of the
    // levels that follow don't matter.
    EXPECT_EQ(label->GetComponent<engine::Text>()->text().rfind("CAR\n<color=#00B2FF>1-<color=#ffffff>" + time + "\n", 0), 0u);
}

TEST_F(HeadlessRunnerTest, WithoutInputTheRunPlaysEveryFrameAndWinsNothing) {
    HeadlessRunner::Boot(dataDir.string());
    // 600 frames are 10 s. Getting the full count back shows that nothing ended the run early.
    EXPECT_EQ(HeadlessRunner::Play(600, FRAME, nullptr), 600);
    EXPECT_FALSE(HeadlessRunner::SummaryShown());
    EXPECT_EQ(ActiveScene(), "1") << "the first session went straight into car level 1";
    EXPECT_EQ(Record()->GetCurrentMoney(), 0);
    EXPECT_EQ(Record()->LevelsFinished(), 0);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("BestTime_1_1"));
}

TEST_F(HeadlessRunnerTest, ALevelThatFailsToLoadIsASessionFailure) {
    HeadlessRunner::Boot(dataDir.string());
    // Straight into an environment, the way the menu's first-session jump goes, with a level
    // that has no scene.
    Record()->_currentMode = 1;
    // Mode and level are set before the scene is loaded; the expected failure names both, as
    // Level_1_9999.
    Record()->_currentLevel = 9999;
    engine::SceneManager::LoadScene("1");
    HeadlessRunner::Play(30, FRAME, nullptr);
    const std::vector<std::string> failures = HeadlessRunner::SessionFailures();
    // Fatal, because the next line reads the first element.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], "Level scene is not in build settings or cannot be loaded: Level_1_9999");
}

// Converting NaN or an out-of-range double to int is undefined in C++, so such input has to be
// dealt with before the conversion.
TEST(HeadlessRunnerFramesTest, SecondsBecomeWholeFramesThatFitAnInt) {
    struct Case {
        double seconds, frameTime;
        int frames;
    };
    // 0.1 / 0.25 is 0.4 and gives 0 frames, while 0.2 / 0.25 is 0.8 and gives 1. 1e300 / 1e-300
    // overflows to infinity and is held at MAX_FRAMES, as is 4e7 s at the shortest frame time. NaN
    // on either side and negative seconds give 0.
    const Case cases[] = {
        {1.0, FRAME, 60},
        {0.5, 0.25, 2},
        {0.1, 0.25, 0},
        {0.2, 0.25, 1},  // rounded, not cut
        {HeadlessRunner::MAX_SECONDS, HeadlessRunner::MIN_FRAME_TIME, 864'000'000},
        {4e7, HeadlessRunner::MIN_FRAME_TIME, HeadlessRunner::MAX_FRAMES},
        {1e300, 1e-300, HeadlessRunner::MAX_FRAMES},
        {std::nan(""), FRAME, 0},
        {1.0, std::nan(""), 0},
        {-1.0, FRAME, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HeadlessRunner::FramesFor(c.seconds, c.frameTime), c.frames) << c.seconds << " / " << c.frameTime;
}

}  // namespace
