#pragma once

#include <string>
#include <string_view>

#include "platform/core/Core.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace velbrook::content {

/// Small steps the scene and template builders repeat.
class Objects {
public:
    Objects() = delete;

    /// A new object under `parent` (a root when null) at a local pose.
    static engine::GameObject* Create(std::string name, engine::GameObject* parent = nullptr,
                                      const engine::Vector3& localPosition = {},
                                      const engine::Vector3& localEuler = {});
    /// A mesh filter showing the shared mesh `mesh`, drawn with the shared material `material`.
    static engine::MeshRenderer* AddMesh(engine::GameObject* go, std::string_view mesh,
                                         std::string_view material);
    static engine::BoxCollider* AddBox(engine::GameObject* go, const engine::Vector3& size,
                                       const engine::Vector3& center = {}, bool trigger = false);
};

}  // namespace velbrook::content
