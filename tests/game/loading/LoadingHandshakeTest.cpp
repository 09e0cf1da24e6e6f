/*
 * Checks the link between the loading screen and the scene that is being loaded. SetUp installs
 * the hooks, and a start scene plays a SceneTransition to the menu. The transition then holds,
 * reading its progress from LoadingScreenState, until the ready flag is set there. Both sides meet
 * only in static state, so hooks have to be installed before the scene loads and cleared
 * afterwards.
 */
#include <gtest/gtest.h>

#include "game/Scripts/Small/LoadingScreenState.h"
#include "game/Scripts/Small/StartSceneManager.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testing_support::EngineFixture;

namespace velbrook {
namespace {

class LoadingHandshakeTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        LoadingScreenState::InstallLoadingScreenHandshake();
        SceneManager::Register("First", [] {
            GameObject* go = GameObject::Create("Transition");
            auto* transition = go->AddComponent<SceneTransition>();
            // Short fades leave the hold as the only long phase of the sequence.
            transition->fadeInDuration = transition->fadeOutDuration = 0.1f;
            GameObject::Create("Start")->AddComponent<StartSceneManager>()->_sceneTransition = transition;
        });
        SceneManager::Register("MainMenu", [] { GameObject::Create("Menu"); });
    }
    void TearDown() override {
        // The hooks are static and would otherwise act on transitions in later tests.
        SceneTransition::ClearHooks();
        EngineFixture::TearDown();
    }
    // Null means that no transition is running, which the test below uses as its sign that the
    // screen has closed.
    static SceneTransition* Playing() {
        for (auto* t : FindObjectsOfType<SceneTransition>())
            if (t->IsPlaying()) return t;
        return nullptr;
    }
};

TEST_F(LoadingHandshakeTest, FirstSceneGoesToTheMenuAndTheScreenWaitsForReady) {
    LoadingScreenState::isReady = true;  // left over from an earlier destination
    LoadingScreenState::progress = 0.7f;
    SceneManager::LoadScene("First");
    Step(2);
    SceneTransition* t = Playing();
    ASSERT_NE(t, nullptr) << "the starter played the transition";
    EXPECT_FALSE(LoadingScreenState::isReady) << "reset at the start of the sequence";
    EXPECT_EQ(LoadingScreenState::progress, 0.0f);

    ASSERT_TRUE(StepUntil([] { return SceneManager::GetSceneByName("MainMenu").isLoaded(); }));
    LoadingScreenState::progress = 0.4f;
    // Half a minute without the ready flag must leave the same transition holding.
    StepSeconds(30);  // no time-out
    ASSERT_EQ(Playing(), t);
    EXPECT_EQ(t->phase(), SceneTransition::Phase::Holding);
    EXPECT_FLOAT_EQ(t->progressTargetValue(), 0.4f);
    LoadingScreenState::progress = 7.0f;  // clamped when read
    // The transition reads the value once a frame, so the new target needs a step to appear.
    Step();
    EXPECT_FLOAT_EQ(t->progressTargetValue(), 1.0f);

    // Progress is left at half on purpose: the flag alone ends the hold.
    LoadingScreenState::progress = 0.5f;
    LoadingScreenState::isReady = true;
    EXPECT_TRUE(StepUntil([] { return Playing() == nullptr; }, 120));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "MainMenu");
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(LoadingHandshakeTest, SetProgressClearsTheStatusLine) {
    LoadingScreenState::statusText = "Loading level";
    LoadingScreenState::SetProgress(0.35f);
    EXPECT_EQ(LoadingScreenState::statusText, "");
    EXPECT_FLOAT_EQ(LoadingScreenState::progress, 0.35f);
    LoadingScreenState::InstallLoadingScreenHandshake();  // twice: still one reset listener
    EXPECT_EQ(SceneTransition::Hooks().onLoadingSequenceStart.listenerCount(), 1u);
}

}  // namespace
}  // namespace velbrook
