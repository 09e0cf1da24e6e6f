/*
 * Keeps the one engine instance and the lists that own its objects, and takes them through
 * creation, activation and destruction. CreateObject files a new object under a scene,
 * ActivateComponent sends Awake and OnEnable and queues Start, and RequestDestroy marks and queues
 * what FlushDestroys later tears down. Teardown only marks things dead and leaves their memory in
 * place; Compact must then drop the raw pointers from the lists before the graveyards are cleared.
 * Message handlers can call back in here, so loops that run them work on copies or swapped-out
 * batches.
 */
#include "platform/core/Engine.h"

#include <algorithm>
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

// Pre-order list of a hierarchy.
void Collect(GameObject* go, std::vector<GameObject*>& out) {
    // The parent goes in before its children, so marks and messages that follow this list run from
    // the root down.
    out.push_back(go);
    for (Transform* child : go->transform()->children()) Collect(child->gameObject(), out);
}
}  // namespace

Engine& Engine::Get() {
    auto& slot = Slot();
    if (!slot) slot.reset(new Engine());
    return *slot;
}

void Engine::Reset() {
    auto& slot = Slot();
    if (slot) {
        // The old engine is still in the slot here, so a handler that calls Get() during the
        // teardown reaches it and not a fresh one.
        slot->TeardownAll();
        // Emptied first, so the old engine is gone before the constructor of the next one runs.
        slot.reset();
    }
    slot.reset(new Engine());
}

// Starts on a stepped clock, so real time moves only with the frames until SetClock installs
// another, and with one loaded scene, so that objects can be created at once.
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
    // Collected up front because the handlers run below may create objects and so grow objects_.
    std::vector<GameObject*> roots;
    for (auto& go : objects_)
        if (go->alive() && !go->transform()->parent()) roots.push_back(go.get());
    // Everything goes: no scene needs its roots erased one by one.
    for (auto& rec : loadedScenes) rec->roots.clear();
    if (persistentScene) persistentScene->roots.clear();
    // A handler of an earlier root may already have destroyed this one; its memory is still held,
    // so the check can read it.
    for (GameObject* go : roots)
        if (go->alive()) DestroyHierarchy(go, true);
    // OnDisable and OnDestroy may have started new routines since the first pass.
    for (auto& t : tasks_) DestroyTask(*t);
    tasks_.clear();
    invocations_.clear();
    Compact();
    graveyard_.clear();
    componentGraveyard_.clear();
    // Objects that handlers created during the teardown are still here and go without messages.
    objects_.clear();
    resources.clear();
    hooks_.clear();
    services_.clear();
}

void Engine::SetClock(std::unique_ptr<IClock> clock) {
    // A null clock is ignored and the current one stays.
    if (clock) clock_ = std::move(clock);
}

void Engine::LogException(Behaviour* b, const char* what, const char* message) {
    // typeid of the dereferenced pointer names the behaviour's actual class, not Behaviour.
    std::string who = b ? PlainTypeName(typeid(*b)) : std::string("?");
    std::string obj = b && b->gameObject() ? b->gameObject()->name() : std::string("?");
    Log::Error(std::string("Exception in ") + who + "." + what + " on '" + obj + "': " + message);
}

// Runs one message and turns whatever it throws into a log line, so a failing handler doesn't keep
// the others from getting theirs.
void Engine::Guard(Behaviour* b, const char* what, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        LogException(b, what, e.what());
    } catch (...) {
        LogException(b, what, "unknown exception");
    }
}
// ---------------------------------------------------------------- objects

GameObject* Engine::CreateObject(std::string name) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    objects_.push_back(std::move(owned));
    // The Transform is attached by hand as the first component, so transform() works before
    // anything else is added; it doesn't pass through ActivateComponent.
    auto t = std::make_unique<Transform>();
    go->transform_ = t.get();
    t->gameObject_ = go;
    go->components_.push_back(std::move(t));
    go->scene_ = SceneForNewObject();
    // A new object has no parent, and parentless objects are listed in their scene's roots.
    go->scene_->roots.push_back(go);
    return go;
}

