/*
 * Drives game time, real time, delayed calls, coroutines and random numbers by stepping frames by
 * hand, so timing is exact and nothing sleeps. A default step is 1/60 second, and thus Step(30) is
 * half a second. Coroutines run up to their first wait inside StartCoroutine() and go on during
 * later steps, which is why the tick counts include one pass before any frame. Several of them
 * write through references to locals or to the host's log, so these must outlive the routine.
 */
#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

using namespace engine;
using testing_support::EngineFixture;

namespace {

class TimeAndRoutinesTest : public EngineFixture {};

// A bare behaviour to hang delayed calls and routines on. Its log records the order in which
// routine parts ran.
struct Host : Behaviour {
    std::vector<std::string> log;
};

TEST_F(TimeAndRoutinesTest, TimeScaleZeroStopsGameTimeButNotRealTime) {
    struct Counter : Behaviour {
        int fixed = 0;
        void FixedUpdate() override { ++fixed; }
    };
    auto* c = GameObject::Create("C")->AddComponent<Counter>();
    Step(30);
    float t = Time::time();
    float real = Time::realtimeSinceStartup();
    int fixed = c->fixed;
    EXPECT_NEAR(t, 0.5f, 1e-4f);

    Time::SetTimeScale(0);
    Step(60);
    // Exact equality is intended: at scale 0 a frame adds nothing at all, so there is no rounding
    // to allow for.
    EXPECT_EQ(Time::time(), t);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0f / 60, 1e-6f);
    EXPECT_EQ(c->fixed, fixed);
    EXPECT_NEAR(Time::realtimeSinceStartup(), real + 1.0f, 1e-3f);

    Time::SetTimeScale(2);
    Step(30);
    // 30 frames of 1/60 second at scale 2 make 1 second of game time, which holds 50 fixed updates
    // of 0.02 seconds.
    EXPECT_NEAR(Time::time(), t + 1.0f, 1e-4f);
    EXPECT_EQ(c->fixed, fixed + 50);
}

TEST_F(TimeAndRoutinesTest, InjectedClockDrivesRealTime) {
    auto clock = std::make_unique<SteppedClock>();
    // Keeps a plain pointer because ownership moves to the engine on the next line; it is valid as
    // long as the engine keeps this clock.
    SteppedClock* raw = clock.get();
    Engine::Get().SetClock(std::move(clock));
    raw->Advance(10);
    // The frame's 0.5 seconds also move the injected clock, on top of the 10 added by hand: 10.5.
    Step(1, 0.5f);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartupAsDouble(), 10.5);
}

TEST_F(TimeAndRoutinesTest, InvocationsOnceRepeatingCancelledAndPausedByTimeScale) {
    auto* h = GameObject::Create("H")->AddComponent<Host>();
    int once = 0, repeat = 0;
    h->Invoke("Once", 0.5f, [&] { ++once; });
    h->InvokeRepeating("Tick", 0.1f, 0.2f, [&] { ++repeat; });
    EXPECT_TRUE(h->IsInvoking("Once"));
    EXPECT_FALSE(h->IsInvoking("Other"));

    StepSeconds(0.45f);
    EXPECT_EQ(once, 0);
    EXPECT_EQ(repeat, 2);  // 0.1, 0.3
    // The total is now 0.55 seconds, past 0.5, where both the single call and the third repeat are
    // due.
    StepSeconds(0.1f);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(h->IsInvoking("Once"));

    Time::SetTimeScale(0);
    StepSeconds(2);
    EXPECT_EQ(repeat, 3);  // 0.5 came before the pause
    Time::SetTimeScale(1);
    h->CancelInvoke("Tick");
    StepSeconds(1);
    EXPECT_EQ(repeat, 3);
    // Without a name the question covers all pending calls, so both the finished and the cancelled
    // one must be gone.
    EXPECT_FALSE(h->IsInvoking());
}

TEST_F(TimeAndRoutinesTest, InvocationsDieWithTheirBehaviour) {
    GameObject* go = GameObject::Create("H");
    auto* h = go->AddComponent<Host>();
    int fired = 0;
    h->Invoke("Later", 0.1f, [&] { ++fired; });
    Destroy(go);
    StepSeconds(1);
    EXPECT_EQ(fired, 0);
}

