/*
 * Makes an object with its parent and local pose in Create, after which AddMesh and AddBox attach
 * a renderer or a collider to it and return the new component for further setup.
 */
#include "content/common/Objects.h"

#include "content/assets/SharedAssets.h"

namespace velbrook::content {

engine::GameObject* Objects::Create(std::string name, engine::GameObject* parent,
                                    const engine::Vector3& localPosition,
                                    const engine::Vector3& localEuler) {
    engine::GameObject* go = engine::GameObject::Create(std::move(name));
    // The parent is set before the position and angles, so the values written next are relative to
    // it.
    if (parent) go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition(localPosition);
    go->transform()->SetLocalEulerAngles(localEuler);
    return go;
}

engine::MeshRenderer* Objects::AddMesh(engine::GameObject* go, std::string_view mesh,
                                       std::string_view material) {
    // Mesh and material are looked up by name in SharedAssets, so objects using the same names
    // draw from the same assets.
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(SharedAssets::Mesh(mesh));
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(SharedAssets::Material(material));
    return renderer;
}

engine::BoxCollider* Objects::AddBox(engine::GameObject* go, const engine::Vector3& size,
                                     const engine::Vector3& center, bool trigger) {
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetCenter(center);
    box->SetIsTrigger(trigger);
    return box;
}

}  // namespace velbrook::content
