/*
 * Drives the engine frame by frame and checks which messages behaviours get, and in what order, as
 * objects are created, switched on and off, destroyed or told to quit. Recorder adds a line such
 * as "rec:Update" to one shared list for each message it records, and the tests compare that list
 * after stepping. Setup adds lines too, so tests clear the list before the part they check. Step
 * takes a number of frames and the time of one frame, which decides whether a FixedUpdate falls
 * into it.
 */
#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

using namespace engine;
using testing_support::EngineFixture;
using testing_support::Recorder;

namespace {

using Events = std::vector<std::string>;

// Only the lines of one kind, to read timelines without per-frame noise.
Events Without(const Events& all, std::initializer_list<std::string> drop) {
    Events out;
    for (auto& e : all) {
        bool skip = false;
        // The colon makes the whole message name count: dropping "Update" removes "rec:Update" but
        // keeps "rec:LateUpdate" and "rec:FixedUpdate".
        for (auto& d : drop)
            if (e.ends_with(":" + d)) skip = true;
        if (!skip) out.push_back(e);
    }
    return out;
}

class LifecycleTest : public EngineFixture {};

TEST_F(LifecycleTest, AddComponentRunsAwakeAndOnEnableAtOnceThenStartBeforeFirstUpdate) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Recorder>();
    EXPECT_EQ(Recorder::Events(), (Events{"rec:Awake", "rec:OnEnable"}));

    Step(1, 0.01f);  // shorter than a fixed step: no FixedUpdate yet
    EXPECT_EQ(Recorder::Events(),
              (Events{"rec:Awake", "rec:OnEnable", "rec:Start", "rec:Update", "rec:LateUpdate"}));

    Recorder::Events().clear();
    Destroy(go);
    EXPECT_TRUE(Recorder::Events().empty()) << "destruction waits for the end of the frame";
    Step(1, 0.01f);
    // Marked objects get no more frame messages, only their farewells at the end.
    EXPECT_EQ(Recorder::Events(), (Events{"rec:OnDisable", "rec:OnDestroy"}));
}

TEST_F(LifecycleTest, FixedUpdateCountFollowsTheFrameTime) {
    struct Case {
        float dt;
        int frames;
        int fixed;
    };
    // The counts follow from a fixed step of 0.02 s, with the remainder carried over between
    // frames. One frame of 0.1 s holds 5 steps, 60 frames of 1/60 s hold 50, and three frames of
    // 0.01 s hold 1 with 0.01 s left.
    for (Case c : {Case{0.1f, 1, 5}, Case{0.02f, 10, 10}, Case{1.0f / 60, 60, 50},
                   Case{0.01f, 3, 1}, Case{0.05f, 2, 5}}) {
        // Rounds must not add up: time left over or a Recorder still alive from the last case
        // would change the count.
        Engine::Reset();
        Recorder::Events().clear();
        GameObject::Create("A")->AddComponent<Recorder>();
        Step(c.frames, c.dt);
        int fixed = 0;
        for (auto& e : Recorder::Events()) fixed += e == "rec:FixedUpdate";
        EXPECT_EQ(fixed, c.fixed) << "dt " << c.dt << " x " << c.frames;
    }
}

TEST_F(LifecycleTest, InactiveObjectsAndDisabledBehavioursGetNoFrameMessages) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(parent->transform());
    child->AddComponent<Recorder>("child");
    auto* disabled = GameObject::Create("B")->AddComponent<Recorder>("off");
    disabled->SetEnabled(false);
    // Lets the child get its Start now, so that the end of the test can show it isn't sent again.
    // The disabled one gets none yet.
    Step();
    Recorder::Events().clear();

    parent->SetActive(false);
    // The parent's state reaches the child through the hierarchy, while the child's own flag stays
    // true. That flag is why the child comes back by itself when the parent is switched on.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(Recorder::Events(), (Events{"child:OnDisable"}));
    Recorder::Events().clear();
    Step(3, 0.02f);
    EXPECT_TRUE(Recorder::Events().empty());

    parent->SetActive(true);
    EXPECT_EQ(Recorder::Events(), (Events{"child:OnEnable"}));
    disabled->SetEnabled(true);
    // Drops what enabling sent, so only the next frame is compared. In it, Start for the newly
    // enabled one comes before the Update of either.
    Recorder::Events().clear();
    Step(1, 0.01f);
    // The late-enabled one starts now; the child started before and does not start again.
    EXPECT_EQ(Without(Recorder::Events(), {"FixedUpdate"}),
              (Events{"off:Start", "child:Update", "off:Update", "child:LateUpdate", "off:LateUpdate"}));
}

