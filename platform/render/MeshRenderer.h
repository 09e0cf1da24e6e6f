#pragma once

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"

namespace engine {

/// Draws its object's mesh with one material per slot, plus a per-renderer property block.
///
/// Shared materials are assets that many renderers point at. `material()`, `materials()` and
/// `SetMaterial` give the renderer its own copies ("<name> (Instance)"), made once per slot.
/// The property block overrides material values on this renderer only and is read and written
/// as a whole.
class MeshRenderer : public Behaviour {
public:
    /// Slot 0, or null.
    std::shared_ptr<Material> sharedMaterial() const;
    /// Puts the asset itself into slot 0 (no copy).
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return slots_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    /// This renderer's own copy of slot 0, made on first use; null when the slot is empty.
    std::shared_ptr<Material> material();
    /// Slot 0 becomes this renderer's own copy of `material` (null empties the slot).
    void SetMaterial(const std::shared_ptr<Material>& material);
    /// This renderer's own copies of every slot.
    std::vector<std::shared_ptr<Material>> materials();

    /// Replaces the whole of `block` with this renderer's overrides.
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = block_; }
    /// Replaces this renderer's overrides with the whole of `block`.
    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    bool HasPropertyBlock() const { return !block_.isEmpty(); }

private:
    std::shared_ptr<Material> OwnCopy(std::size_t slot);

    std::vector<std::shared_ptr<Material>> slots_;
    std::vector<bool> owned_;  // per slot: holds this renderer's own copy
    MaterialPropertyBlock block_;
};

}  // namespace engine
