/*
 * Carries the enabled flag and forwards timers and routines to the current Engine, which files
 * them under this behaviour. Timers also take the life token, so the engine can tell that the
 * owner is gone without touching it.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace engine {

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy() && !destroyRequested();
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive object only the flag changes; ActivateComponent reads it when the object is
    // activated.
    if (!gameObject() || !gameObject()->activeInHierarchy() || destroyRequested()) return;
    Engine& e = Engine::Get();
    if (enabled) {
        // With false, an exception from Awake or OnEnable is logged instead of reaching the
        // caller.
        e.ActivateComponent(this, false);
        return;
    }
    if (enableSent_) {
        // Cleared before the call, so a handler that destroys this behaviour at once does not
        // cause a second OnDisable.
        enableSent_ = false;
        Engine::Guard(this, "OnDisable", [this] { OnDisable(); });
    }
    if (alive()) OnActivationChanged();
}

void Behaviour::Invoke(std::string name, float delay, std::function<void()> fn) {
    Engine& e = Engine::Get();
    // The interval of -1 marks a single call. A negative delay counts as 0 and is due at the next
    // invocation pass.
    e.AddInvocation({this, lifeToken(), std::move(name), e.time() + std::max(0.0f, delay), -1.0,
                     std::move(fn)});
}

void Behaviour::InvokeRepeating(std::string name, float firstDelay, float interval,
                                std::function<void()> fn) {
    Engine& e = Engine::Get();
    // A negative interval is raised to 0, because below 0 it would mean a single call.
    e.AddInvocation({this, lifeToken(), std::move(name), e.time() + std::max(0.0f, firstDelay),
                     std::max(0.0, static_cast<double>(interval)), std::move(fn)});
}

void Behaviour::CancelInvoke(std::string_view name) { Engine::Get().CancelInvocations(this, name, false); }
void Behaviour::CancelInvoke() { Engine::Get().CancelInvocations(this, {}, true); }
bool Behaviour::IsInvoking(std::string_view name) const {
    return Engine::Get().HasInvocation(this, name, false);
}
bool Behaviour::IsInvoking() const { return Engine::Get().HasInvocation(this, {}, true); }

RoutineHandle Behaviour::StartCoroutine(std::string name, Routine routine) {
    return Engine::Get().StartRoutine(this, std::move(name), std::move(routine));
}
void Behaviour::StopCoroutine(std::string_view name) { Engine::Get().StopRoutines(this, name, false); }
void Behaviour::StopCoroutine(RoutineHandle handle) {
    if (handle) Engine::Get().StopRoutine(handle.id);
}
void Behaviour::StopAllCoroutines() { Engine::Get().StopRoutines(this, {}, true); }
bool Behaviour::IsRoutineRunning(std::string_view name) const {
    return Engine::Get().HasRoutine(this, name);
}

}  // namespace engine