TEST_F(LifecycleTest, AwakeWaitsForTheFirstActivation) {
    GameObject* go = GameObject::Create("A");
    // Has to come before AddComponent, which would otherwise send Awake at once.
    go->SetActive(false);
    go->AddComponent<Recorder>();
    EXPECT_TRUE(Recorder::Events().empty());
    Step();
    EXPECT_TRUE(Recorder::Events().empty());
    go->SetActive(true);
    EXPECT_EQ(Recorder::Events(), (Events{"rec:Awake", "rec:OnEnable"}));

    // Destroying a never-activated behaviour sends nothing.
    GameObject* sleeper = GameObject::Create("S");
    sleeper->SetActive(false);
    sleeper->AddComponent<Recorder>("s");
    Recorder::Events().clear();
    Destroy(sleeper);
    Step();
    // The first Recorder is still active and gets frame messages during this Step. With those
    // dropped, a line left over would be a wake-up or farewell sent to the sleeper.
    EXPECT_EQ(Without(Recorder::Events(), {"Start", "Update", "LateUpdate", "FixedUpdate"}), Events{});
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Behaviour {
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            // Awake and OnEnable come inside this call, in the middle of the Update pass. Start
            // waits for the next frame, and so does LateUpdate, although that pass is still to
            // come in this one.
            GameObject::Create("Late")->AddComponent<Recorder>("late");
        }
    };
    GameObject::Create("Spawner")->AddComponent<Spawner>();
    Step(1, 0.01f);
    EXPECT_EQ(Recorder::Events(), (Events{"late:Awake", "late:OnEnable"}));
    Recorder::Events().clear();
    Step(1, 0.01f);
    EXPECT_EQ(Without(Recorder::Events(), {"FixedUpdate"}),
              (Events{"late:Start", "late:Update", "late:LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyedDuringAPassGetsNoFurtherMessages) {
    struct Killer : Behaviour {
        GameObject* victim = nullptr;
        void Update() override {
            if (victim) Destroy(victim);
            // Cleared so that a later frame doesn't destroy the same object again, which would log
            // a warning.
            victim = nullptr;
        }
    };
    // Created before the victim, so its Update runs first. The victim's turn in the same pass is
    // still to come and has to be skipped.
    auto* killer = GameObject::Create("K")->AddComponent<Killer>();
    GameObject* victim = GameObject::Create("V");
    victim->AddComponent<Recorder>("v");
    Step(1, 0.01f);
    Recorder::Events().clear();
    // Set after a first frame, so the victim has already started and would get Update if it were
    // not marked. The two frames of 0.01 s add up to one fixed step, which falls in the second.
    killer->victim = victim;
    Step(1, 0.01f);
    // The victim's fixed step came before the killer's Update; nothing after the kill.
    EXPECT_EQ(Without(Recorder::Events(), {"FixedUpdate"}), (Events{"v:OnDisable", "v:OnDestroy"}));
}

// Behaviours whose class does not override a pass's message are not visited by that pass.
TEST_F(LifecycleTest, EachPassVisitsOnlyTheBehavioursThatOverrideItsMessage) {
    // The four classes differ in how they come by an override: none, their own, one inherited
    // along with their own, and a private one. PassesOf works from the class alone, so no object
    // is needed for the table.
    struct Quiet : Behaviour {};
    struct LateOnly : Behaviour {
        void LateUpdate() override {}
    };
    struct LateAndGui : LateOnly {
        void OnGUI() override {}
    };
    class Hidden : public Behaviour {
        void Update() override {}
    };
    using P = Behaviour::Pass;
    struct Case {
        const char* name;
        unsigned passes;
        unsigned expected;
    };
    const Case cases[] = {
        {"none", Behaviour::PassesOf<Quiet>(), 0u},
        {"one", Behaviour::PassesOf<LateOnly>(), P::kLateUpdate},
        {"inherited and own", Behaviour::PassesOf<LateAndGui>(), P::kLateUpdate | P::kOnGUI},
        {"private override", Behaviour::PassesOf<Hidden>(), P::kUpdate},
        {"all", Behaviour::PassesOf<Recorder>(), P::kFixedUpdate | P::kUpdate | P::kLateUpdate},
    };
    for (const Case& c : cases) EXPECT_EQ(c.passes, c.expected) << c.name;

    GameObject* go = GameObject::Create("A");
    go->AddComponent<Quiet>();
    auto* late = go->AddComponent<LateOnly>();
    go->AddComponent<Hidden>();
    // Counts the members of one pass. The object carries Quiet, LateOnly and Hidden, so Update and
    // LateUpdate have one member each and the other two passes none.
    auto count = [](P pass) { return Engine::Get().passMemberCount(pass); };
    EXPECT_EQ(count(P::kFixedUpdate), 0u);
    EXPECT_EQ(count(P::kUpdate), 1u);
    EXPECT_EQ(count(P::kLateUpdate), 1u);
    EXPECT_EQ(count(P::kOnGUI), 0u);
    Destroy(late);
    // The member leaves its pass once the frame has ended, not in Destroy itself.
    Step();
    EXPECT_EQ(count(P::kLateUpdate), 0u) << "a destroyed member leaves its pass";
    EXPECT_EQ(count(P::kUpdate), 1u);
}

TEST_F(LifecycleTest, PassesKeepTheRegistrationOrderAroundBehavioursThatSkipThem) {
    struct UpdateOnly : Behaviour {
        void Update() override { Recorder::Events().push_back("mid:Update"); }
    };
    GameObject::Create("A")->AddComponent<Recorder>("a");
    GameObject::Create("B")->AddComponent<UpdateOnly>();
    GameObject::Create("C")->AddComponent<Recorder>("c");
    // Gets Start out of the way. At 0.02 s a frame holds one fixed step, so the next frame shows
    // each pass once.
    Step(1, 0.02f);
    Recorder::Events().clear();
    Step(1, 0.02f);
    EXPECT_EQ(Recorder::Events(), (Events{"a:FixedUpdate", "c:FixedUpdate", "a:Update",
                                          "mid:Update", "c:Update", "a:LateUpdate",
                                          "c:LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyTwiceWarnsOnceAndDestroysOnce) {
    GameObject* go = GameObject::Create("Twice");
    go->AddComponent<Recorder>();
    Destroy(go);
    // The object is still there, only marked, because destruction waits for the end of the frame.
    // This second call logs the warning and changes nothing else.
    Destroy(go);
    Step();
    EXPECT_EQ(WarningCount(), 1);
    EXPECT_TRUE(Log::Contains("'Twice' is already being destroyed"));
    int destroys = 0;
    for (auto& e : Recorder::Events()) destroys += e == "rec:OnDestroy";
    EXPECT_EQ(destroys, 1);
}

TEST_F(LifecycleTest, DestroyingAParentTakesItsChildren) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C");
    child->transform()->SetParent(parent->transform());
    child->AddComponent<Recorder>("c");
    // A Ref can be asked after the object is gone and then tests false; the plain child pointer
    // must not be used after the Step.
    Ref<GameObject> childRef(child);
    Destroy(parent);
    Step();
    EXPECT_FALSE(childRef);
    EXPECT_EQ(GameObject::Find("C"), nullptr);
    EXPECT_EQ(Engine::Get().objects().size(), 0u);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
    GameObject* go = GameObject::Create("Later");
    Ref<GameObject> ref(go);
    Destroy(go, 0.5f);
    // 0.4 s is short of the 0.5 s delay; the next 0.2 s bring the total to 0.6 s and past it.
    StepSeconds(0.4f);
    EXPECT_TRUE(ref);
    StepSeconds(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheObject) {
    GameObject* go = GameObject::Create("A");
    auto* rec = go->AddComponent<Recorder>();
    Ref<Recorder> ref(rec);
    Destroy(rec);
    // The lookup fails from the moment of the call, while the component itself lasts until the
    // frame ends.
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr) << "gone from lookups at once";
    Step();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(go->alive());
    Destroy(go->transform());
    EXPECT_EQ(ErrorCount(), 1) << "the transform can't be destroyed alone";
}

TEST_F(LifecycleTest, ApplicationPauseAndQuitReachEveryBehaviour) {
    GameObject::Create("A")->AddComponent<Recorder>("a");
    auto* b = GameObject::Create("B")->AddComponent<Recorder>("b");
    // Pause and quit still reach b, unlike the frame messages, which a disabled behaviour doesn't
    // get.
    b->SetEnabled(false);
    Recorder::Events().clear();
    Application::NotifyPause(true);
    Application::NotifyPause(false);
    Application::Quit();
    // Two pause notices to two behaviours. Quit has so far only been asked for and adds its two
    // lines at the end of the next frame, which makes six.
    EXPECT_EQ(Recorder::Events().size(), 4u) << "quit waits for the end of the frame";
    Step(1, 0.01f);
    Events notices = Without(Recorder::Events(), {"Start", "Update", "LateUpdate"});
    EXPECT_EQ(notices, (Events{"a:Pause:true", "b:Pause:true", "a:Pause:false", "b:Pause:false",
                               "a:Quit", "b:Quit"}));
    EXPECT_TRUE(Application::isQuitting());
    Application::NotifyQuit();  // once per run
    EXPECT_EQ(Without(Recorder::Events(), {"Start", "Update", "LateUpdate"}).size(), 6u);
}

TEST_F(LifecycleTest, ExceptionInAMessageIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Behaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    GameObject::Create("T")->AddComponent<Thrower>();
    // Created after the thrower, so its Update comes later in the same pass. Ending with its
    // LateUpdate shows that the frame went on to the next pass after the exception.
    GameObject::Create("R")->AddComponent<Recorder>();
    Step(1, 0.01f);
    EXPECT_EQ(ErrorCount(), 1);
    // The log names the class and the message that threw, next to the exception's own text.
    EXPECT_TRUE(Log::Contains("Thrower.Update"));
    EXPECT_TRUE(Log::Contains("boom"));
    EXPECT_EQ(Recorder::Events().back(), "rec:LateUpdate");
}

}  // namespace
