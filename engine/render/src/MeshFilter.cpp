/*
 * Clones the shared mesh when mesh() is first called, then keeps returning that copy.
 */
#include "engine/render/MeshFilter.h"

namespace engine {

const std::shared_ptr<Mesh>& MeshFilter::mesh() {
    if (!ownsMesh_) {
        mesh_ = mesh_ ? mesh_->Clone() : std::make_shared<Mesh>();
        ownsMesh_ = true;
    }
    return mesh_;
}

}  // namespace engine
