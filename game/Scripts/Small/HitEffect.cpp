/*
 * Registers a builder for the collision effect, loads the resulting template in the background and
 * places instances of it on request.
 */
#include "game/Scripts/Small/HitEffect.h"

namespace velbrook {

void HitEffect::RegisterTemplate() {
    engine::Resources::Register(PREFAB_PATH, [] {
        engine::GameObject* fx = engine::GameObject::Create("FX_CarCollisionPrefab");
        // Effects pile up in free drive otherwise.
        engine::Destroy(fx, LIFETIME);
        return fx;
    });
}

engine::Routine HitEffect::Load(engine::Ref<engine::Prefab>& into) {
    auto request = engine::Resources::LoadAsync(PREFAB_PATH);
    // The reference is held across this wait, so the object that owns `into` must outlive the
    // routine.
    co_await request;
    into = request->asset();
}

void HitEffect::Show(const engine::Ref<engine::Prefab>& prefab, const engine::Vector3& position) {
    if (engine::Prefab* p = prefab.get())
        engine::Instantiate(p, position, engine::Quaternion::identity(), nullptr);
}

}  // namespace velbrook
