// The executable's own session loop, played with the bundled replay.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/HeadlessRunner.h"
#include "app/Replay.h"
#include "game/Scripts/PlayerDataManager.h"
#include "game/Scripts/UIManager.h"
#include "platform/core/Core.h"
#include "platform/feedback/SceneTransition.h"
#include "tests/support/EngineFixture.h"

using velbrook::app::HeadlessRunner;
using velbrook::app::Replay;
using velbrook::app::ReplayPlayer;

namespace {

constexpr double FRAME = 1.0 / 60.0;
constexpr int MINUTE = 3600;

class HeadlessRunnerTest : public testing_support::EngineFixture {
protected:
    void TearDown() override {
        engine::SceneTransition::ClearHooks();
        EngineFixture::TearDown();
    }
    static velbrook::PlayerDataManager* Record() {
        return velbrook::Singleton<velbrook::PlayerDataManager>::Instance();
    }
};

TEST_F(HeadlessRunnerTest, TheBundledReplayWinsCarLevelOneAndTheSaveKeepsIt) {
    std::string error;
    auto replay = Replay::Load(HeadlessRunner::DefaultReplayPath(), &error);
    ASSERT_TRUE(replay) << error;
    ReplayPlayer player(std::move(*replay));
    HeadlessRunner::Boot(dataDir.string());
    const int played = HeadlessRunner::Play(MINUTE, FRAME, &player);

    EXPECT_TRUE(player.finished());
    EXPECT_TRUE(HeadlessRunner::SummaryShown());
    EXPECT_LT(played, MINUTE) << "the run ends after the summary";
    engine::GameObject* hud = engine::GameObject::Find("UIManager");
    ASSERT_NE(hud, nullptr);
    const float levelTime = hud->GetComponent<velbrook::UIManager>()->timer;
    EXPECT_GT(levelTime, 5.0f);
    EXPECT_LT(levelTime, 15.0f);
    EXPECT_EQ(hud->GetComponent<velbrook::UIManager>()->collisionCount, 0);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning, "Replay:"), 0)
        << "every replayed target was there";
    EXPECT_EQ(ErrorCount(), 0);
    EXPECT_TRUE(HeadlessRunner::SessionFailures().empty());

    // What the next session finds in the same folder.
    engine::SceneTransition::ClearHooks();
    engine::Engine::Reset();
    engine::Application::SetPersistentDataPath(dataDir.string());
    auto* record = Record();
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->StartupCreatedDefaultSave()) << "read back, not made anew";
    EXPECT_EQ(record->GetCurrentMoney(), 550);
    EXPECT_EQ(record->LevelsFinished(), 1);
    EXPECT_EQ(record->LevelsFinishedTrailer(), 0);
    ASSERT_TRUE(engine::PlayerPrefs::HasKey("BestTime_1_1"));
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("BestTime_1_1"), levelTime);
}

TEST_F(HeadlessRunnerTest, WithoutInputTheRunPlaysEveryFrameAndWinsNothing) {
    HeadlessRunner::Boot(dataDir.string());
    EXPECT_EQ(HeadlessRunner::Play(600, FRAME, nullptr), 600);
    EXPECT_FALSE(HeadlessRunner::SummaryShown());
    EXPECT_EQ(Record()->GetCurrentMoney(), 0);
    EXPECT_EQ(Record()->LevelsFinished(), 0);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("BestTime_1_1"));
}

TEST_F(HeadlessRunnerTest, ALevelThatFailsToLoadIsASessionFailure) {
    HeadlessRunner::Boot(dataDir.string());
    Record()->_currentLevel = 9999;  // read when the environment scene starts, next frame
    HeadlessRunner::Play(30, FRAME, nullptr);
    const std::vector<std::string> failures = HeadlessRunner::SessionFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], "Level scene is not in build settings or cannot be loaded: Level_1_9999");
}

TEST(HeadlessRunnerFramesTest, SecondsBecomeWholeFramesThatFitAnInt) {
    struct Case {
        double seconds, frameTime;
        int frames;
    };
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
