/*
 * Creates shared meshes by name and copies them, marking each copy with a suffix on its name.
 */
#include "platform/render/Mesh.h"

namespace engine {

std::shared_ptr<Mesh> Mesh::Create(std::string name) {
    return std::make_shared<Mesh>(std::move(name));
}

std::shared_ptr<Mesh> Mesh::Instantiate(const Mesh& source) {
    auto copy = std::make_shared<Mesh>(source);
    copy->name_ += " Instance";
    return copy;
}

}  // namespace engine
