// End of frame: quit notice, scene loads, activations and unloads, then the destroy flush.
#include <algorithm>
#include <exception>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace engine {

void Engine::EndOfFrame() {
    if (quitRequested && !quitDelivered) {
        quitDelivered = true;
        Broadcast("OnApplicationQuit", [](Behaviour& b) { b.OnApplicationQuit(); });
    }
    RunHooks(FramePhase::EndOfFrame);
    ProcessSceneOps();
    FlushDestroys();
}

void Engine::ProcessSceneOps() {
    // Resource loads answer at the end of the frame that asked for them.
    if (!pendingResourceLoads.empty()) {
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
            if (op.op->progress() < 0.9f - 1e-6f) {
                op.op->SetProgress(std::min(0.9f, op.op->progress() + 0.3f));
                blocked = true;
                ++i;
                continue;
            }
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
        auto scenes = loadedScenes;
        for (auto& rec : scenes) UnloadScene(rec);
    }
    auto rec = std::make_shared<SceneRecord>();
    rec->name = op.name;
    rec->buildIndex = static_cast<int>(it - buildSettings.begin());
    rec->handle = nextSceneHandle++;
    rec->loaded = true;
    loadedScenes.push_back(rec);
    if (op.mode == LoadSceneMode::Single || !activeScene || !activeScene->loaded) activeScene = rec;

    auto builder = it->second;  // the registry may change while building
    auto previous = buildingScene;
    buildingScene = rec;
    BeginDeferredActivation();
    try {
        builder();
    } catch (const std::exception& e) {
        Log::Error("Exception while building scene '" + op.name + "': " + e.what());
    }
    buildingScene = previous;
    EndDeferredActivation();
    if (op.op) {
        op.op->SetProgress(1.0f);
        op.op->Complete();
    }
}

void Engine::UnloadScene(const std::shared_ptr<SceneRecord>& rec) {
    // The scene lets go of its roots in one go: erasing them one by one as they are destroyed
    // costs the square of their number. Roots made by the handlers meanwhile stay listed.
    std::vector<GameObject*> roots;
    roots.swap(rec->roots);
    for (GameObject* go : roots)
        if (go->alive()) DestroyHierarchy(go, true);
    rec->loaded = false;
    std::erase(loadedScenes, rec);
    if (activeScene == rec) activeScene = loadedScenes.empty() ? nullptr : loadedScenes.front();
}
}  // namespace engine