SceneRecord* Engine::SceneForNewObject() {
    // While a scene is being built its objects belong to it, even though another scene is still
    // the active one.
    if (buildingScene) return buildingScene.get();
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

// Uses the object's current scene_, so it has to run before scene_ is changed, and AddRoot after.
void Engine::RemoveRoot(GameObject* go) {
    if (go->scene_) std::erase(go->scene_->roots, go);
}

void Engine::AddRoot(GameObject* go) {
    if (go->scene_) go->scene_->roots.push_back(go);
}

void Engine::SetObjectScene(GameObject* root, SceneRecord* scene) {
    std::vector<GameObject*> all;
    Collect(root, all);
    // Each object stores its own scene pointer, so the children are updated too; the root lists
    // are left to the caller.
    for (GameObject* go : all) go->scene_ = scene;
}

void Engine::MoveToPersistentScene(GameObject* go) {
    // Made on first use and kept out of loadedScenes, which is why TeardownAll clears its roots
    // separately.
    if (!persistentScene) {
        persistentScene = std::make_shared<SceneRecord>();
        persistentScene->name = "DontDestroyOnLoad";
        persistentScene->loaded = true;
        persistentScene->persistent = true;
        persistentScene->handle = nextSceneHandle++;
    }
    if (go->scene_ == persistentScene.get()) return;
    RemoveRoot(go);
    SetObjectScene(go, persistentScene.get());
    AddRoot(go);
}

void Engine::TakeMovedTransforms(std::vector<Transform*>& out) {
    out.clear();
    out.swap(movedTransforms_);  // both lists keep their storage
    // Cleared for dead transforms as well, before they are filtered out; a live one can then be
    // queued again by its next move.
    for (Transform* t : out) t->moveQueued_ = false;
    std::erase_if(out, [](Transform* t) { return !t->alive(); });
}

void Engine::RegisterBehaviour(Behaviour* b) {
    behaviours_.push_back(b);
    // Bit n of passes_ selects list n: a value of 6 (kUpdate | kLateUpdate) puts the behaviour
    // into lists 1 and 2.
    for (unsigned bit = 0; bit < passMembers_.size(); ++bit)
        if (b->passes_ & (1u << bit)) passMembers_[bit].push_back(b);
}

// Brings a component up to date with its object being active. With `propagate` an exception from
// Awake or OnEnable reaches the caller; otherwise Guard logs it.
void Engine::ActivateComponent(Component* c, bool propagate) {
    GameObject* go = c->gameObject();
    if (!go->activeInHierarchy() || c->destroyRequested()) return;
    if (deferDepth_ > 0) {
        // Nothing is sent yet; EndDeferredActivation calls again, and the checks above are then
        // made afresh.
        pendingActivation_.push_back(c);
        return;
    }
    auto* b = dynamic_cast<Behaviour*>(c);
    if (b) {
        auto run = [&](const char* what, auto&& fn) {
            if (propagate) fn();
            else Guard(b, what, fn);
        };
        if (!b->awoken_) {
            // Set before the call, so an activation triggered from inside Awake doesn't run it
            // twice.
            b->awoken_ = true;
            run("Awake", [b] { b->Awake(); });
        }
        // All conditions are read after Awake, which may have disabled the behaviour, deactivated
        // its object or asked for its destruction.
        if (b->enabled_ && !b->enableSent_ && go->activeInHierarchy() && !b->destroyRequested()) {
            b->enableSent_ = true;
            run("OnEnable", [b] { b->OnEnable(); });
            // A behaviour enabled again before started_ is set is queued again, so an entry here
            // doesn't prove that Start is still due.
            if (!b->started_) pendingStart_.push_back(b);
        }
    }
    if (c->alive() && !c->destroyRequested()) c->OnActivationChanged();
}

void Engine::EndDeferredActivation() {
    if (deferDepth_ > 0) --deferDepth_;
    // Only the outermost end delivers: from depth 2 the first call returns here at 1 and the
    // second goes on at 0.
    if (deferDepth_ > 0) return;
    while (!pendingActivation_.empty()) {
        std::vector<Component*> batch;
        // Activation may queue more components, so the batch is swapped out and the loop repeats
        // until none are left.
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
    if (delay > 0) {
        // The object isn't marked yet, so it can still be destroyed earlier; the life token tells
        // FlushDestroys if that happened. At time 10 a delay of 2.5 is due at 12.5.
        delayedDestroys_.push_back({obj, obj->lifeToken(), time_ + delay});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        if (go->destroyRequested_) {
            Log::Warning("Destroy: '" + go->name() + "' is already being destroyed.");
            return;
        }
        std::vector<GameObject*> all;
        Collect(go, all);
        for (GameObject* g : all) {
            g->destroyRequested_ = true;
            for (auto& c : g->components_) c->destroyRequested_ = true;
        }
        // The whole hierarchy is marked but only its top is queued, since DestroyHierarchy takes
        // the children along.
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

// Tears down within the call, handlers included, and passes over null or dead objects silently.
// The memory stays until the graveyards are cleared, so a handler may destroy its own component.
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

void Engine::DestroyHierarchy(GameObject* root, bool sendMessages) {
    std::vector<GameObject*> all;
    Collect(root, all);
    for (GameObject* go : all) {
        // Marked before the messages, so ActivateComponent refuses these components while handlers
        // run.
        go->destroyRequested_ = true;
        for (auto& c : go->components_) c->destroyRequested_ = true;
    }
    if (sendMessages) {
        // The whole hierarchy gets its messages before any part is detached, so OnDestroy can
        // still use its children and siblings.
        for (GameObject* go : all) {
            std::vector<Component*> comps;
            // Copied because a handler may add or remove components.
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
                // Comes after the messages, so calls and routines that the handlers started are
                // cancelled too.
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
    auto it = std::find_if(go->components_.begin(), go->components_.end(),
                           [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    if (it != go->components_.end()) {
        // Ownership moves to the graveyard instead of ending here, as the component may be the one
        // whose handler is running.
        componentGraveyard_.push_back(std::move(*it));
        go->components_.erase(it);
    }
    // The object lives on, so its receiver list must not keep the pointer.
    if (b) std::erase(go->physicsReceivers_, b);
    needsCompact_ = true;
}

void Engine::FlushDestroys() {
    for (auto& d : delayedDestroys_) {
        // The margin absorbs rounding in the summed time: 1.99999995 counts as having reached 2.
        if (d.life->alive && time_ + 1e-7 >= d.due) {
            Object* obj = d.obj;
            // An empty token marks the entry as used for the erase below. RequestDestroy with no
            // delay only queues, so this list doesn't change during the loop.
            d.life.reset();
            RequestDestroy(obj, 0);
        }
    }
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.life || !d.life->alive; });

    // OnDestroy handlers may destroy more: loop until the queue stays empty.
    while (!destroyQueue_.empty()) {
        std::vector<std::pair<Object*, std::shared_ptr<LifeToken>>> batch;
        for (Object* o : destroyQueue_) batch.emplace_back(o, o->lifeToken());
        // Emptied before any handler runs, so new requests form the next batch.
        destroyQueue_.clear();
        for (auto& [obj, life] : batch) {
            if (!life->alive) continue;  // went with its parent, or destroyed at once
            if (auto* go = dynamic_cast<GameObject*>(obj))
                DestroyHierarchy(go, true);
            else if (auto* c = dynamic_cast<Component*>(obj))
                DestroyComponent(c, true);
        }
    }
    // Must precede the clears, which free the memory that the lists still point to.
    Compact();
    graveyard_.clear();
    componentGraveyard_.clear();
}

void Engine::Compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    std::erase_if(behaviours_, [](Behaviour* b) { return !b->alive(); });
    for (auto& members : passMembers_)
        std::erase_if(members, [](Behaviour* b) { return !b->alive(); });
    std::erase_if(pendingStart_, [](Behaviour* b) { return !b->alive(); });
    std::erase_if(pendingActivation_, [](Component* c) { return !c->alive(); });
    std::erase_if(movedTransforms_, [](Transform* t) { return !t->alive(); });
    // Moving out leaves null entries, which the erase below removes while keeping the order of the
    // rest.
    for (auto& go : objects_)
        if (!go->alive()) graveyard_.push_back(std::move(go));
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& p) { return p == nullptr; });
}
// ---------------------------------------------------------------- free functions

void Destroy(Object* obj, float delay) { Engine::Get().RequestDestroy(obj, delay); }

void DestroyImmediate(Object* obj) { Engine::Get().DestroyNow(obj); }

void DontDestroyOnLoad(GameObject* go) {
    if (!go || !go->alive()) return;
    // A child is refused and stays in its scene, because only roots are moved between root lists.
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
