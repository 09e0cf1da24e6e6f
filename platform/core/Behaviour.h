#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace engine {

class Collider;
class Collision;

/// A component with an enabled flag that receives the engine's messages.
///
/// Order: Awake (when added to an active object, or when its object first becomes active),
/// OnEnable (each time it becomes active and enabled), Start (once, before its first Update),
/// then per frame FixedUpdate (per fixed step), Update, LateUpdate and OnGUI; OnDisable when it
/// stops being active and enabled; OnDestroy when it is destroyed (if it was awoken).
/// Inactive objects and disabled behaviours get no per-frame messages.
class Behaviour : public Component {
public:
    /// The per-frame passes. A behaviour takes part in those whose message its class overrides;
    /// the engine visits only those members in each pass.
    enum Pass : unsigned {
        kFixedUpdate = 1u << 0,
        kUpdate = 1u << 1,
        kLateUpdate = 1u << 2,
        kOnGUI = 1u << 3,
        kAllPasses = kFixedUpdate | kUpdate | kLateUpdate | kOnGUI,
    };
    /// The passes of class T, known when it is added (an override the engine can't see, a
    /// private one for instance, counts as taking part).
    template <class T>
    static constexpr unsigned PassesOf();
    /// The physics messages. A behaviour hears those its class overrides (found as its passes
    /// are); the physics layer passes it by for the others.
    enum Message : unsigned {
        kTriggerEnter = 1u << 0,
        kTriggerStay = 1u << 1,
        kTriggerExit = 1u << 2,
        kCollisionEnter = 1u << 3,
        kAllMessages = kTriggerEnter | kTriggerStay | kTriggerExit | kCollisionEnter,
    };
    template <class T>
    static constexpr unsigned MessagesOf();
    /// The physics messages of this behaviour's class.
    unsigned messages() const { return messages_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerStay(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }

    // Delayed invocations, on scaled game time. They survive disabling; destruction cancels them.
    void Invoke(std::string name, float delay, std::function<void()> fn);
    void InvokeRepeating(std::string name, float firstDelay, float interval,
                         std::function<void()> fn);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

    // Routines. The first part runs at once, up to its first co_await.
    RoutineHandle StartCoroutine(std::string name, Routine routine);
    RoutineHandle StartCoroutine(Routine routine) { return StartCoroutine({}, std::move(routine)); }
    /// Stops every routine of this behaviour started under the name.
    void StopCoroutine(std::string_view name);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();
    bool IsRoutineRunning(std::string_view name) const;

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

protected:
    Behaviour() = default;

private:
    friend class Engine;
    friend class GameObject;

    bool enabled_ = true;
    bool awoken_ = false;
    bool enableSent_ = false;  // OnEnable delivered and OnDisable not yet
    bool started_ = false;
    std::uint8_t passes_ = kAllPasses;  // beside the flags: per-frame reads stay in one line
    std::uint8_t messages_ = kAllMessages;
};

template <class T>
constexpr unsigned Behaviour::PassesOf() {
    // A message still inherited from here has this class's member type.
    using Own = void (Behaviour::*)();
    unsigned passes = kAllPasses;
    if constexpr (requires { requires std::is_same_v<decltype(&T::FixedUpdate), Own>; })
        passes &= ~kFixedUpdate;
    if constexpr (requires { requires std::is_same_v<decltype(&T::Update), Own>; })
        passes &= ~kUpdate;
    if constexpr (requires { requires std::is_same_v<decltype(&T::LateUpdate), Own>; })
        passes &= ~kLateUpdate;
    if constexpr (requires { requires std::is_same_v<decltype(&T::OnGUI), Own>; })
        passes &= ~kOnGUI;
    return passes;
}

template <class T>
constexpr unsigned Behaviour::MessagesOf() {
    using OwnTrigger = void (Behaviour::*)(Collider&);
    using OwnCollision = void (Behaviour::*)(const Collision&);
    unsigned messages = kAllMessages;
    if constexpr (requires { requires std::is_same_v<decltype(&T::OnTriggerEnter), OwnTrigger>; })
        messages &= ~kTriggerEnter;
    if constexpr (requires { requires std::is_same_v<decltype(&T::OnTriggerStay), OwnTrigger>; })
        messages &= ~kTriggerStay;
    if constexpr (requires { requires std::is_same_v<decltype(&T::OnTriggerExit), OwnTrigger>; })
        messages &= ~kTriggerExit;
    if constexpr (requires {
                      requires std::is_same_v<decltype(&T::OnCollisionEnter), OwnCollision>;
                  })
        messages &= ~kCollisionEnter;
    return messages;
}

}  // namespace engine
