#pragma once

#include "platform/core/Core.h"

namespace velbrook {

/// The spark shown where the vehicle hits something or a prop is knocked over. The collision
/// checks load the template in the background when they start and show it only once it is
/// there, so an early hit or a missing template simply shows nothing.
class HitEffect {
public:
    static constexpr const char* PREFAB_PATH = "Prefabs/FX_CarCollisionPrefab";
    /// Seconds a shown effect lives; it removes itself.
    static constexpr float LIFETIME = 2.0f;

    /// Registers the template under PREFAB_PATH (content registration).
    static void RegisterTemplate();
    /// Loads the template into `into`; `into` stays empty when nothing is registered. The
    /// routine belongs to the behaviour that owns `into`.
    static engine::Routine Load(engine::Ref<engine::Prefab>& into);
    /// An effect at `position`, unrotated and unparented; nothing without a template.
    static void Show(const engine::Ref<engine::Prefab>& prefab, const engine::Vector3& position);
};

/// Content's registration calls this.
inline void RegisterHitEffectTemplate() { HitEffect::RegisterTemplate(); }

}  // namespace velbrook
