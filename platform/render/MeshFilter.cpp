/*
 * Holds a mesh treated as shared until mesh() replaces it with a private copy, once per
 * SetSharedMesh call.
 */
#include "platform/render/MeshFilter.h"

namespace engine {

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    sharedMesh_ = std::move(mesh);
    ownsMesh_ = false;
}

std::shared_ptr<Mesh> MeshFilter::mesh() {
    if (sharedMesh_ && !ownsMesh_) {
        sharedMesh_ = Mesh::Instantiate(*sharedMesh_);
        ownsMesh_ = true;
    }
    return sharedMesh_;
}

}  // namespace engine
