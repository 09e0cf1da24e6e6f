#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace velbrook::content {

/// The project's mesh and material assets by name. One asset per name for the whole process,
/// as an editor project has it: every scene and template that names "Concrete" draws with the
/// same material, so per-object changes must go through property blocks or instance copies.
class SharedAssets {
public:
    SharedAssets() = delete;

    static std::shared_ptr<engine::Mesh> Mesh(std::string_view name);
    /// The material of that name, its "_BaseColor" from the project's material list (white
    /// for a name the list does not have).
    static std::shared_ptr<engine::Material> Material(std::string_view name);
};

}  // namespace velbrook::content