// Passes through each kind of timed wait in turn and logs after it, so the last log line tells
// which wait is still holding.
Routine Waits(std::vector<std::string>& log) {
    log.push_back("begin");
    co_await NextFrame();
    log.push_back("frame " + std::to_string(Time::frameCount()));
    co_await WaitFrames(3);
    log.push_back("frame " + std::to_string(Time::frameCount()));
    co_await WaitForSeconds(1.0f);
    log.push_back("scaled");
    co_await WaitForSecondsRealtime(0.5f);
    log.push_back("real");
}

TEST_F(TimeAndRoutinesTest, RoutineRunsItsFirstPartAtOnceThenFollowsItsWaits) {
    auto* h = GameObject::Create("H")->AddComponent<Host>();
    Step(1);  // frame 1
    h->StartCoroutine("W", Waits(h->log));
    EXPECT_EQ(h->log, (std::vector<std::string>{"begin"}));
    Step(1);
    EXPECT_EQ(h->log.back(), "frame 2");
    // Resumed in frame 2, the routine waits 3 more frames: 2 + 3 = 5.
    Step(3);
    EXPECT_EQ(h->log.back(), "frame 5");

    // Scaled wait holds while paused; the real-time one does not care.
    Time::SetTimeScale(0);
    StepSeconds(3);
    EXPECT_EQ(h->log.back(), "frame 5");
    Time::SetTimeScale(1);
    // Slightly more than the full second, so that rounding in the summed frame times cannot leave
    // the wait just short.
    StepSeconds(1.02f);
    EXPECT_EQ(h->log.back(), "scaled");
    Time::SetTimeScale(0);
    StepSeconds(0.52f);
    EXPECT_EQ(h->log.back(), "real");
    EXPECT_FALSE(h->IsRoutineRunning("W"));
}

Routine Child(std::vector<std::string>& log) {
    log.push_back("child start");
    co_await NextFrame();
    log.push_back("child end");
}

// Waits on a routine, a condition and an operation in turn. The flag is a reference, so it sees
// the test's later change, while the shared pointer keeps the operation alive for as long as the
// routine holds it.
Routine Parent(std::vector<std::string>& log, bool& flag, AsyncOperationPtr op) {
    co_await Child(log);
    log.push_back("after child");
    co_await WaitUntil([&] { return flag; });
    log.push_back("flag");
    co_await op;
    log.push_back("op done");
}

TEST_F(TimeAndRoutinesTest, NestedRoutinesConditionsAndOperations) {
    auto* h = GameObject::Create("H")->AddComponent<Host>();
    bool flag = false;
    auto op = std::make_shared<AsyncOperation>();
    h->StartCoroutine("P", Parent(h->log, flag, op));
    EXPECT_EQ(h->log, (std::vector<std::string>{"child start"}));
    // One step is enough for both lines: when the child ends, the parent goes on in the same
    // frame.
    Step();
    EXPECT_EQ(h->log, (std::vector<std::string>{"child start", "child end", "after child"}));
    Step(5);
    EXPECT_EQ(h->log.back(), "after child");
    flag = true;
    Step();
    EXPECT_EQ(h->log.back(), "flag");
    Step(3);
    // The three steps before this had nothing to wake the routine; once the operation is complete,
    // the next step resumes it.
    op->Complete();
    Step();
    EXPECT_EQ(h->log.back(), "op done");
}

// Never ends by itself, so the count is one for the start plus one for each frame in which it was
// resumed.
Routine Forever(int& ticks) {
    while (true) {
        ++ticks;
        co_await NextFrame();
    }
}

TEST_F(TimeAndRoutinesTest, StopByNameStopsEveryRoutineOfThatName) {
    auto* h = GameObject::Create("H")->AddComponent<Host>();
    int a = 0, b = 0, other = 0;
    h->StartCoroutine("Loop", Forever(a));
    h->StartCoroutine("Loop", Forever(b));
    h->StartCoroutine("Other", Forever(other));
    Step(2);
    h->StopCoroutine("Loop");
    Step(2);
    // One pass at the start and two frames make 3. The other loop also gets the two frames after
    // the stop, which makes 5.
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(other, 5);
    EXPECT_FALSE(h->IsRoutineRunning("Loop"));
    EXPECT_TRUE(h->IsRoutineRunning("Other"));
}

