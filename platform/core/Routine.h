#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

#include "platform/core/AsyncOperation.h"

namespace engine {

struct RoutineTask;

/// A routine: a C++20 coroutine that runs over frames, started with Behaviour::StartCoroutine.
/// Inside it, `co_await` one of the waits below, an AsyncOperation, or another Routine (which
/// then runs to its end first).
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineTask* task = nullptr;
        std::exception_ptr error;
        Routine get_return_object() { return Routine{Handle::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(h_); }
    /// Hands the coroutine frame over to the scheduler.
    Handle release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

    // Awaiting a routine runs it nested, right away.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent);
    void await_resume();

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { NextFrames, ScaledTime, RealTime, Condition, Operation };
    Kind kind = Kind::NextFrames;
    std::int64_t untilFrame = 0;  ///< NextFrames: resume in a frame numbered at least this.
    double until = 0.0;           ///< Scaled or real time to reach.
    std::function<bool()> ready;  ///< Condition: resume once it answers true.
    AsyncOperationPtr operation;  ///< Operation: resume once it is done.
};

namespace detail {
void SetWait(Routine::Handle h, RoutineWait wait);
RoutineWait FramesWait(int frames);
RoutineWait ScaledWait(float seconds);
RoutineWait RealWait(float seconds);

struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { SetWait(h, std::move(wait)); }
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Resume in the next frame's routine pass.
inline detail::WaitAwaiter NextFrame() { return {detail::FramesWait(1)}; }
/// Resume `frames` frames later (at least one).
inline detail::WaitAwaiter WaitFrames(int frames) { return {detail::FramesWait(frames)}; }
/// Resume once `seconds` of scaled game time have passed (waits while the time scale is 0).
inline detail::WaitAwaiter WaitForSeconds(float seconds) { return {detail::ScaledWait(seconds)}; }
/// Resume once `seconds` of real time have passed, whatever the time scale.
inline detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
    return {detail::RealWait(seconds)};
}
/// Resume in the first routine pass, from the next frame on, where the condition holds.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Condition;
    w.ready = std::move(condition);
    return {std::move(w)};
}
inline detail::WaitAwaiter WaitWhile(std::function<bool()> condition) {
    return WaitUntil([c = std::move(condition)] { return !c(); });
}
/// Resume once the operation is done (a null operation resumes the next frame).
inline detail::WaitAwaiter WaitFor(AsyncOperationPtr op) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Operation;
    w.operation = std::move(op);
    return {std::move(w)};
}

template <class Op>
    requires std::derived_from<Op, AsyncOperation>
detail::WaitAwaiter operator co_await(const std::shared_ptr<Op>& op) {
    return WaitFor(op);
}

/// Identifies a started routine, for StopCoroutine.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace engine
