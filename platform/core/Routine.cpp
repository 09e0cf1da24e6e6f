/*
 * Moves control between nested coroutines and records what a routine waits for. Awaiting a Routine
 * pushes its handle on the task's stack and jumps into it; its end pops it and jumps back to the
 * parent. A wait is stored in the task that all nesting levels share, so the scheduler has one
 * record to test.
 */
#include "platform/core/Routine.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/RoutineTask.h"

namespace engine {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) {
    RoutineTask* task = parent.promise().task;
    h_.promise().task = task;
    if (task) task->stack.push_back(h_);
    return h_;
}

void Routine::await_resume() {
    // An error stored by the nested routine surfaces here, inside the parent's co_await.
    if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    RoutineTask* task = h.promise().task;
    // A nested routine's end resumes its parent at once; the root's end returns to the
    // scheduler, which finds it done.
    if (task && task->stack.size() > 1 && task->stack.back() == h) {
        // Only the handle leaves the stack; the parent's Routine object still owns the frame.
        task->stack.pop_back();
        return task->stack.back();
    }
    return std::noop_coroutine();
}

namespace detail {

void SetWait(Routine::Handle h, RoutineWait wait) {
    RoutineTask* task = h.promise().task;
    if (!task) return;
    task->wait = std::move(wait);
    task->waitFrame = Engine::Get().frameCount();
}

RoutineWait FramesWait(int frames) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::NextFrames;
    // In frame 100, 3 gives 103, while 0 or less gives 101.
    w.untilFrame = Engine::Get().frameCount() + std::max(1, frames);
    return w;
}

RoutineWait ScaledWait(float seconds) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::ScaledTime;
    w.until = Engine::Get().time() + seconds;
    return w;
}

RoutineWait RealWait(float seconds) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::RealTime;
    w.until = Engine::Get().realtime() + seconds;
    return w;
}

}  // namespace detail

}  // namespace engine
