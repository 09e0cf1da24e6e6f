/*
 * Keeps slots_ and owned_ the same length, one flag per material slot, so that a shared asset is
 * cloned on the first request for an own copy and reused after that. The shared setters clear the
 * flags, and the own-copy getters go through OwnCopy.
 */
#include "platform/render/MeshRenderer.h"

namespace engine {

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
    return slots_.empty() ? nullptr : slots_.front();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (slots_.empty()) {
        slots_.push_back(std::move(material));
        owned_.push_back(false);
    } else {
        slots_[0] = std::move(material);
        owned_[0] = false;
    }
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    slots_ = std::move(materials);
    owned_.assign(slots_.size(), false);
}

// The slot must exist, so callers check the size first. A null slot stays null and unowned.
std::shared_ptr<Material> MeshRenderer::OwnCopy(std::size_t slot) {
    if (slots_[slot] && !owned_[slot]) {
        slots_[slot] = Material::Instantiate(*slots_[slot]);
        owned_[slot] = true;
    }
    return slots_[slot];
}

std::shared_ptr<Material> MeshRenderer::material() {
    return slots_.empty() ? nullptr : OwnCopy(0);
}

void MeshRenderer::SetMaterial(const std::shared_ptr<Material>& material) {
    SetSharedMaterial(material ? Material::Instantiate(*material) : nullptr);
    // SetSharedMaterial has just cleared the flag; left false, the next material() would clone
    // this copy again.
    owned_[0] = material != nullptr;
}

std::vector<std::shared_ptr<Material>> MeshRenderer::materials() {
    for (std::size_t i = 0; i < slots_.size(); ++i) OwnCopy(i);
    return slots_;
}

}  // namespace engine
