/*
 * Drives a scene transition from Play to its end step by step and checks the phases it passes:
 * fading in, loading, holding and fading out. Each test begins in a Start scene that holds the
 * transition and its loading screen, while static hooks play the game's part by reading and
 * writing a small record in the fixture. Recorder events, scene queries and log counts then tell
 * what was loaded, destroyed or reported. Because the hooks are static, they are cleared before
 * and after each test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/feedback/SceneTransition.h"
#include "platform/ui/Image.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testing_support::Recorder;

namespace {

// The game's side of the handshake, as a small record the hooks read and write.
struct LoadingState {
    bool isReady = false;
    float progress = 0.0f;
};

class SceneTransitionTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        SceneTransition::ClearHooks();
        // A first scene with the transition on an object under a canvas, its loading screen
        // beneath it, and a start-up marker.
        SceneManager::Register("Start", [this] {
            GameObject::Create("StartMarker")->AddComponent<Recorder>("start");
            GameObject* canvas = GameObject::Create("Canvas");
            GameObject* go = GameObject::Create("Transition");
            go->transform()->SetParent(canvas->transform());
            // The factory fills the fixture's handle, so each load of Start points it at the
            // newest transition.
            transition = go->AddComponent<SceneTransition>();
            GameObject* screen = GameObject::Create("LoadingScreen");
            screen->transform()->SetParent(go->transform());
            // The screen starts inactive, so finding it active later proves that the transition
            // switched it on.
            screen->SetActive(false);
            transition->loadingScreen = screen;
            transition->progressBar = screen->AddComponent<Image>();
            transition->destinationScene = "Menu";
        });
        SceneManager::Register("Menu", [] { GameObject::Create("MenuMarker")->AddComponent<Recorder>("menu"); });
        SceneManager::Register("HUD", [] { GameObject::Create("HudMarker")->AddComponent<Recorder>("hud"); });
        SceneManager::Register("Loading", [] { GameObject::Create("LoadingCanvas"); });
        SceneManager::LoadScene("Start");
        // After this step the Start factory has run, so transition is set when a test body begins.
        Step();
    }
    void TearDown() override {
        // The installed hooks capture this fixture, so they have to go while it still exists.
        SceneTransition::ClearHooks();
        EngineFixture::TearDown();
    }

    // Connects the hooks to the record: the start hook counts the sequence and resets the record,
    // shouldHold holds until isReady is set, and progressTarget feeds the bar. Without this call
    // nothing holds the transition and it runs to its end by itself, as in the first test.
    void InstallHandshake() {
        auto& hooks = SceneTransition::Hooks();
        hooks.onLoadingSequenceStart.AddListener([this] {
            ++starts;
            state = LoadingState{};
        });
        hooks.shouldHold = [this] { return !state.isReady; };
        hooks.progressTarget = [this] { return state.progress; };
    }

    int Count(const std::string& event) const {
        int n = 0;
        // The comparison is evaluated before the addition, so a matching event adds 1 and another
        // adds 0.
        for (auto& e : Recorder::Events()) n += e == event;
        return n;
    }
    // The transition is destroyed at the end of its sequence, which empties the handle. This works
    // only while Start is not loaded again, because its factory would refill the handle.
    bool Done() { return !transition; }

    Ref<SceneTransition> transition;
    Ref<SceneTransition> menuTransition;
    // The hooks read this record each time they are asked, so a test steers a running transition
    // simply by assigning to it.
    LoadingState state;
    int starts = 0;
};

}  // namespace

TEST_F(SceneTransitionTest, LeavesTheOpenScenesAndEndsInTheDestination) {
    // Additive loading keeps Start open beside HUD, so the transition has two scenes to leave.
    SceneManager::LoadScene("HUD", LoadSceneMode::Additive);
    Step();
    ASSERT_TRUE(SceneManager::GetSceneByName("HUD").isLoaded());
    // This raw pointer is used only while the transition lives; afterwards the screen is looked up
    // by name.
    GameObject* screen = transition->loadingScreen.get();

    transition->Play();
    EXPECT_TRUE(transition->IsPlaying());
    EXPECT_EQ(transition->phase(), SceneTransition::Phase::FadingIn);

    ASSERT_TRUE(StepUntil([&] { return transition->phase() == SceneTransition::Phase::Loading; }));
    // Entering Loading with the fade at 1 shows that no scene is exchanged behind a
    // half-transparent screen.
    EXPECT_NEAR(transition->fadeAlpha(), 1.0f, 1e-6f);
    EXPECT_TRUE(screen->activeSelf()) << "the loading screen is up before anything unloads";

    ASSERT_TRUE(StepUntil([&] { return Done(); }));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
    EXPECT_FALSE(SceneManager::GetSceneByName("Start").isLoaded());
    EXPECT_FALSE(SceneManager::GetSceneByName("HUD").isLoaded());
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(Count("start:OnDestroy"), 1);
    EXPECT_EQ(Count("hud:OnDestroy"), 1);
    EXPECT_EQ(Count("menu:Awake"), 1);
    EXPECT_EQ(GameObject::Find("Canvas"), nullptr);
    EXPECT_EQ(GameObject::Find("LoadingScreen"), nullptr) << "the screen went with the transition";
    EXPECT_EQ(ErrorCount(), 0) << ::testing::PrintToString(Lines(LogLevel::Error));
    EXPECT_EQ(WarningCount(), 0) << ::testing::PrintToString(Lines(LogLevel::Warning));
}

TEST_F(SceneTransitionTest, PlayingAgainWhilePlayingRunsOneSequence) {
    InstallHandshake();
    transition->Play();
    Step(5);
    // One repeated call falls early in the sequence and the other in the hold. If either started a
    // new sequence, the start hook would run again and starts would pass 1.
    transition->Play();
    ASSERT_TRUE(StepUntil([&] { return transition->phase() == SceneTransition::Phase::Holding; }));
    transition->Play();
    state.isReady = true;
    ASSERT_TRUE(StepUntil([&] { return Done(); }));
    // The extra steps give a wrongly queued second sequence time to show up in the counts.
    Step(60);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(Count("menu:Awake"), 1);
}

TEST_F(SceneTransitionTest, HoldKeepsTheScreenUpUntilTheGameReleasesIt) {
    InstallHandshake();
    transition->Play();
    GameObject* screen = transition->loadingScreen.get();
    ASSERT_TRUE(StepUntil([&] { return transition->phase() == SceneTransition::Phase::Holding; }));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu") << "held after the destination is active";

    // The destination reports its progress; the bar follows, clamped.
    state.progress = 0.35f;
    Step();
    EXPECT_FLOAT_EQ(transition->progress(), 0.35f);
    EXPECT_FLOAT_EQ(screen->GetComponent<Image>()->fillAmount(), 0.35f);
    // A target of 1.7 lies past the end of the bar and shows as 1.0. The 0.85 that follows checks
    // that the bar can also move back down.
    state.progress = 1.7f;
    Step();
    EXPECT_FLOAT_EQ(transition->progress(), 1.0f);
    state.progress = 0.85f;

    // No time-out: ten minutes later it still waits.
    StepSeconds(600.0f, 0.1f);
    EXPECT_EQ(transition->phase(), SceneTransition::Phase::Holding);
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_TRUE(transition->IsPlaying());
    EXPECT_FLOAT_EQ(transition->progress(), 0.85f);

    state.isReady = true;
    // The hook is asked again during the hold, so a single step after the flag is set is enough to
    // start the fade-out.
    Step();
    EXPECT_EQ(transition->phase(), SceneTransition::Phase::FadingOut);
    EXPECT_FLOAT_EQ(transition->progress(), 1.0f) << "released: the bar shows full";
    ASSERT_TRUE(StepUntil([&] { return Done(); }));
    EXPECT_EQ(Count("menu:OnDestroy"), 0);
}

TEST_F(SceneTransitionTest, AnimatedBarAlsoHoldsUntilItShowsFull) {
    InstallHandshake();
    transition->animateProgressBar = true;
    transition->progressBarSpeed = 0.5f;  // a full bar takes 2 s
    transition->Play();
    ASSERT_TRUE(StepUntil([&] { return transition->phase() == SceneTransition::Phase::Holding; }));
    state.progress = 0.4f;
    // At 0.5 per second the bar needs 0.8 s to reach 0.4, so in 2 s it would be full if it did not
    // stop at its target.
    StepSeconds(2.0f);
    EXPECT_FLOAT_EQ(transition->progress(), 0.4f) << "it reached its target and waits there";

    state.isReady = true;
    Step();
    EXPECT_EQ(transition->phase(), SceneTransition::Phase::Holding) << "the bar still climbs";
    EXPECT_FLOAT_EQ(transition->progressTargetValue(), 1.0f);
    // From 0.4 to 1.0 the bar needs 0.6 / 0.5 = 1.2 s. After this second it stands at about 0.9
    // and still holds; the next 0.25 s takes it past the 1.2 s.
    StepSeconds(1.0f);
    EXPECT_EQ(transition->phase(), SceneTransition::Phase::Holding);
    StepSeconds(0.25f);
    EXPECT_EQ(transition->phase(), SceneTransition::Phase::FadingOut);
    EXPECT_FLOAT_EQ(transition->progress(), 1.0f);
}

TEST_F(SceneTransitionTest, StartHookRunsFirstInEverySequence) {
    InstallHandshake();
    std::vector<std::string> seenAtStart;
    // Recording the active scene shows that the hook runs while the scene being left is still the
    // active one.
    SceneTransition::Hooks().onLoadingSequenceStart.AddListener(
        [&] { seenAtStart.push_back(SceneManager::GetActiveScene().name()); });
    // The menu has its own transition back to the first scene.
    SceneManager::Register("Menu", [this] {
        GameObject::Create("MenuMarker")->AddComponent<Recorder>("menu");
        auto* t = GameObject::Create("MenuTransition")->AddComponent<SceneTransition>();
        t->destinationScene = "Start";
        // This handle is filled when Menu loads, so it can be used only after the first sequence
        // has got that far.
        menuTransition = t;
    });

    transition->Play();
    EXPECT_EQ(starts, 1) << "in the frame of Play";
    ASSERT_TRUE(StepUntil([&] { return transition->phase() == SceneTransition::Phase::Holding; }));
    state.isReady = true;
    ASSERT_TRUE(StepUntil([&] { return Done(); }));

    // The previous destination's ready flag is still set; the next sequence clears it at once.
    ASSERT_TRUE(state.isReady);
    menuTransition->Play();
    EXPECT_FALSE(state.isReady);
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(seenAtStart, (std::vector<std::string>{"Start", "Menu"})) << "before anything unloads";
    ASSERT_TRUE(StepUntil([&] { return menuTransition->phase() == SceneTransition::Phase::Holding; }));
    StepSeconds(5.0f);
    EXPECT_TRUE(menuTransition->IsPlaying()) << "held: nobody set the flag in this sequence";
}

TEST_F(SceneTransitionTest, LoadingSceneStaysUpAcrossTheChangeAndThenGoes) {
    InstallHandshake();
    // With no screen object set, the scene named by loadingSceneName serves as the loading screen.
    transition->loadingScreen = nullptr;
    transition->loadingSceneName = "Loading";
    transition->Play();
    ASSERT_TRUE(StepUntil([&] { return transition->phase() == SceneTransition::Phase::Holding; }));
    EXPECT_NE(GameObject::Find("LoadingCanvas"), nullptr);
    EXPECT_FALSE(SceneManager::GetSceneByName("Start").isLoaded());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");

    state.isReady = true;
    ASSERT_TRUE(StepUntil([&] { return Done(); }));
    // The loading scene is checked one step after the transition itself is gone, which leaves time
    // for its unloading to finish.
    Step();
    EXPECT_EQ(GameObject::Find("LoadingCanvas"), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(SceneTransitionTest, ReloadsTheSceneItLeavesAndRunsWhileTheGameIsPaused) {
    // Loading Start again overwrites transition, so Done() would look at the new one and not turn
    // true. The first transition is therefore followed through a handle of its own.
    Ref<SceneTransition> old = transition;
    old->destinationScene = "Start";
    // Game time stands still at scale 0, so the sequence can finish only if its fades run on
    // unscaled time.
    Time::SetTimeScale(0.0f);
    old->Play();
    ASSERT_TRUE(StepUntil([&] { return !old; }));
    EXPECT_EQ(Count("start:Awake"), 2) << "left and loaded anew";
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Start");
    // The fresh first scene has a fresh, idle transition of its own.
    ASSERT_TRUE(transition);
    EXPECT_FALSE(transition->IsPlaying());
    EXPECT_EQ(FindObjectsOfType<SceneTransition>().size(), 1u);
}

TEST_F(SceneTransitionTest, RefusesToPlayWhatItCannotLoad) {
    transition->destinationScene = "Nowhere";
    transition->Play();
    EXPECT_FALSE(transition->IsPlaying());
    EXPECT_EQ(ErrorCount(), 1);

    transition->destinationScene = "Menu";
    // The destination is valid again, so the second error can come only from the inactive object.
    transition->gameObject()->SetActive(false);
    transition->Play();
    EXPECT_FALSE(transition->IsPlaying());
    EXPECT_EQ(ErrorCount(), 2);
    Step(120);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Start");
}

TEST_F(SceneTransitionTest, ATransitionCutOffMidwayStopsPlayingAndTakesItsScreenAlong) {
    InstallHandshake();
    transition->loadingScreen = nullptr;
    transition->loadingSceneName = "Loading";
    transition->Play();
    ASSERT_TRUE(StepUntil([&] { return transition->phase() == SceneTransition::Phase::Holding; }));
    // The object is switched off, not destroyed, so the handle stays valid and the phase can still
    // be read. The loading scene is checked a step later.
    transition->gameObject()->SetActive(false);
    EXPECT_FALSE(transition->IsPlaying());
    EXPECT_EQ(transition->phase(), SceneTransition::Phase::Idle);
    Step();
    EXPECT_EQ(GameObject::Find("LoadingCanvas"), nullptr);
}

TEST_F(SceneTransitionTest, BrokenHooksAreLoggedAndDoNotStrandThePlayer) {
    SceneTransition::Hooks().onLoadingSequenceStart.AddListener([] { throw std::runtime_error("reset"); });
    SceneTransition::Hooks().shouldHold = []() -> bool { throw std::runtime_error("hold"); };
    transition->Play();
    ASSERT_TRUE(StepUntil([&] { return Done(); }));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
    // One error comes from the start hook and one from shouldHold. A hold hook that throws counts
    // as a release, and the total of 2 shows that its failure is not logged again frame after
    // frame.
    EXPECT_EQ(ErrorCount(), 2) << ::testing::PrintToString(Lines(LogLevel::Error));
}
