/*
 * Owns the objects, scenes, timers and routines and moves them on one frame at a time. Step
 * advances the clocks, runs the message passes, timers, routines and hooks in a fixed order, and
 * ends with EndOfFrame, which delivers a quit, does scene work and carries out queued destruction.
 * Handlers may change the registries midway, so these are walked by index or from copies, and
 * removals are often only marked until a pass is over. Destroyed objects stay allocated until
 * FlushDestroys or the teardown, so pointers held within a frame can still be asked whether they
 * are alive.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/Behaviour.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/RoutineTask.h"
#include "platform/core/TypeName.h"

namespace engine {

namespace {
std::unique_ptr<Engine>& Slot() {
    static std::unique_ptr<Engine> engine;
    return engine;
}

// Dereferencing inside typeid gives the derived class, so the log names the concrete behaviour.
void LogException(Behaviour* b, const char* what, const char* message) {
    std::string who = b ? PlainTypeName(typeid(*b)) : std::string("?");
    std::string obj = b && b->gameObject() ? b->gameObject()->name() : std::string("?");
    Log::Error(std::string("Exception in ") + who + "." + what + " on '" + obj + "': " + message);
}

// Pre-order list of a hierarchy.
void Collect(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* child : go->transform()->children()) Collect(child->gameObject(), out);
}

// Seconds of scaled game time per FixedUpdate, which makes 50 steps per second.
constexpr double kFixedStep = 0.02;
}  // namespace

Engine& Engine::Get() {
    auto& slot = Slot();
    if (!slot) slot.reset(new Engine());
    return *slot;
}

void Engine::Reset() {
    auto& slot = Slot();
    if (slot) {
        // Runs while the slot still holds this engine: OnDisable and OnDestroy handlers may call
        // Engine::Get(), which would build a new engine if the slot were empty.
        slot->TeardownAll();
        slot.reset();
    }
    slot.reset(new Engine());
}

// Starts with one loaded scene already active, so objects can be created before a scene is loaded.
Engine::Engine() : clock_(std::make_unique<SteppedClock>()) {
    auto untitled = std::make_shared<SceneRecord>();
    untitled->name = "Untitled";
    untitled->loaded = true;
    untitled->handle = nextSceneHandle++;
    loadedScenes.push_back(untitled);
    activeScene = untitled;
}

Engine::~Engine() = default;

void Engine::TeardownAll() {
    // Routines first, so no frame of them outlives the objects they point at.
    for (auto& t : tasks_) DestroyTask(*t);
    tasks_.clear();
    std::vector<GameObject*> roots;
    // Only roots are gathered, since DestroyHierarchy takes the children along.
    for (auto& go : objects_)
        if (go->alive() && !go->transform()->parent()) roots.push_back(go.get());
    // Asked again here, because a handler of an earlier root may have destroyed a later one.
    for (GameObject* go : roots)
        if (go->alive()) DestroyHierarchy(go, true);
    // Handlers run above may have started routines on roots that were still standing, so the list
    // is emptied a second time.
    for (auto& t : tasks_) DestroyTask(*t);
    tasks_.clear();
    invocations_.clear();
    Compact();
    graveyard_.clear();
    componentGraveyard_.clear();
    objects_.clear();
    resources.clear();
    hooks_.clear();
    // Last, since handlers run during the teardown may still ask for a service.
    services_.clear();
}

void Engine::SetClock(std::unique_ptr<IClock> clock) {
    // Null is ignored, because Step and the real-time waits use clock_ without a check.
    if (clock) clock_ = std::move(clock);
}

int Engine::AddHook(FramePhase phase, std::function<void()> fn) {
    int id = nextHookId_++;
    hooks_.push_back({id, phase, std::move(fn)});
    return id;
}

void Engine::RemoveHook(int id) {
    std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void Engine::RunHooks(FramePhase phase) {
    // The size is read again on each turn, so a hook added during the pass runs in it if its phase
    // matches.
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

// Keeps one handler's exception from ending the frame: it is logged with the behaviour's type and
// object, and the caller goes on.
void Engine::Guard(Behaviour* b, const char* what, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        LogException(b, what, e.what());
    } catch (...) {
        LogException(b, what, "unknown exception");
    }
}

// ---------------------------------------------------------------- frame loop

void Engine::Step(float dtIn) {
    // A zero, negative or non-finite step becomes 0: the frame still runs and is counted, but time
    // stands still.
    double dt = dtIn > 0 && std::isfinite(dtIn) ? dtIn : 0.0;
    ++frame_;
    clock_->OnFrame(dt);
    unscaledDelta_ = dt;
    unscaledTime_ += dt;
    // Caps a long frame at a third of a second before scaling, which also limits the fixed steps
    // to catch up on. A 2 s hitch at time scale 0.5 moves game time by about 0.167 s, while
    // unscaled time takes the full 2 s.
    delta_ = std::min(dt, static_cast<double>(1.0f / 3.0f)) * timeScale_;
    time_ += delta_;

    // Start runs before a behaviour's first FixedUpdate as well as before its first Update.
    StartPass();
    RunFixedSteps();
    // Picks up behaviours that were activated by the first pass or during the fixed steps.
    StartPass();
    UpdatePass("Update", [](Behaviour& b) { b.Update(); });
    InvokePass();
    RoutinePass();
    RunHooks(FramePhase::AfterRoutines);
    UpdatePass("LateUpdate", [](Behaviour& b) { b.LateUpdate(); });
    RunHooks(FramePhase::Render);
    UpdatePass("OnGUI", [](Behaviour& b) { b.OnGUI(); });
    EndOfFrame();
}

void Engine::RunFixedSteps() {
    // What is not used up stays for the next frame: 0.05 s on an empty accumulator gives two steps
    // and leaves 0.01 s.
    accumulator_ += delta_;
    // The slack lets a sum that rounding left just under 0.02 count as a whole step. That can
    // leave a tiny negative remainder, which is cleared after the loop.
    while (accumulator_ + 1e-9 >= kFixedStep) {
        accumulator_ -= kFixedStep;
        fixedTime_ += kFixedStep;
        inFixed_ = true;
        UpdatePass("FixedUpdate", [](Behaviour& b) { b.FixedUpdate(); });
        RunHooks(FramePhase::FixedStep);
        inFixed_ = false;
    }
    if (accumulator_ < 0) accumulator_ = 0;
}

template <class F>
void Engine::UpdatePass(const char* what, F&& call) {
    // Index loop over the registry as it stood when the pass began: behaviours added during the
    // pass wait for the next one; destroyed ones are flagged and skipped until compaction.
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        // Fetched by index, since a registration during the pass may reallocate the vector.
        Behaviour* b = behaviours_[i];
        // Requiring started_ keeps Update from coming before Start. The flags are read just before
        // each call, because an earlier handler may have disabled or destroyed this behaviour.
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
    // Swapped out, because a Start that activates other behaviours pushes onto pendingStart_ while
    // the batch is walked.
    batch.swap(pendingStart_);
    std::vector<Behaviour*> keep;
    for (Behaviour* b : batch) {
        // A behaviour switched off and on before its Start is queued twice; started_ drops the
        // repeat.
        if (!b->alive() || b->destroyRequested() || b->started_) continue;
        if (!b->isActiveAndEnabled()) {
            keep.push_back(b);
            continue;
        }
        // Set before the call, so a Start that throws is not tried again.
        b->started_ = true;
        Guard(b, "Start", [b] { b->Start(); });
    }
    // Entries queued during Start join the ones still waiting.
    keep.insert(keep.end(), pendingStart_.begin(), pendingStart_.end());
    pendingStart_.swap(keep);
}

void Engine::InvokePass() {
    // Timers added by a callback lie beyond n and wait for the next frame.
    const size_t n = invocations_.size();
    for (size_t i = 0; i < n; ++i) {
        if (invocations_[i].cancelled) continue;
        // The shared token is asked before the owner, whose memory may already have been released.
        if (!invocations_[i].life->alive) {
            invocations_[i].cancelled = true;
            continue;
        }
        if (time_ + 1e-7 < invocations_[i].due) continue;
        Behaviour* owner = invocations_[i].owner;
        // The entry is left alone here; it is cancelled when the owner's destruction is carried
        // out.
        if (owner->destroyRequested()) continue;
        // Copied, because the callback may add timers and so move the vector that holds the
        // original.
        auto fn = invocations_[i].fn;
        // Settled before the call, so a callback can cancel its own repeating timer. The next due
        // time counts from the old one, not from now, so a late frame causes no drift: due at 1.0
        // with interval 0.5 but run at 1.2, it is next due at 1.5. The floor of 1e-4 keeps a zero
        // interval from staying due while game time stands still.
        if (invocations_[i].interval < 0)
            invocations_[i].cancelled = true;
        else
            invocations_[i].due += std::max(invocations_[i].interval, 1e-4);
        Guard(owner, "Invoke", fn);
    }
    std::erase_if(invocations_, [](const Invocation& inv) { return inv.cancelled; });
}

// The kinds other than NextFrames also need the frame count to have passed waitFrame, so a wait
// whose time or condition is already met still holds until then.
bool Engine::TaskReady(const RoutineTask& t) {
    switch (t.wait.kind) {
        case RoutineWait::Kind::NextFrames: return frame_ >= t.wait.untilFrame;
        case RoutineWait::Kind::ScaledTime: return frame_ > t.waitFrame && time_ + 1e-7 >= t.wait.until;
        case RoutineWait::Kind::RealTime:
            return frame_ > t.waitFrame && clock_->Now() + 1e-7 >= t.wait.until;
        case RoutineWait::Kind::Condition: {
            if (frame_ <= t.waitFrame) return false;
            bool ready = false;
            // If the predicate throws, Guard logs it and ready stays false, so it is asked again
            // on the next frame. A missing predicate counts as met.
            Guard(t.owner, "WaitUntil", [&] { ready = !t.wait.ready || t.wait.ready(); });
            return ready;
        }
        case RoutineWait::Kind::Operation:
            return frame_ > t.waitFrame && (!t.wait.operation || t.wait.operation->isDone());
    }
    return true;
}

void Engine::RoutinePass() {
    // Routines started during the pass lie beyond n; their first part has already run in
    // StartRoutine.
    const size_t n = tasks_.size();
    for (size_t i = 0; i < n; ++i) {
        // The reference outlives growth of tasks_, because the vector holds pointers to the tasks.
        RoutineTask& t = *tasks_[i];
        if (t.stack.empty()) continue;
        if (!t.life->alive || t.stopped) {
            DestroyTask(t);
            continue;
        }
        // The owner's enabled flag is not asked, so disabling a behaviour does not hold up its
        // routines.
        if (!t.owner->destroyRequested() && TaskReady(t)) ResumeTask(t);
    }
    std::erase_if(tasks_, [](const std::unique_ptr<RoutineTask>& t) { return t->stack.empty(); });
}

void Engine::ResumeTask(RoutineTask& t) {
    // While this is set, DestroyTask only marks the task, because destroying a coroutine that is
    // still executing is undefined behaviour.
    t.running = true;
    // The back of the stack is the innermost routine, the one to go on with; the front is the root
    // that owns the rest.
    t.stack.back().resume();
    t.running = false;
    // The routine stopped itself, or destroyed its owner, while it ran; now that it is suspended
    // it can be destroyed.
    if (t.stopped) {
        DestroyTask(t);
        return;
    }
    Routine::Handle root = t.stack.front();
    if (root.done()) {
        // The exception was kept in the promise. It is rethrown only to get at its message, and
        // goes no further than the log.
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
        // An empty stack marks the task as finished for the passes and lookups. It is cleared
        // before the destroy, so destructors of the routine's locals that stop routines find
        // nothing left to do here.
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
    // Taken out of the Routine, so from here on the frame is freed through DestroyTask.
    Routine::Handle h = routine.release();
    h.promise().task = task.get();
    task->stack.push_back(h);
    // Taken before the move; the task stays at its address even if its first part starts more
    // routines and the vector grows.
    RoutineTask& ref = *task;
    tasks_.push_back(std::move(task));
    ResumeTask(ref);  // the first part runs now
    // The routine may already have finished, in which case stopping it by this id does nothing.
    return {ref.id};
}

// Leaves the entries in tasks_ for RoutinePass to erase, so a routine may call this in the middle
// of that pass.
void Engine::StopRoutines(const Behaviour* owner, std::string_view name, bool all) {
    for (auto& t : tasks_)
        if (t->owner == owner && !t->stack.empty() && (all || t->name == name)) DestroyTask(*t);
}

void Engine::StopRoutine(std::uint64_t id) {
    for (auto& t : tasks_)
        if (t->id == id && !t->stack.empty()) DestroyTask(*t);
}

bool Engine::HasRoutine(const Behaviour* owner, std::string_view name) const {
    // A task stopped while it is running still has its stack, so the stopped flag is asked as
    // well.
    for (auto& t : tasks_)
        if (t->owner == owner && !t->stack.empty() && !t->stopped && t->name == name) return true;
    return false;
}

void Engine::AddInvocation(Invocation inv) { invocations_.push_back(std::move(inv)); }

void Engine::CancelInvocations(const Behaviour* owner, std::string_view name, bool all) {
    // Only marks the entries, because InvokePass may be walking the list by index; it erases them
    // at its end.
    for (auto& inv : invocations_)
        if (inv.owner == owner && (all || inv.name == name)) inv.cancelled = true;
}

bool Engine::HasInvocation(const Behaviour* owner, std::string_view name, bool any) const {
    for (auto& inv : invocations_)
        if (!inv.cancelled && inv.owner == owner && (any || inv.name == name)) return true;
    return false;
}

void Engine::Broadcast(const char* what, const std::function<void(Behaviour&)>& fn) {
    // The copy leaves out behaviours registered by a handler. Unlike UpdatePass, the loop also
    // reaches disabled and inactive behaviours, provided they were awoken.
    std::vector<Behaviour*> snapshot = behaviours_;
    for (Behaviour* b : snapshot) {
        if (!b->alive() || b->destroyRequested() || !b->awoken_) continue;
        Guard(b, what, [&] { fn(*b); });
    }
}

// ---------------------------------------------------------------- objects

GameObject* Engine::CreateObject(std::string name) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    objects_.push_back(std::move(owned));
    // The Transform goes in as the first component, and the new object starts as a root of its
    // scene.
    auto t = std::make_unique<Transform>();
    go->transform_ = t.get();
    t->gameObject_ = go;
    go->components_.push_back(std::move(t));
    go->scene_ = SceneForNewObject();
    go->scene_->roots.push_back(go);
    return go;
}

SceneRecord* Engine::SceneForNewObject() {
    // A scene under construction comes before the active one, so what an additive scene's builder
    // creates lands in the new scene.
    if (buildingScene) return buildingScene.get();
    // Unloading the last scene leaves no active one, so an untitled scene is made to hold the
    // object.
    if (!activeScene || !activeScene->loaded) {
        auto untitled = std::make_shared<SceneRecord>();
        untitled->name = "Untitled";
        untitled->loaded = true;
        untitled->handle = nextSceneHandle++;
        loadedScenes.push_back(untitled);
        activeScene = untitled;
    }
    return activeScene.get();
}

void Engine::RemoveRoot(GameObject* go) {
    if (go->scene_) std::erase(go->scene_->roots, go);
}

void Engine::AddRoot(GameObject* go) {
    if (go->scene_) go->scene_->roots.push_back(go);
}

// Changes only the scene pointers of the hierarchy; the caller must move the root between the
// scenes' root lists.
void Engine::SetObjectScene(GameObject* root, SceneRecord* scene) {
    std::vector<GameObject*> all;
    Collect(root, all);
    for (GameObject* go : all) go->scene_ = scene;
}

void Engine::MoveToPersistentScene(GameObject* go) {
    if (!persistentScene) {
        // This scene is not put into loadedScenes, so a Single load, which unloads what is listed
        // there, passes it by.
        persistentScene = std::make_shared<SceneRecord>();
        persistentScene->name = "DontDestroyOnLoad";
        persistentScene->loaded = true;
        persistentScene->persistent = true;
        persistentScene->handle = nextSceneHandle++;
    }
    if (go->scene_ == persistentScene.get()) return;
    // The order matters: RemoveRoot and AddRoot both go by scene_, which SetObjectScene changes
    // between them.
    RemoveRoot(go);
    SetObjectScene(go, persistentScene.get());
    AddRoot(go);
}

// The order of registration is the order in which the passes call the behaviours.
void Engine::RegisterBehaviour(Behaviour* b) { behaviours_.push_back(b); }

void Engine::ActivateComponent(Component* c, bool propagate) {
    GameObject* go = c->gameObject();
    if (!go->activeInHierarchy() || c->destroyRequested()) return;
    // While a deferral is open, as during a scene build, activation is queued, so an Awake can
    // find objects that are created later in the build.
    if (deferDepth_ > 0) {
        pendingActivation_.push_back(c);
        return;
    }
    auto* b = dynamic_cast<Behaviour*>(c);
    if (b) {
        // With propagate, an exception from Awake or OnEnable reaches the caller; otherwise it is
        // logged and the activation goes on.
        auto run = [&](const char* what, auto&& fn) {
            if (propagate) fn();
            else Guard(b, what, fn);
        };
        if (!b->awoken_) {
            // Set before the call, so Awake is not repeated if it throws or reactivates its own
            // object.
            b->awoken_ = true;
            run("Awake", [b] { b->Awake(); });
        }
        // Awake may have disabled the behaviour, deactivated the object or asked for destruction,
        // so the state is read afresh. The enableSent_ flag keeps OnEnable and OnDisable in pairs.
        if (b->enabled_ && !b->enableSent_ && go->activeInHierarchy() && !b->destroyRequested()) {
            b->enableSent_ = true;
            run("OnEnable", [b] { b->OnEnable(); });
            if (!b->started_) pendingStart_.push_back(b);
        }
    }
    if (c->alive() && !c->destroyRequested()) c->OnActivationChanged();
}

void Engine::EndDeferredActivation() {
    // Deferrals nest; only the outermost end works off the queue.
    if (deferDepth_ > 0) --deferDepth_;
    if (deferDepth_ > 0) return;
    while (!pendingActivation_.empty()) {
        std::vector<Component*> batch;
        // Swapped out first, since a handler may open and close a deferral of its own and so use
        // the same queue.
        batch.swap(pendingActivation_);
        for (Component* c : batch)
            if (c->alive()) ActivateComponent(c, false);
    }
}

void Engine::RequestDestroy(Object* obj, float delay) {
    if (!obj) return;
    if (!obj->alive()) {
        Log::Error("Destroy: the object has already been destroyed.");
        return;
    }
    if (dynamic_cast<Prefab*>(obj)) {
        Log::Error("Destroy: templates can't be destroyed (\"" +
                   static_cast<Prefab*>(obj)->path() + "\").");
        return;
    }
    // No flag is set yet, so the object runs as usual until it is due. The token lets
    // FlushDestroys drop the request if the object is gone by then.
    if (delay > 0) {
        delayedDestroys_.push_back({obj, obj->lifeToken(), time_ + delay});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        if (go->destroyRequested_) {
            Log::Warning("Destroy: '" + go->name() + "' is already being destroyed.");
            return;
        }
        // The whole hierarchy is flagged now, so the passes skip the children for the rest of the
        // frame, but only the root is queued. Messages and removal follow in FlushDestroys.
        std::vector<GameObject*> all;
        Collect(go, all);
        for (GameObject* g : all) {
            g->destroyRequested_ = true;
            for (auto& c : g->components_) c->destroyRequested_ = true;
        }
        destroyQueue_.push_back(go);
        return;
    }
    auto* c = dynamic_cast<Component*>(obj);
    if (!c) return;
    if (dynamic_cast<Transform*>(c)) {
        Log::Error("Destroy: the Transform of '" + c->gameObject()->name() +
                   "' can't be destroyed; destroy the object instead.");
        return;
    }
    if (c->destroyRequested_) {
        Log::Warning("Destroy: a " + PlainTypeName(typeid(*c)) + " of '" + c->gameObject()->name() +
                     "' is already being destroyed.");
        return;
    }
    c->destroyRequested_ = true;
    destroyQueue_.push_back(c);
}

// Sends the messages and marks the object dead within the call. Its memory stays until the next
// FlushDestroys, so callers further up can still ask alive().
void Engine::DestroyNow(Object* obj) {
    if (!obj || !obj->alive()) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        DestroyHierarchy(go, true);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("DestroyImmediate: the Transform of '" + c->gameObject()->name() +
                       "' can't be destroyed; destroy the object instead.");
            return;
        }
        DestroyComponent(c, true);
    }
}

// Works in stages over the whole hierarchy: flag, send messages, detach components, unlink the
// root, mark the objects dead. Handlers thus run while parents and children are still linked.
void Engine::DestroyHierarchy(GameObject* root, bool sendMessages) {
    std::vector<GameObject*> all;
    Collect(root, all);
    for (GameObject* go : all) {
        go->destroyRequested_ = true;
        for (auto& c : go->components_) c->destroyRequested_ = true;
    }
    if (sendMessages) {
        for (GameObject* go : all) {
            // Copied, since a handler may destroy a sibling component at once and so shrink
            // components_.
            std::vector<Component*> comps;
            for (auto& c : go->components_) comps.push_back(c.get());
            for (Component* c : comps) {
                auto* b = dynamic_cast<Behaviour*>(c);
                if (!b) continue;
                if (b->enableSent_) {
                    b->enableSent_ = false;
                    Guard(b, "OnDisable", [b] { b->OnDisable(); });
                }
                if (b->awoken_) Guard(b, "OnDestroy", [b] { b->OnDestroy(); });
            }
        }
    }
    for (GameObject* go : all) {
        for (auto& c : go->components_) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                // Done after the messages, because OnDisable or OnDestroy may have added a timer.
                CancelInvocations(b, {}, true);
                StopRoutines(b, {}, true);
            }
            c->OnDetached();
            c->MarkDead();
        }
    }
    // Unlink the root; the rest of the hierarchy goes with it.
    Transform* t = root->transform();
    if (t->parent_) {
        std::erase(t->parent_->children_, t);
        t->parent_ = nullptr;
    } else {
        RemoveRoot(root);
    }
    for (GameObject* go : all) go->MarkDead();
    needsCompact_ = true;
}

void Engine::DestroyComponent(Component* c, bool sendMessages) {
    c->destroyRequested_ = true;
    auto* b = dynamic_cast<Behaviour*>(c);
    if (b && sendMessages) {
        if (b->enableSent_) {
            b->enableSent_ = false;
            Guard(b, "OnDisable", [b] { b->OnDisable(); });
        }
        if (b->awoken_) Guard(b, "OnDestroy", [b] { b->OnDestroy(); });
    }
    if (b) {
        CancelInvocations(b, {}, true);
        StopRoutines(b, {}, true);
    }
    c->OnDetached();
    c->MarkDead();
    GameObject* go = c->gameObject();
    // Looked up only now, because the handlers above may have changed the component list.
    auto it = std::find_if(go->components_.begin(), go->components_.end(),
                           [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    if (it != go->components_.end()) {
        // Ownership moves to the graveyard, so c stays readable until FlushDestroys clears it.
        componentGraveyard_.push_back(std::move(*it));
        go->components_.erase(it);
    }
    needsCompact_ = true;
}

void Engine::FlushDestroys() {
    for (auto& d : delayedDestroys_) {
        if (d.life->alive && time_ + 1e-7 >= d.due) {
            Object* obj = d.obj;
            // An empty token marks the entry as handled for the erase below. With a delay of 0
            // RequestDestroy does not add to this list, so it may be called inside the loop.
            d.life.reset();
            RequestDestroy(obj, 0);
        }
    }
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.life || !d.life->alive; });

    // OnDestroy handlers may destroy more: loop until the queue stays empty.
    while (!destroyQueue_.empty()) {
        // Each pointer is paired with its token, because destroying one entry may take others of
        // the batch with it.
        std::vector<std::pair<Object*, std::shared_ptr<LifeToken>>> batch;
        for (Object* o : destroyQueue_) batch.emplace_back(o, o->lifeToken());
        destroyQueue_.clear();
        for (auto& [obj, life] : batch) {
            if (!life->alive) continue;  // went with its parent, or destroyed at once
            if (auto* go = dynamic_cast<GameObject*>(obj))
                DestroyHierarchy(go, true);
            else if (auto* c = dynamic_cast<Component*>(obj))
                DestroyComponent(c, true);
        }
    }
    // Memory is released only once the queue has drained, so the handlers above can still ask dead
    // objects whether they are alive.
    Compact();
    graveyard_.clear();
    componentGraveyard_.clear();
}

void Engine::Compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    // Raw pointers to dead behaviours and components leave these lists before FlushDestroys
    // releases what they point at.
    std::erase_if(behaviours_, [](Behaviour* b) { return !b->alive(); });
    std::erase_if(pendingStart_, [](Behaviour* b) { return !b->alive(); });
    std::erase_if(pendingActivation_, [](Component* c) { return !c->alive(); });
    for (auto& go : objects_)
        if (!go->alive()) graveyard_.push_back(std::move(go));
    // A moved-from unique_ptr is null, so just the slots of the dead objects go.
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& p) { return p == nullptr; });
}

// ---------------------------------------------------------------- end of frame, scenes

void Engine::EndOfFrame() {
    if (quitRequested && !quitDelivered) {
        quitDelivered = true;
        Broadcast("OnApplicationQuit", [](Behaviour& b) { b.OnApplicationQuit(); });
    }
    RunHooks(FramePhase::EndOfFrame);
    // Comes before the flush, so destruction asked for by a new scene's Awake is carried out in
    // this same frame.
    ProcessSceneOps();
    FlushDestroys();
}

void Engine::ProcessSceneOps() {
    // Resource loads answer at the end of the frame that asked for them.
    if (!pendingResourceLoads.empty()) {
        // Moved out, so a load asked for by a completion callback waits for the next frame.
        auto loads = std::move(pendingResourceLoads);
        pendingResourceLoads.clear();
        for (auto& r : loads) {
            r->SetProgress(1.0f);
            r->Complete();
        }
    }
    bool blocked = false;  // activations happen in request order
    for (size_t i = 0; i < sceneOps.size();) {
        SceneOp& op = sceneOps[i];
        if (op.kind == SceneOp::Kind::Unload) {
            // Moved out and erased before any work, since handlers may queue further operations
            // and so invalidate op. The index stays, because the next entry slides into its place.
            SceneOp done = std::move(op);
            sceneOps.erase(sceneOps.begin() + static_cast<long>(i));
            if (done.target && done.target->loaded) UnloadScene(done.target);
            if (done.op) {
                done.op->SetProgress(1.0f);
                done.op->Complete();
            }
            continue;
        }
        if (!op.immediate) {
            // Progress goes 0.3, 0.6, 0.9 over three frames, and activation can follow on the
            // fourth. The slack absorbs float rounding at 0.9.
            if (op.op->progress() < 0.9f - 1e-6f) {
                op.op->SetProgress(std::min(0.9f, op.op->progress() + 0.3f));
                blocked = true;
                ++i;
                continue;
            }
            // A load that is held back also holds the staged loads queued behind it; unloads and
            // immediate loads do not ask blocked.
            if (blocked || !op.op->allowSceneActivation) {
                blocked = true;
                ++i;
                continue;
            }
        }
        SceneOp done = std::move(op);
        sceneOps.erase(sceneOps.begin() + static_cast<long>(i));
        ActivateLoadedScene(done);
    }
}

void Engine::ActivateLoadedScene(SceneOp& op) {
    auto it = std::find_if(buildSettings.begin(), buildSettings.end(),
                           [&](const auto& e) { return e.first == op.name; });
    if (it == buildSettings.end()) return;  // checked when the load was asked for
    if (op.mode == LoadSceneMode::Single) {
        // Copied, since UnloadScene erases from loadedScenes.
        auto scenes = loadedScenes;
        for (auto& rec : scenes) UnloadScene(rec);
    }
    auto rec = std::make_shared<SceneRecord>();
    rec->name = op.name;
    rec->buildIndex = static_cast<int>(it - buildSettings.begin());
    rec->handle = nextSceneHandle++;
    rec->loaded = true;
    loadedScenes.push_back(rec);
    // An additive scene becomes active only when there is no loaded active scene.
    if (op.mode == LoadSceneMode::Single || !activeScene || !activeScene->loaded) activeScene = rec;

    auto builder = it->second;  // the registry may change while building
    auto previous = buildingScene;
    buildingScene = rec;
    BeginDeferredActivation();
    try {
        builder();
    } catch (const std::exception& e) {
        // A builder that throws leaves the scene loaded with what it had created, and the
        // operation still completes.
        Log::Error("Exception while building scene '" + op.name + "': " + e.what());
    }
    // Restored before the deferred activation, so objects created in an Awake no longer go to this
    // scene merely because it was being built.
    buildingScene = previous;
    EndDeferredActivation();
    if (op.op) {
        // Completed after Awake and OnEnable have run, so callbacks find the scene awake; Start
        // follows in the next StartPass.
        op.op->SetProgress(1.0f);
        op.op->Complete();
    }
}

void Engine::UnloadScene(const std::shared_ptr<SceneRecord>& rec) {
    // Copied, because DestroyHierarchy removes each root from the scene's own list.
    auto roots = rec->roots;
    for (GameObject* go : roots)
        if (go->alive()) DestroyHierarchy(go, true);
    rec->loaded = false;
    // The argument must not refer to an element of loadedScenes, which the erase would change
    // under it; the callers here pass copies of their own.
    std::erase(loadedScenes, rec);
    if (activeScene == rec) activeScene = loadedScenes.empty() ? nullptr : loadedScenes.front();
}

// ---------------------------------------------------------------- free functions

void Destroy(Object* obj, float delay) { Engine::Get().RequestDestroy(obj, delay); }

void DestroyImmediate(Object* obj) { Engine::Get().DestroyNow(obj); }

void DontDestroyOnLoad(GameObject* go) {
    if (!go || !go->alive()) return;
    // A child belongs to its parent's hierarchy and is not in a scene's root list, so only a root
    // can be moved.
    if (go->transform()->parent()) {
        Log::Warning("DontDestroyOnLoad only works for root GameObjects ('" + go->name() + "').");
        return;
    }
    Engine::Get().MoveToPersistentScene(go);
}

void ThrowMissingReference(const std::string& typeName) {
    throw MissingReferenceError("The object of type '" + typeName +
                                "' has been destroyed but you are still trying to access it.");
}

}  // namespace engine
