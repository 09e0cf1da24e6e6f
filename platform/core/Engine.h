#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

namespace engine {

class Behaviour;
class ResourceRequest;

/// Per-engine state of a module (physics world, tweens, audio, ...). Created on first use by
/// Engine::GetService<T>() and destroyed after every object, when the engine is reset.
class EngineService {
public:
    virtual ~EngineService() = default;
};

/// Frame phases that modules hook into (see Engine::Step).
enum class FramePhase {
    FixedStep,      ///< after each fixed step's FixedUpdate pass (physics)
    AfterRoutines,  ///< after the routine pass (tweens)
    Render,         ///< after LateUpdate (camera callbacks)
    EndOfFrame,     ///< before scene operations and deferred destroys
};

/// Frame loop, object registry, time and scene state. One per process; Reset() gives a fresh
/// one (tests).
///
/// Step(dt): advance time -> Start for behaviours not started -> fixed steps of 0.02 s while the accumulator allows (FixedUpdate,
/// FixedStep hooks) -> Start for behaviours not started -> Update -> due invocations -> due
/// routines -> AfterRoutines hooks -> LateUpdate -> Render hooks -> OnGUI -> end of frame
/// (quit request, EndOfFrame hooks, scene loads, activations and unloads, deferred destroys).
///
/// Sources: Engine.cpp (instance, objects, activation, destruction), Engine_Frame.cpp (Step,
/// passes, hooks), Engine_Invocations.cpp, Engine_Routines.cpp, Engine_Scenes.cpp (end of
/// frame, scene loads and unloads).
class Engine {
public:
    static Engine& Get();
    /// Destroys every object (with their OnDisable and OnDestroy), then the services, and
    /// starts a fresh engine with a stepped clock.
    static void Reset();

    /// Plays one frame of `dt` seconds of real time.
    void Step(float dt);

    void SetClock(std::unique_ptr<IClock> clock);
    IClock& clock() { return *clock_; }

