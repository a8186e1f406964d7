#pragma once

#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// A collider made from a mesh's vertices. Only convex use is simulated: the shape is the convex
// hull of the vertices, so `convex` must be on.
class MeshCollider : public Collider {
public:
    bool convex = false;
    std::vector<Vector3> vertices;

    static void DescribeType(TypeBuilder<MeshCollider>& t) {
        t.Field("convex", &MeshCollider::convex).Field("vertices", &MeshCollider::vertices);
    }

    ColliderShape shape() const override;
    std::string Validate() const override;
};

}  // namespace engine
