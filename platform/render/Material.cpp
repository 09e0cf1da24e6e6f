/*
 * Makes shared materials, either from a name alone or by copying another's properties and
 * extending its name.
 */
#include "platform/render/Material.h"

namespace engine {

std::shared_ptr<Material> Material::Create(std::string name) {
    return std::make_shared<Material>(std::move(name));
}

std::shared_ptr<Material> Material::Instantiate(const Material& source) {
    auto copy = std::make_shared<Material>(source);
    copy->name_ += " (Instance)";
    return copy;
}

}  // namespace engine