    template <class T>
    T& GetService() {
        auto it = services_.find(std::type_index(typeid(T)));
        if (it == services_.end())
            it = services_.emplace(std::type_index(typeid(T)), std::make_unique<T>()).first;
        return static_cast<T&>(*it->second);
    }
    template <class T>
    T* FindService() {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    int AddHook(FramePhase phase, std::function<void()> fn);
    void RemoveHook(int id);

    /// Every live object, in creation order (including inactive ones).
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::int64_t frameCount() const { return frame_; }
    /// How many registered behaviours one per-frame pass visits (destroyed ones until the end
    /// of the frame included).
    size_t passMemberCount(Behaviour::Pass pass) const;

    // ---- used by the engine's own classes ----
    struct Invocation {
        Behaviour* owner;
        std::shared_ptr<LifeToken> life;
        std::string name;
        double due;
        double interval;  // < 0: once
        std::function<void()> fn;
        bool cancelled = false;
    };

    GameObject* CreateObject(std::string name);
    void RegisterBehaviour(Behaviour* b);
    /// Awake (first time) and OnEnable for a component whose object is active, or defers it
    /// while a deferred-activation scope is open. `propagate`: let exceptions through.
    void ActivateComponent(Component* c, bool propagate);
    void RequestDestroy(Object* obj, float delay);
    void DestroyNow(Object* obj);
    void MoveToPersistentScene(GameObject* go);
    void SetObjectScene(GameObject* root, SceneRecord* scene);
    SceneRecord* SceneForNewObject();
    void RemoveRoot(GameObject* go);
    void AddRoot(GameObject* go);

    /// Into `out`: the transforms changed while watched (see Transform::Watch) since the last
    /// call, each once, in the order they changed; destroyed ones are left out.
    void TakeMovedTransforms(std::vector<Transform*>& out);
    void QueueMovedTransform(Transform* t) { movedTransforms_.push_back(t); }

    void BeginDeferredActivation() { ++deferDepth_; }
    void EndDeferredActivation();

    void AddInvocation(Invocation inv);
    void CancelInvocations(const Behaviour* owner, std::string_view name, bool all);
    bool HasInvocation(const Behaviour* owner, std::string_view name, bool any) const;

    RoutineHandle StartRoutine(Behaviour* owner, std::string name, Routine routine);
    void StopRoutines(const Behaviour* owner, std::string_view name, bool all);
    void StopRoutine(std::uint64_t id);
    bool HasRoutine(const Behaviour* owner, std::string_view name) const;

    // Time.
    float deltaTime() const { return inFixed_ ? 0.02f : static_cast<float>(delta_); }
    float unscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
    double time() const { return inFixed_ ? fixedTime_ : time_; }
    double unscaledTime() const { return unscaledTime_; }
    double fixedTime() const { return fixedTime_; }
    double realtime() { return clock_->Now(); }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    bool inFixedStep() const { return inFixed_; }

    // Scenes.
    struct SceneOp {
        enum class Kind { Load, Unload } kind;
        std::string name;
        LoadSceneMode mode = LoadSceneMode::Single;
        bool immediate = false;  // LoadScene (not async): no progress frames
        std::shared_ptr<SceneRecord> target;  // unload
        AsyncOperationPtr op;
    };
    std::vector<std::pair<std::string, SceneManager::Builder>> buildSettings;
    std::vector<std::shared_ptr<SceneRecord>> loadedScenes;  // in load order
    std::shared_ptr<SceneRecord> activeScene;
    std::shared_ptr<SceneRecord> persistentScene;
    std::shared_ptr<SceneRecord> buildingScene;
    std::deque<SceneOp> sceneOps;
    int nextSceneHandle = 1;

    // Resources.
    std::map<std::string, std::unique_ptr<Prefab>, std::less<>> resources;
    std::vector<std::shared_ptr<ResourceRequest>> pendingResourceLoads;

    // Application.
    std::string persistentDataPath = ".";
    std::string version = "1.0.0";
    int targetFrameRate = -1;
    std::string systemLanguage = "English";
    std::vector<std::string> openedUrls;
    bool quitRequested = false;
    bool quitDelivered = false;
    bool paused = false;

    // Quality.
    std::vector<std::string> qualityNames{"Very Low", "Low", "Medium", "High"};
    int qualityLevel = 3;
    float shadowDistance = 50.0f;

    // Random.
    std::uint32_t rngSeed = Random::EntropySeed();  ///< each launch draws its own numbers
    std::mt19937 rng{rngSeed};

    /// Sends a message to every live behaviour (quit, pause), in creation order.
    void Broadcast(const char* what, const std::function<void(Behaviour&)>& fn);
    /// Runs fn, logging what it throws as an error naming the behaviour and message.
    static void Guard(Behaviour* b, const char* what, const std::function<void()>& fn);

private:
    Engine();
    ~Engine();
    friend struct std::default_delete<Engine>;

    void RunFixedSteps();
    void StartPass();
    template <class F>
    void UpdatePass(const char* what, Behaviour::Pass pass, F&& call);
    void InvokePass();
    void RoutinePass();
    void RunHooks(FramePhase phase);
    void EndOfFrame();
    void ProcessSceneOps();
    void ActivateLoadedScene(SceneOp& op);
    void UnloadScene(const std::shared_ptr<SceneRecord>& rec);
    void FlushDestroys();
    void DestroyHierarchy(GameObject* go, bool sendMessages);
    void DestroyComponent(Component* c, bool sendMessages);
    void Compact();
    void ResumeTask(RoutineTask& task);
    void DestroyTask(RoutineTask& task);
    bool TaskReady(const RoutineTask& task);
    void TeardownAll();
    static void LogException(Behaviour* b, const char* what, const char* message);

    std::unique_ptr<IClock> clock_;
    std::int64_t frame_ = 0;
    double delta_ = 0, unscaledDelta_ = 0, time_ = 0, unscaledTime_ = 0, fixedTime_ = 0;
    double accumulator_ = 0;
    float timeScale_ = 1.0f;
    bool inFixed_ = false;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Behaviour*> behaviours_;
    // The members of each per-frame pass, in registration order; by the pass's bit.
    std::array<std::vector<Behaviour*>, 4> passMembers_;
    std::vector<Behaviour*> pendingStart_;
    std::vector<Component*> pendingActivation_;
    std::vector<Transform*> movedTransforms_;
    int deferDepth_ = 0;
    bool needsCompact_ = false;

    struct DelayedDestroy {
        Object* obj;
        std::shared_ptr<LifeToken> life;
        double due;
    };
    std::vector<Object*> destroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;

    std::vector<Invocation> invocations_;
    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    std::uint64_t nextTaskId_ = 1;

    struct Hook {
        int id;
        FramePhase phase;
        std::function<void()> fn;
    };
    std::vector<Hook> hooks_;
    int nextHookId_ = 1;

    std::map<std::type_index, std::unique_ptr<EngineService>> services_;
};

/// Destroys at the end of this frame (or `delay` seconds of game time later). A second call for
/// the same object does nothing but warn.
void Destroy(Object* obj, float delay = 0.0f);
template <class T>
void Destroy(const Ref<T>& ref, float delay = 0.0f);
/// Destroys now, with OnDisable and OnDestroy; memory is released at the end of the frame.
void DestroyImmediate(Object* obj);
/// Moves a root object into the scene that single-mode loads keep.
void DontDestroyOnLoad(GameObject* go);

/// First component of type T on an object active in a loaded scene (or any, when asked).
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (auto& go : Engine::Get().objects()) {
        if (go->destroyRequested() || !go->sceneRecord() || !go->sceneRecord()->loaded) continue;
        if (!includeInactive && !go->activeInHierarchy()) continue;
        for (auto& c : go->components())
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested()) return t;
    }
    return nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (auto& go : Engine::Get().objects()) {
        if (go->destroyRequested() || !go->sceneRecord() || !go->sceneRecord()->loaded) continue;
        if (!includeInactive && !go->activeInHierarchy()) continue;
        for (auto& c : go->components())
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested()) out.push_back(t);
    }
    return out;
}

template <class T>
void Destroy(const Ref<T>& ref, float delay) {
    Destroy(static_cast<Object*>(ref.get()), delay);
}
}  // namespace engine
