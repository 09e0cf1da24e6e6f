// Routines: starting, resuming when their wait is over, stopping.
#include <exception>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/RoutineTask.h"

namespace engine {

// Timed, condition and operation waits need a frame later than waitFrame, so one already satisfied
// in frame 10 still resumes in frame 11 at the earliest.
bool Engine::TaskReady(const RoutineTask& t) {
    switch (t.wait.kind) {
        case RoutineWait::Kind::NextFrames: return frame_ >= t.wait.untilFrame;
        case RoutineWait::Kind::ScaledTime: return frame_ > t.waitFrame && time_ + 1e-7 >= t.wait.until;
        case RoutineWait::Kind::RealTime:
            return frame_ > t.waitFrame && clock_->Now() + 1e-7 >= t.wait.until;
        case RoutineWait::Kind::Condition: {
            if (frame_ <= t.waitFrame) return false;
            bool ready = false;
            // An empty predicate counts as ready. One that throws is logged and leaves ready
            // false, so it is asked again next frame.
            Guard(t.owner, "WaitUntil", [&] { ready = !t.wait.ready || t.wait.ready(); });
            return ready;
        }
        case RoutineWait::Kind::Operation:
            return frame_ > t.waitFrame && (!t.wait.operation || t.wait.operation->isDone());
    }
    return true;
}

void Engine::RoutinePass() {
    // Routines started during the pass have already run their first part, so they are left for the
    // next frame.
    const size_t n = tasks_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineTask& t = *tasks_[i];
        if (t.stack.empty()) continue;
        // The life token is checked before owner is touched, since the pointer may outlive the
        // behaviour.
        if (!t.life->alive || t.stopped) {
            DestroyTask(t);
            continue;
        }
        if (!t.owner->destroyRequested() && TaskReady(t)) ResumeTask(t);
    }
    std::erase_if(tasks_, [](const std::unique_ptr<RoutineTask>& t) { return t->stack.empty(); });
}

void Engine::ResumeTask(RoutineTask& t) {
    // While this is set, DestroyTask only marks the task: a coroutine frame may be destroyed only
    // while suspended.
    t.running = true;
    // The innermost frame resumes, but the task ends only when the root, at the front, is done.
    t.stack.back().resume();
    t.running = false;
    if (t.stopped) {
        DestroyTask(t);
        return;
    }
    Routine::Handle root = t.stack.front();
    if (root.done()) {
        if (root.promise().error) {
            try {
                std::rethrow_exception(root.promise().error);
            } catch (const std::exception& e) {
                LogException(t.owner, "routine", e.what());
            } catch (...) {
                LogException(t.owner, "routine", "unknown exception");
            }
        }
        DestroyTask(t);
    }
}

void Engine::DestroyTask(RoutineTask& t) {
    if (t.running) {
        t.stopped = true;  // destroyed once it suspends
        return;
    }
    if (!t.stack.empty()) {
        Routine::Handle root = t.stack.front();
        // Cleared before the frame goes, so a stop call made by a destructor inside it finds an
        // empty stack and cannot destroy it twice. The empty stack also tells RoutinePass to erase
        // the task.
        t.stack.clear();
        root.destroy();  // nested frames go with the parents that own them
    }
    t.stopped = true;
}

RoutineHandle Engine::StartRoutine(Behaviour* owner, std::string name, Routine routine) {
    if (!routine.valid()) return {};
    if (!owner->gameObject()->activeInHierarchy() || owner->destroyRequested()) {
        Log::Error("Coroutine '" + name + "' couldn't be started because the game object '" +
                   owner->gameObject()->name() + "' is inactive!");
        return {};
    }
    auto task = std::make_unique<RoutineTask>();
    task->id = nextTaskId_++;
    task->owner = owner;
    task->life = owner->lifeToken();
    task->name = std::move(name);
    Routine::Handle h = routine.release();
    // The task lives on the heap, so this pointer and ref below stay valid when tasks_ grows.
    h.promise().task = task.get();
    task->stack.push_back(h);
    RoutineTask& ref = *task;
    // Listed before it first runs, so that the routine can already be found and stopped by its own
    // first part.
    tasks_.push_back(std::move(task));
    ResumeTask(ref);  // the first part runs now
    // The id is returned even if the routine has already finished; stopping it then does nothing.
    return {ref.id};
}

void Engine::StopRoutines(const Behaviour* owner, std::string_view name, bool all) {
    for (auto& t : tasks_)
        if (t->owner == owner && !t->stack.empty() && (all || t->name == name)) DestroyTask(*t);
}

void Engine::StopRoutine(std::uint64_t id) {
    for (auto& t : tasks_)
        if (t->id == id && !t->stack.empty()) DestroyTask(*t);
}

// A routine that stopped itself but has not yet suspended is no longer reported.
bool Engine::HasRoutine(const Behaviour* owner, std::string_view name) const {
    for (auto& t : tasks_)
        if (t->owner == owner && !t->stack.empty() && !t->stopped && t->name == name) return true;
    return false;
}
}  // namespace engine
