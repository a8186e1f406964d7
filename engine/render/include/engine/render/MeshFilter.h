#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Mesh.h"

namespace engine {

// Holds the mesh a MeshRenderer on the same object draws.
class MeshFilter : public Component {
public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) {
        mesh_ = std::move(mesh);
        ownsMesh_ = false;
    }
    // The filter's own mesh: a copy of the shared one made on first access (or a new empty
    // mesh), so editing it leaves other filters alone.
    const std::shared_ptr<Mesh>& mesh();
    // Uses the given mesh as the filter's own (no copy).
    void SetMesh(std::shared_ptr<Mesh> mesh) {
        mesh_ = std::move(mesh);
        ownsMesh_ = mesh_ != nullptr;
    }

    static void DescribeType(TypeBuilder<MeshFilter>& t) { t.Field("mesh", &MeshFilter::mesh_); }

private:
    std::shared_ptr<Mesh> mesh_;
    bool ownsMesh_ = false;
};

}  // namespace engine
