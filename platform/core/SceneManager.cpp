/*
 * Holds the list of registered scenes and turns load and unload requests into queued operations.
 * Register fills buildSettings; a load checks the name against it and appends a SceneOp, so no
 * scene is built or dropped inside the call. The async forms share an AsyncOperation between the
 * queue entry and the caller. The queries read the engine's records and wrap them in Scene
 * handles, giving an invalid handle when nothing fits.
 */
#include "platform/core/SceneManager.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {

namespace {
bool CheckRegistered(std::string_view name) {
    if (SceneManager::IsRegistered(name)) return true;
    Log::Error("Scene '" + std::string(name) +
               "' couldn't be loaded because it has not been added to the build settings.");
    return false;
}
}  // namespace

void SceneManager::Register(std::string name, Builder builder) {
    auto& settings = Engine::Get().buildSettings;
    // A name registered again gets the new builder but keeps its place, so build indexes already
    // handed out stay right.
    auto it = std::find_if(settings.begin(), settings.end(),
                           [&](const auto& e) { return e.first == name; });
    if (it != settings.end()) it->second = std::move(builder);
    else settings.emplace_back(std::move(name), std::move(builder));
}

bool SceneManager::IsRegistered(std::string_view name) { return BuildIndexOf(name) >= 0; }

int SceneManager::BuildIndexOf(std::string_view name) {
    auto& settings = Engine::Get().buildSettings;
    for (size_t i = 0; i < settings.size(); ++i)
        if (settings[i].first == name) return static_cast<int>(i);
    return -1;
}

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    if (!CheckRegistered(name)) return;
    Engine::SceneOp op{Engine::SceneOp::Kind::Load, std::string(name), mode, true, nullptr, nullptr};
    Engine::Get().sceneOps.push_back(std::move(op));
}

AsyncOperationPtr SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    if (!CheckRegistered(name)) return nullptr;
    auto asyncOp = std::make_shared<AsyncOperation>();
    Engine::SceneOp op{Engine::SceneOp::Kind::Load, std::string(name), mode, false, nullptr, asyncOp};
    Engine::Get().sceneOps.push_back(std::move(op));
    return asyncOp;
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(std::string_view name) {
    // An unknown name becomes an invalid handle, which the other overload refuses with an error
    // and nullptr.
    return UnloadSceneAsync(GetSceneByName(name));
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(const Scene& scene) {
    Engine& e = Engine::Get();
    // isLoaded must come first: it is false for an invalid handle, whose record() is null.
    if (!scene.isLoaded() || scene.record()->persistent) {
        Log::Error("Unloading the scene '" + scene.name() + "' failed: the scene is not loaded.");
        return nullptr;
    }
    // The handle gives out only a raw record pointer, so the shared pointer is found again in the
    // engine's list.
    std::shared_ptr<SceneRecord> target;
    for (auto& rec : e.loadedScenes)
        if (rec.get() == scene.record()) target = rec;
    auto asyncOp = std::make_shared<AsyncOperation>();
    e.sceneOps.push_back({Engine::SceneOp::Kind::Unload, scene.name(), LoadSceneMode::Additive,
                          false, target, asyncOp});
    return asyncOp;
}

Scene SceneManager::GetActiveScene() {
    Engine& e = Engine::Get();
    return e.activeScene && e.activeScene->loaded ? Scene(e.activeScene) : Scene();
}

bool SceneManager::SetActiveScene(const Scene& scene) {
    Engine& e = Engine::Get();
    for (auto& rec : e.loadedScenes) {
        // A handle to an unloaded scene matches nothing here, so the active scene stays as it was
        // and the answer is false.
        if (rec.get() == scene.record() && rec->loaded) {
            e.activeScene = rec;
            return true;
        }
    }
    return false;
}

Scene SceneManager::GetSceneByName(std::string_view name) {
    // With two loaded scenes of one name, the earlier in the list wins.
    for (auto& rec : Engine::Get().loadedScenes)
        if (rec->loaded && rec->name == name) return Scene(rec);
    return Scene();
}

int SceneManager::sceneCount() { return static_cast<int>(Engine::Get().loadedScenes.size()); }

Scene SceneManager::GetSceneAt(int index) {
    auto& scenes = Engine::Get().loadedScenes;
    if (index < 0 || index >= static_cast<int>(scenes.size())) return Scene();
    return Scene(scenes[static_cast<size_t>(index)]);
}

}  // namespace engine
