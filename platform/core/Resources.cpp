/*
 * Keeps templates in the engine's path-keyed map and builds copies of them. Register fills the
 * map, Load and LoadAsync look a path up in it, and both Instantiate forms run a template's
 * builder after BeginDeferredActivation. EndDeferredActivation follows once the copy's name and
 * parent are set. The map owns the templates, so callers get plain pointers.
 */
#include "platform/core/Resources.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

void Resources::Register(std::string path, Prefab::Builder builder) {
    auto& res = Engine::Get().resources;
    // The right side of the assignment below is evaluated first, so indexing with path itself
    // would use a string already moved from. Registering a path again replaces its Prefab, which
    // ends the life of pointers Load gave out for it.
    std::string key = path;
    res[key] = std::make_unique<Prefab>(std::move(path), std::move(builder));
}

bool Resources::IsRegistered(std::string_view path) {
    auto& res = Engine::Get().resources;
    return res.find(path) != res.end();
}

Prefab* Resources::Load(std::string_view path) {
    auto& res = Engine::Get().resources;
    auto it = res.find(path);
    if (it == res.end()) {
        Log::Warning("Resources: nothing is registered at '" + std::string(path) + "'.");
        return nullptr;
    }
    return it->second.get();
}

std::shared_ptr<ResourceRequest> Resources::LoadAsync(std::string_view path) {
    auto request = std::make_shared<ResourceRequest>();
    // The lookup happens at once; an unregistered path still yields a request, with a null asset.
    request->SetAsset(Load(path));
    Engine::Get().pendingResourceLoads.push_back(request);
    return request;
}

GameObject* Instantiate(const Prefab* prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    if (!prefab) {
        Log::Error("Instantiate: the template is null.");
        return nullptr;
    }
    Engine& e = Engine::Get();
    // Awake and OnEnable wait until the copy is whole and placed.
    e.BeginDeferredActivation();
    GameObject* root = nullptr;
    try {
        root = prefab->Build();
    } catch (const std::exception& ex) {
        Log::Error("Exception while building '" + prefab->path() + "': " + ex.what());
    }
    if (root) {
        root->SetName(root->name() + "(Clone)");
        if (parent) root->transform()->SetParent(parent, false);
        // World values are set after parenting, because the setters convert them through the
        // current parent.
        root->transform()->SetPositionAndRotation(position, rotation);
    } else {
        Log::Error("Instantiate: the template '" + prefab->path() + "' built nothing.");
    }
    e.EndDeferredActivation();
    return root;
}

GameObject* Instantiate(const Prefab* prefab, Transform* parent) {
    if (!prefab) {
        Log::Error("Instantiate: the template is null.");
        return nullptr;
    }
    Engine& e = Engine::Get();
    e.BeginDeferredActivation();
    GameObject* root = nullptr;
    try {
        root = prefab->Build();
    } catch (const std::exception& ex) {
        Log::Error("Exception while building '" + prefab->path() + "': " + ex.what());
    }
    if (root) {
        root->SetName(root->name() + "(Clone)");
        // Keeps the built local values, so the copy lands relative to the parent.
        if (parent) root->transform()->SetParent(parent, false);
    }
    e.EndDeferredActivation();
    return root;
}

}  // namespace engine
