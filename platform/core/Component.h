#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"

namespace engine {

class GameObject;
class Transform;

/// Base of everything attached to a GameObject. Created only through GameObject::AddComponent.
class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    /// True once Destroy() has been asked for this component or its object.
    bool destroyRequested() const { return destroyRequested_; }

protected:
    Component() = default;

    /// Called right after the component is attached, before any message (engine modules use it
    /// to register themselves).
    virtual void OnAttached() {}
    /// The object's active-in-hierarchy state or this component's enabled state changed.
    virtual void OnActivationChanged() {}
    /// Called when the engine tears the component down, after the messages.
    virtual void OnDetached() {}

private:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
    bool destroyRequested_ = false;
};

}  // namespace engine
