#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace engine {

/// Holds the mesh an object shows.
class MeshFilter : public Component {
public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return sharedMesh_; }
    /// Swaps the shown mesh; the asset itself is not copied.
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    /// This filter's own copy of its mesh, made on first use so that changing it leaves the
    /// shared asset alone; null when the filter has no mesh.
    std::shared_ptr<Mesh> mesh();

private:
    std::shared_ptr<Mesh> sharedMesh_;
    bool ownsMesh_ = false;
};

}  // namespace engine
