#pragma once

#include <mutex>
#include <string>

#include "platform/core/Core.h"

namespace velbrook {

/// Base of the process-wide components. `Instance()` finds the component in the loaded scenes
/// or creates it on an object kept across scene loads; after the application quits or the
/// component is destroyed it answers null for the rest of the process. A subclass that
/// overrides OnApplicationQuit and OnDestroy replaces that shut-down handling.
template <class T>
class Singleton : public engine::Behaviour {
public:
    static T* Instance() {
        if (m_ShuttingDown) {
            engine::Log::Warning("[Singleton] Instance '" + engine::TypeName<T>() +
                                 "' already destroyed. Returning null.");
            return nullptr;
        }
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        if (!m_Instance) m_Instance = engine::FindObjectOfType<T>();
        if (!m_Instance) {
            engine::GameObject* singleton = engine::GameObject::Create();
            // Adding the component runs its creation handler now, under the lock.
            m_Instance = singleton->AddComponent<T>();
            singleton->SetName(engine::TypeName<T>() + " (Singleton)");
            engine::DontDestroyOnLoad(singleton);
        }
        return m_Instance.get();
    }

    /// Tests only: a relaunch inside one process starts with no instance and no shut-down.
    static void ResetForTesting() {
        m_ShuttingDown = false;
        m_Instance = nullptr;
    }

protected:
    void OnApplicationQuit() override { m_ShuttingDown = true; }
    void OnDestroy() override { m_ShuttingDown = true; }

private:
    static inline bool m_ShuttingDown = false;
    static inline std::recursive_mutex m_Lock;
    static inline engine::Ref<T> m_Instance;
};

}  // namespace velbrook
