/*
 * Keeps an object's components, its effective active state and the engine's bookkeeping in step.
 * Components enter through Attach, which links and registers them before activation; activity
 * changes go through RefreshActiveInHierarchy, which settles flags down the tree and then notifies
 * components. The static finders share one filtered walk over the engine's object list, so
 * inactive, dying and unloaded objects stay invisible to them.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) { return Engine::Get().CreateObject(std::move(name)); }

Scene GameObject::scene() const {
    Engine& e = Engine::Get();
    for (auto& rec : e.loadedScenes)
        if (rec.get() == scene_) return Scene(rec);
    if (e.persistentScene && e.persistentScene.get() == scene_) return Scene(e.persistentScene);
    return Scene();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // Must precede the hooks below, because Component's forwards dereference this pointer
    // unchecked.
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    Engine& e = Engine::Get();
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        e.RegisterBehaviour(b);
        // AddComponent fills messages_ before calling Attach; a mask set later would leave the
        // behaviour out of this list.
        if (b->messages_ != 0) physicsReceivers_.push_back(b);
    }
    c->OnAttached();
    if (activeInHierarchy_) e.ActivateComponent(c, true);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Transform* parent = transform_->parent();
    // A root counts as having an active parent. Enabling a child under an inactive parent computes
    // false && true, which equals its old flag, so no handler runs until the parent is enabled.
    RefreshActiveInHierarchy(parent ? parent->gameObject()->activeInHierarchy_ : true);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
    // Settle the flags of the whole hierarchy first, so every handler sees the final state.
    std::vector<GameObject*> changed;
    std::vector<std::pair<GameObject*, bool>> stack{{this, parentActive}};
    while (!stack.empty()) {
        auto [go, pActive] = stack.back();
        stack.pop_back();
        bool now = pActive && go->activeSelf_;
        // An unchanged flag ends the descent here, since descendants depend on this object only
        // through that flag.
        if (now == go->activeInHierarchy_) continue;
        go->activeInHierarchy_ = now;
        changed.push_back(go);
        auto& kids = go->transform_->children();
        // Pushed in reverse so the first child is popped first: parents precede children and
        // siblings keep their order.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back({(*it)->gameObject(), now});
    }
    Engine& e = Engine::Get();
    for (GameObject* go : changed) {
        if (!go->alive() || go->destroyRequested_) continue;
        // Handlers may add components and reallocate components_, so the loop walks a copy of the
        // pointers.
        std::vector<Component*> comps;
        for (auto& c : go->components_) comps.push_back(c.get());
        for (Component* c : comps) {
            if (!c->alive() || c->destroyRequested()) continue;
            // Reads the current flag, not the value computed above, so a handler that toggled this
            // object again is respected.
            if (go->activeInHierarchy_) {
                e.ActivateComponent(c, false);
                continue;
            }
            if (auto* b = dynamic_cast<Behaviour*>(c)) {
                e.StopRoutines(b, {}, true);
                if (b->enableSent_) {
                    // Cleared before the call, so a nested deactivation from OnDisable cannot send
                    // it twice.
                    b->enableSent_ = false;
                    Engine::Guard(b, "OnDisable", [b] { b->OnDisable(); });
                }
            }
            if (c->alive()) c->OnActivationChanged();
        }
    }
}

namespace {
// Compares names from the last segment upwards. "Canvas/Panel" checks "Panel" here, then "Canvas"
// on the parent, and accepts any ancestors above; "/Canvas/Panel" also requires Canvas to be a
// root.
bool MatchesPath(const GameObject* go, std::string_view path) {
    bool rooted = !path.empty() && path.front() == '/';
    if (rooted) path.remove_prefix(1);
    const Transform* t = go->transform();
    while (true) {
        size_t slash = path.rfind('/');
        std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (!t || t->gameObject()->name() != last) return false;
        t = t->parent();
        if (slash == std::string_view::npos) return !rooted || t == nullptr;
        path = path.substr(0, slash);
    }
}

template <class F>
void ForEachLiveActive(F&& f) {
    for (auto& go : Engine::Get().objects()) {
        if (!go->alive() || go->destroyRequested() || !go->activeInHierarchy()) continue;
        if (!go->sceneRecord() || !go->sceneRecord()->loaded) continue;
        // A false result from f stops the walk, which is how the finders return the first match.
        if (!f(go.get())) return;
    }
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) {
    GameObject* found = nullptr;
    bool path = name.find('/') != std::string_view::npos;
    ForEachLiveActive([&](GameObject* go) {
        if (path ? MatchesPath(go, name) : go->name() == name) {
            found = go;
            return false;
        }
        return true;
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    ForEachLiveActive([&](GameObject* go) {
        if (go->tag_ == tag) {
            found = go;
            return false;
        }
        return true;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    ForEachLiveActive([&](GameObject* go) {
        if (go->tag_ == tag) out.push_back(go);
        return true;
    });
    return out;
}

// Component's small forwards live here, beside the object they read.
Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

}  // namespace engine
