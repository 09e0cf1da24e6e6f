// The frame loop: time, fixed steps, the behaviour passes and the module hooks.
#include <algorithm>
#include <bit>
#include <cmath>
#include <exception>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {

namespace {
constexpr double kFixedStep = 0.02;

size_t PassIndex(Behaviour::Pass pass) {
    return static_cast<size_t>(std::countr_zero(static_cast<unsigned>(pass)));
}
}  // namespace

int Engine::AddHook(FramePhase phase, std::function<void()> fn) {
    int id = nextHookId_++;
    hooks_.push_back({id, phase, std::move(fn)});
    return id;
}

void Engine::RemoveHook(int id) {
    std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void Engine::RunHooks(FramePhase phase) {
    for (size_t i = 0; i < hooks_.size(); ++i) {
        if (hooks_[i].phase != phase) continue;
        auto fn = hooks_[i].fn;  // a hook may add or remove hooks
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in engine module: ") + e.what());
        }
    }
}
void Engine::Step(float dtIn) {
    double dt = dtIn > 0 && std::isfinite(dtIn) ? dtIn : 0.0;
    ++frame_;
    clock_->OnFrame(dt);
    unscaledDelta_ = dt;
    unscaledTime_ += dt;
    delta_ = std::min(dt, static_cast<double>(1.0f / 3.0f)) * timeScale_;
    time_ += delta_;

    // Start runs before a behaviour's first FixedUpdate as well as before its first Update.
    StartPass();
    RunFixedSteps();
    StartPass();
    UpdatePass("Update", Behaviour::kUpdate, [](Behaviour& b) { b.Update(); });
    InvokePass();
    RoutinePass();
    RunHooks(FramePhase::AfterRoutines);
    UpdatePass("LateUpdate", Behaviour::kLateUpdate, [](Behaviour& b) { b.LateUpdate(); });
    RunHooks(FramePhase::Render);
    UpdatePass("OnGUI", Behaviour::kOnGUI, [](Behaviour& b) { b.OnGUI(); });
    EndOfFrame();
}

void Engine::RunFixedSteps() {
    accumulator_ += delta_;
    while (accumulator_ + 1e-9 >= kFixedStep) {
        accumulator_ -= kFixedStep;
        fixedTime_ += kFixedStep;
        inFixed_ = true;
        UpdatePass("FixedUpdate", Behaviour::kFixedUpdate, [](Behaviour& b) { b.FixedUpdate(); });
        RunHooks(FramePhase::FixedStep);
        inFixed_ = false;
    }
    if (accumulator_ < 0) accumulator_ = 0;
}

size_t Engine::passMemberCount(Behaviour::Pass pass) const {
    return passMembers_[PassIndex(pass)].size();
}

template <class F>
void Engine::UpdatePass(const char* what, Behaviour::Pass pass, F&& call) {
    // Index loop over the pass's members as they stood when it began: behaviours added during
    // the pass wait for the next one; destroyed ones are flagged and skipped until compaction.
    std::vector<Behaviour*>& members = passMembers_[PassIndex(pass)];
    const size_t n = members.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = members[i];
        if (!b->started_ || !b->enabled_ || b->destroyRequested() ||
            !b->gameObject()->activeInHierarchy())
            continue;
        try {
            call(*b);
        } catch (const std::exception& e) {
            LogException(b, what, e.what());
        } catch (...) {
            LogException(b, what, "unknown exception");
        }
    }
}

void Engine::StartPass() {
    if (pendingStart_.empty()) return;
    std::vector<Behaviour*> batch;
    batch.swap(pendingStart_);
    std::vector<Behaviour*> keep;
    for (Behaviour* b : batch) {
        if (!b->alive() || b->destroyRequested() || b->started_) continue;
        if (!b->isActiveAndEnabled()) {
            keep.push_back(b);
            continue;
        }
        b->started_ = true;
        Guard(b, "Start", [b] { b->Start(); });
    }
    // Entries queued during Start join the ones still waiting.
    keep.insert(keep.end(), pendingStart_.begin(), pendingStart_.end());
    pendingStart_.swap(keep);
}
void Engine::Broadcast(const char* what, const std::function<void(Behaviour&)>& fn) {
    std::vector<Behaviour*> snapshot = behaviours_;
    for (Behaviour* b : snapshot) {
        if (!b->alive() || b->destroyRequested() || !b->awoken_) continue;
        Guard(b, what, [&] { fn(*b); });
    }
}
}  // namespace engine
