/*
 * Checks how tweens move values over time, from the easing curves up to playing, killing and
 * target lifetime. A tween is made through Tweens and does nothing until a frame is stepped; each
 * step then advances it, writes the value through its setter and calls its callbacks. Frames are
 * stepped by hand with fixed lengths, so the tests can name the exact frame in which something
 * happens. Tweens that end are dropped unless told to stay, and the count of active ones shows
 * whether any was left behind.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/tween/TweenService.h"
#include "platform/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testing_support::EngineFixture;
using testing_support::Recorder;

namespace {

class TweenTest : public EngineFixture {
protected:
    // Quarter-second frames add up exactly, so tweens end on known frames.
    void Quarters(int n) { Step(n, 0.25f); }
};

TEST_F(TweenTest, AFloatTweenEndsExactlyOnItsEndValueDurationAfterItWasMade) {
    float value = -1;
    int updates = 0, completes = 0;
    Tween t = Tweens::Float(0.1f, 0.7f, 1.0f, [&](float v) { value = v; })
                  .SetEase(Ease::InOutSine)
                  .OnUpdate([&] { ++updates; })
                  .OnComplete([&] { ++completes; });
    EXPECT_EQ(value, -1) << "nothing is written in the frame it is made";

    // The default frame is a sixtieth of a second, so a tween of one second must still be short of
    // its end after 59 steps and finish on the 60th.
    Step(59);
    EXPECT_LT(value, 0.7f);
    EXPECT_EQ(completes, 0);
    Step(1);
    // An exact comparison on purpose: the last write has to be the end value itself, not a sum of
    // start and distance that could be off by a rounding error.
    EXPECT_EQ(value, 0.7f);
    EXPECT_EQ(updates, 60);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive()) << "killed at the end";
    EXPECT_EQ(Tweens::ActiveCount(), 0);

    // Further frames must not reach the callbacks of a tween that has ended.
    Step(10);
    EXPECT_EQ(updates, 60);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, EasesFollowTheirCurves) {
    struct Case {
        Ease ease;
        float quarter, half;
    };
    // Values at a quarter and at half of the time. InOutSine at 0.25 is (1 - cos(pi/4)) / 2 =
    // 0.1464, and OutQuad is 1 - 0.75 * 0.75 = 0.4375.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.5f},
        {Ease::InOutSine, 0.14644661f, 0.5f},
        {Ease::InSine, 0.07612047f, 0.29289322f},
        {Ease::OutSine, 0.38268343f, 0.70710678f},
        {Ease::InQuad, 0.0625f, 0.25f},
        {Ease::OutQuad, 0.4375f, 0.75f},
        {Ease::InOutQuad, 0.125f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        // The ends have to be exact, and times outside 0 to 1 are held at the nearer end, so a
        // frame that runs past the duration cannot overshoot.
        EXPECT_EQ(EvaluateEase(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(EvaluateEase(c.ease, 1.0f), 1.0f);
        EXPECT_EQ(EvaluateEase(c.ease, -0.5f), 0.0f);
        EXPECT_EQ(EvaluateEase(c.ease, 1.5f), 1.0f);
        EXPECT_NEAR(EvaluateEase(c.ease, 0.25f), c.quarter, 1e-6f);
        EXPECT_NEAR(EvaluateEase(c.ease, 0.5f), c.half, 1e-6f);
    }

    std::vector<float> seen;
    // After one quarter the value is 8 * 0.4375 = 3.5, and after two it is 8 * 0.75 = 6.
    Tweens::Float(0, 8, 1, [&](float v) { seen.push_back(v); });  // default ease: OutQuad
    Quarters(2);
    EXPECT_EQ(seen, (std::vector<float>{3.5f, 6.0f}));
}

TEST_F(TweenTest, IntegerTweensRoundHalvesToEvenAndEndExactly) {
    std::vector<int> ones, threes, coins;
    Tweens::Int(0, 1, 1, [&](int v) { ones.push_back(v); }).SetEase(Ease::Linear);
    Tweens::Int(0, 3, 1, [&](int v) { threes.push_back(v); }).SetEase(Ease::Linear);
    // Negative values are rounded to the nearest as well and not cut towards zero. At three
    // quarters the value is about -219.67 and gives -220.
    Tweens::Int(-1500, 0, 1, [&](int v) { coins.push_back(v); }).SetEase(Ease::InOutSine);
    Quarters(4);
    EXPECT_EQ(ones, (std::vector<int>{0, 0, 1, 1}));     // 0.25, 0.5 -> 0, 0.75
    EXPECT_EQ(threes, (std::vector<int>{1, 2, 2, 3}));   // 0.75, 1.5 -> 2, 2.25
    EXPECT_EQ(coins, (std::vector<int>{-1280, -750, -220, 0}));
}

TEST_F(TweenTest, TweensWaitWhileTheTimeScaleIsZero) {
    float value = 0;
    int updates = 0;
    Tweens::Float(0, 1, 1, [&](float v) { value = v; }).SetEase(Ease::Linear).OnUpdate([&] {
        ++updates;
    });
    Quarters(2);
    EXPECT_EQ(value, 0.5f);
    // A time scale of 0 stops the updates too, so their count stays at 2. The half second already
    // played is kept, and two more quarters finish the tween.
    Time::SetTimeScale(0);
    Quarters(20);
    EXPECT_EQ(value, 0.5f);
    EXPECT_EQ(updates, 2);
    Time::SetTimeScale(1);
    Quarters(2);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, ADelayHoldsTheFirstStepAndTheStartIsReadAfterIt) {
    // The count-up pattern: made now, moving from 1 s to 2 s.
    float volume = 0.2f;
    std::vector<float> seen;
    // The start value is asked for through the getter when the delay ends, not when the tween is
    // made. From 0.6 to 1.0 the half-way value is therefore 0.8; a start of 0.2 would have given
    // 0.6.
    Tweens::To([&] { return volume; }, [&](float v) { volume = v; seen.push_back(v); }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetDelay(1.0f);
    Quarters(3);
    volume = 0.6f;  // changed during the delay: this is where it starts from
    Quarters(1);
    EXPECT_EQ(seen, (std::vector<float>{0.6f})) << "first step exactly at the end of the delay";
    Quarters(2);
    EXPECT_FLOAT_EQ(volume, 0.8f);
    Quarters(2);
    EXPECT_EQ(volume, 1.0f);
    // The steps fall at 1, 1.25, 1.5, 1.75 and 2 seconds. The first of them writes the start value
    // at the end of the delay.
    EXPECT_EQ(seen.size(), 5u);
}

TEST_F(TweenTest, OfTwoOverlappingTweensTheOneStartedLaterDecidesTheEndValue) {
    struct Case {
        const char* what;
        float first, second;
        int framesBetween;
    };
    // With 0 frames between, both tweens end in the same frame and the order of their writes
    // decides. With 2, the first ends on frame 4 and the second on frame 6. Higher and lower
    // targets rule out that simply the larger or smaller value wins.
    const Case cases[] = {
        {"later, lower, same frame", 0.5f, 0.1f, 0},
        {"later, higher, same frame", 0.1f, 0.5f, 0},
        {"later, lower, half way", 0.5f, 0.1f, 2},
        {"later, higher, half way", 0.1f, 0.5f, 2},
    };
    for (const Case& c : cases) {
        float volume = 0.3f;
        auto get = [&] { return volume; };
        auto set = [&](float v) { volume = v; };
        // A second tween on the same value does not replace the first; both keep writing until
        // they end.
        Tweens::To(get, set, c.first, 1).SetEase(Ease::InOutSine);
        Quarters(c.framesBetween);
        Tweens::To(get, set, c.second, 1).SetEase(Ease::InOutSine);
        Quarters(10);
        EXPECT_EQ(volume, c.second) << c.what;
        EXPECT_EQ(Tweens::ActiveCount(), 0) << c.what;
    }
}

TEST_F(TweenTest, TweensStepAfterRoutinesAndBeforeLateUpdate) {
    struct Host : Recorder {
        Host() : Recorder("host") {}
        // Empty, so that the number of fixed steps in a frame cannot show up in the expected
        // events.
        void FixedUpdate() override {}
        void Start() override {
            // The host is passed as a parameter because a coroutine copies its parameters into its
            // own frame. A capture would live in the lambda object, which is gone once this
            // statement ends.
            StartCoroutine("co", [](Host* self) -> Routine {
                for (;;) {
                    co_await NextFrame();
                    self->Add("routine");
                }
            }(this));
        }
    };
    auto* host = GameObject::Create("Host")->AddComponent<Host>();
    // Ten seconds long, so it is still running in both recorded frames.
    Tweens::Float(0, 1, 10, [host](float) { host->Add("tween"); });  // made before frame 1
    // Drops whatever was recorded while the objects were set up, leaving only the two frames
    // below.
    Recorder::Events().clear();
    Step(2);
    // The routine is missing from the first frame because it begins by waiting for the next one.
    // The second frame shows the full order: Update, routine, tween, LateUpdate.
    EXPECT_EQ(Recorder::Events(),
              (std::vector<std::string>{"host:Update", "host:tween", "host:LateUpdate",
                                        "host:Update", "host:routine", "host:tween",
                                        "host:LateUpdate"}));
}

TEST_F(TweenTest, PlayForwardAndBackwardByIdentifierDriveAReplayableTween) {
    // A barrier whose opening move is made paused, kept after it ends and played by name.
    auto* barrier = GameObject::Create("Barrier")->transform();
    barrier->SetLocalPosition({0, 0, 5});
    Tween open = Tweens::DoLocalMove(barrier, {0, 3, 5}, 1)
                     .SetEase(Ease::Linear)
                     .SetId("ToggleBarrier7")
                     .SetAutoKill(false)
                     .Pause();
    float other = 0;
    Tweens::Float(0, 1, 1, [&](float v) { other = v; }).SetId("ToggleBarrier8").Pause();

    // The result counts the tweens with this identifier, not those that have any way to go, so it
    // is 1 even though the barrier stays put.
    EXPECT_EQ(Tweens::PlayBackward("ToggleBarrier7"), 1);  // not left its start: nothing
    Quarters(4);
    EXPECT_EQ(barrier->localPosition(), Vector3(0, 0, 5));

    EXPECT_EQ(Tweens::PlayForward("ToggleBarrier7"), 1);
    Quarters(4);
    EXPECT_EQ(barrier->localPosition(), Vector3(0, 3, 5));
    EXPECT_TRUE(open.IsActive());
    // With automatic killing off, a tween that has reached its end is both active and complete,
    // and can be played again.
    EXPECT_TRUE(open.IsComplete());
    EXPECT_EQ(other, 0.0f) << "another identifier is not played";

    Tweens::PlayForward("ToggleBarrier7");  // already open: nothing
    Tweens::PlayBackward("ToggleBarrier7");
    Quarters(1);
    // One quarter back from the top leaves 3 * 0.75 = 2.25. Playing forward again goes on from
    // there, so a single quarter brings it back to 3.
    EXPECT_EQ(barrier->localPosition(), Vector3(0, 2.25f, 5));
    Tweens::PlayForward("ToggleBarrier7");  // turned round half way
    Quarters(1);
    EXPECT_EQ(barrier->localPosition(), Vector3(0, 3, 5));
    Tweens::PlayBackward("ToggleBarrier7");
    // Six quarters for a way of four: the barrier stops at its start. Arriving there neither kills
    // the tween nor makes it complete.
    Quarters(6);
    EXPECT_EQ(barrier->localPosition(), Vector3(0, 0, 5));
    EXPECT_TRUE(open.IsActive());
    EXPECT_FALSE(open.IsComplete());

    EXPECT_EQ(Tweens::PlayForward("NoSuchTween"), 0);
}

TEST_F(TweenTest, AllTweensOfAnIdentifierPlayTogether) {
    auto* left = GameObject::Create("Left")->transform();
    auto* right = GameObject::Create("Right")->transform();
    for (Transform* t : {left, right})
        Tweens::DoLocalMove(t, {0, 1, 0}, 0.5f).SetId("Gate").SetAutoKill(false).Pause();
    EXPECT_EQ(Tweens::PlayForward("Gate"), 2);
    Quarters(2);
    EXPECT_EQ(left->localPosition(), Vector3(0, 1, 0));
    EXPECT_EQ(right->localPosition(), Vector3(0, 1, 0));
    // Kill by identifier also removes tweens that are kept after their end, so playing the name
    // afterwards finds none.
    EXPECT_EQ(Tweens::Kill("Gate"), 2);
    EXPECT_EQ(Tweens::PlayBackward("Gate"), 0);
}

TEST_F(TweenTest, ADestroyedTargetStopsItsTween) {
    struct Owner : Behaviour {
        float distance = 0;
    };
    auto* mover = GameObject::Create("Mover");
    auto* owner = GameObject::Create("Owner")->AddComponent<Owner>();
    int moves = 0, sets = 0, completes = 0;
    // No target is set here; a move is tied to the transform it moves.
    Tweens::DoLocalMove(mover->transform(), {10, 0, 0}, 1).OnUpdate([&] { ++moves; });
    // The getter and setter use a plain pointer to the owner, which the tween cannot watch by
    // itself. SetTarget ties it to the owner's life, so the pointer is not used once the owner is
    // gone.
    Tween fade = Tweens::To([owner] { return owner->distance; },
                            [owner, &sets](float v) { owner->distance = v; ++sets; }, 5, 1)
                     .SetTarget(Ref<Owner>(owner))
                     .OnComplete([&] { ++completes; });

    Quarters(1);
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(sets, 1);
    Destroy(mover);
    Destroy(owner->gameObject());
    Quarters(1);  // still alive during this frame's tween step; gone at its end
    Quarters(4);
    // One step before and one during the frame of the destruction. The tween is then dropped
    // without its completion callback, since it did not reach its end.
    EXPECT_EQ(moves, 2);
    EXPECT_EQ(sets, 2);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(TweenTest, ATweenBoundToAnAlreadyDestroyedTargetNeverRuns) {
    auto* owner = GameObject::Create("Owner")->AddComponent<Recorder>();
    Ref<Recorder> ref(owner);
    // Destroys at once and not at the end of the frame, so the target is already gone when the
    // tween is bound to it.
    DestroyImmediate(owner->gameObject());
    int sets = 0;
    // A target that is gone is not the same as no target: the tween is dropped before its first
    // write.
    Tween t = Tweens::Float(0, 1, 1, [&](float) { ++sets; }).SetTarget(ref);
    Quarters(8);
    EXPECT_EQ(sets, 0);
    EXPECT_FALSE(t.IsActive());
}

// A barrier kept paused for the next vehicle goes with its scene, not at its next play.
TEST_F(TweenTest, APausedTweenGoesWithItsTarget) {
    auto* arm = GameObject::Create("Arm");
    int sets = 0;
    Tween t = Tweens::Float(0, 1, 1, [&](float) { ++sets; }).SetId("Arm").SetAutoKill(false).SetTarget(arm).Pause();
    Quarters(2);
    // A paused tween still counts as active, so nothing but its target's end can clear it away
    // here.
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    Destroy(arm);
    Quarters(2);  // gone at the end of the first frame, dropped in the next
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    EXPECT_EQ(Tweens::PlayForward("Arm"), 0);
    Quarters(8);
    EXPECT_EQ(sets, 0);
}

TEST_F(TweenTest, KillStopsWhereItIsUnlessAskedToComplete) {
    float a = 0, b = 0;
    int aDone = 0, bDone = 0;
    Tween ta = Tweens::Float(0, 1, 1, [&](float v) { a = v; })
                   .SetEase(Ease::Linear)
                   .OnComplete([&] { ++aDone; });
    Tween tb = Tweens::Float(0, 1, 1, [&](float v) { b = v; })
                   .SetEase(Ease::Linear)
                   .OnComplete([&] { ++bDone; });
    Quarters(1);
    ta.Kill();
    // Kill with true writes the end value and calls the completion callback within the call,
    // before any further frame. Without it, the value stays at the 0.25 last written and no
    // completion is reported.
    tb.Kill(true);
    EXPECT_EQ(a, 0.25f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(aDone, 0);
    EXPECT_EQ(bDone, 1);
    Quarters(4);
    EXPECT_EQ(a, 0.25f);
    EXPECT_EQ(bDone, 1);
    EXPECT_FALSE(ta.IsActive());
    Tween none;
    none.Kill();  // an empty handle ignores calls
    EXPECT_FALSE(none.IsActive());
}

TEST_F(TweenTest, ACallbackHoldingItsOwnHandleDoesNotKeepTheTweenAlive) {
    std::weak_ptr<Tween::State> watch;
    int completes = 0;
    {
        Tween t = Tweens::Float(0, 1, 0.5f, [](float) {});
        // The callback holds a handle to the tween that owns the callback, a circle that would
        // keep both alive for good unless the tween lets go of its callbacks when it ends.
        t.OnComplete([t, &completes] { completes += t.IsComplete() ? 1 : 0; });
        // A weak pointer, so watching does not itself keep the state alive. The local handle goes
        // with this block, which leaves the callback's copy as the one handle the test still has.
        watch = t.state();
    }
    Quarters(3);
    // One completion, counted only if the tween already reports itself complete inside its own
    // callback.
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(watch.expired());
}

TEST_F(TweenTest, AThrowingCallbackKillsOnlyItsOwnTween) {
    float other = 0;
    // The exception is caught and logged. The tween dies at its first step, so the message appears
    // once and not on each of the four frames.
    Tween bad = Tweens::Float(0, 1, 1, [](float) { throw std::runtime_error("bad step"); });
    Tweens::Float(0, 1, 1, [&](float v) { other = v; });
    Quarters(4);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_EQ(other, 1.0f);
    EXPECT_EQ(Log::Count(LogLevel::Error, "bad step"), 1);
}

TEST_F(TweenTest, ZeroAndNegativeDurationsEndAtTheFirstStep) {
    float value = 0;
    int completes = 0;
    Tweens::Float(0, 4, 0, [&](float v) { value = v; }).OnComplete([&] { ++completes; });
    // Adds instead of assigning, so the result also shows the number and order of writes: the
    // first tween writes 4, then this one adds 2 exactly once, giving 6.
    Tweens::Float(0, 2, -1, [&](float v) { value += v; });
    Step();
    EXPECT_EQ(value, 6.0f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, DoLocalMoveWithoutATransformWarnsAndGivesAnEmptyHandle) {
    // A missing transform is reported with a warning, and the caller gets a handle that can be
    // asked about its state like any other.
    Tween t = Tweens::DoLocalMove(nullptr, {1, 2, 3}, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(WarningCount(), 1);
}

}  // namespace