TEST_F(TimeAndRoutinesTest, RoutinesStopOnDeactivationAndDestructionButNotOnDisable) {
    GameObject* go = GameObject::Create("H");
    auto* h = go->AddComponent<Host>();
    int ticks = 0;
    h->StartCoroutine("Loop", Forever(ticks));
    h->SetEnabled(false);
    Step(2);
    EXPECT_EQ(ticks, 3) << "disabling a behaviour keeps its routines";
    go->SetActive(false);
    Step(2);
    EXPECT_EQ(ticks, 3);

    go->SetActive(true);
    // Reactivating does not revive the old loop. The new one's first pass takes the count from 3
    // to 4, and Destroy() ends it before it is resumed.
    h->StartCoroutine("Loop", Forever(ticks));
    Destroy(go);
    Step(3);
    EXPECT_EQ(ticks, 4);

    // Starting on an inactive object is refused with an error.
    GameObject* off = GameObject::Create("Off");
    auto* h2 = off->AddComponent<Host>();
    off->SetActive(false);
    EXPECT_FALSE(h2->StartCoroutine("Loop", Forever(ticks)));
    EXPECT_EQ(ErrorCount(), 1);
}

// Asks for its own stop while it is running, and even before StartCoroutine() has returned. The
// running part may still reach its wait, but the second increment must not happen.
Routine StopsItself(Host* h, int& ticks) {
    ++ticks;
    h->StopCoroutine("Self");
    co_await NextFrame();
    ++ticks;
}

// Throws after a wait, so the exception arises inside a frame and not in StartCoroutine().
Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("routine failed");
}

TEST_F(TimeAndRoutinesTest, RoutineStoppingItselfAndThrowing) {
    auto* h = GameObject::Create("H")->AddComponent<Host>();
    int ticks = 0;
    h->StartCoroutine("Self", StopsItself(h, ticks));
    h->StartCoroutine("Bad", Throws());
    // Three frames but one error: a routine that threw is finished and is not resumed.
    Step(3);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_TRUE(Log::Contains("routine failed"));
}

TEST_F(TimeAndRoutinesTest, RandomIsSeedable) {
    Random::InitState(7);
    std::vector<int> first;
    for (int i = 0; i < 5; ++i) first.push_back(Random::Range(0, 100));
    Random::InitState(7);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::Range(0, 100), first[i]);
    EXPECT_EQ(Random::Range(3, 3), 3);
    for (int i = 0; i < 100; ++i) {
        // For ints the upper bound is left out, so 0 to 2 gives 0 or 1, while equal bounds return
        // that value. For floats the check allows the upper bound.
        int r = Random::Range(0, 2);
        EXPECT_TRUE(r == 0 || r == 1);
        float f = Random::Range(1.0f, 2.0f);
        EXPECT_TRUE(f >= 1.0f && f <= 2.0f);
    }
}

TEST_F(TimeAndRoutinesTest, ANewEngineSeedsItsNumbersFromTheEntropySource) {
    auto draws = [] {
        std::vector<int> out;
        for (int i = 0; i < 8; ++i) out.push_back(Random::Range(0, 1000000));
        return out;
    };
    Random::InitState(4242);
    const std::vector<int> seeded = draws();

    int asked = 0;
    // Set before the reset, because the new engine takes its seed from this source. The counter
    // shows that it is asked once, not again for later draws.
    Random::SetEntropySource([&asked] {
        ++asked;
        return 4242u;
    });
    Engine::Reset();
    EXPECT_EQ(Random::seed(), 4242u);
    EXPECT_EQ(draws(), seeded) << "the launch draws from the entropy's seed";
    EXPECT_EQ(asked, 1);

    Random::SetEntropySource([] { return 99u; });
    Engine::Reset();
    EXPECT_EQ(Random::seed(), 99u);
    // Compares eight draws from a range of a million, so two different seeds agreeing by chance is
    // practically ruled out.
    EXPECT_NE(draws(), seeded);
    Random::InitState(4242);
    EXPECT_EQ(Random::seed(), 4242u);
    EXPECT_EQ(draws(), seeded) << "a seed set later wins over the launch's";
}

}  // namespace
