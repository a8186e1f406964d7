#pragma once

#include <optional>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/slicer/MeshGeometry.h"

namespace engine {

struct SliceOptions {
    // The sub-mesh that receives the cap faces. Negative (or past the last sub-mesh): a new
    // sub-mesh is added after the mesh's own, for the cap material. Cutting a piece again with the
    // index a first cut returned keeps one cap sub-mesh however often a mesh is cut.
    int capSubMesh = -1;
};

struct SliceResult {
    std::optional<MeshGeometry> positive;  // the side the plane's normal points to
    std::optional<MeshGeometry> negative;
    int capSubMesh = 0;  // where the cap faces went, the same in both pieces
};

// Cuts a closed triangle mesh by a plane into the two sides. Triangles across the plane are split
// (normals and UVs interpolated), each cut is closed by cap faces in their own sub-mesh, with
// normals pointing out of the piece along the plane and UVs planar in the plane's coordinates
// (one unit of UV per unit of length). A side with no triangles is none. Both pieces stay in the
// mesh's local space; vertices within a small tolerance of the plane count as on it, so planes
// through vertices or along faces give no slivers.
class MeshSlicer {
public:
    // Throws std::invalid_argument for invalid geometry or a plane without a normal.
    static SliceResult Slice(const MeshGeometry& mesh, const Plane& plane, const SliceOptions& options = {});

    // The world plane through worldPoint with normal worldNormal, in the local space of an object
    // with the given local-to-world matrix (scale and shear included).
    static Plane LocalPlane(const Matrix4x4& localToWorld, Vector3 worldPoint, Vector3 worldNormal);
};

}  // namespace engine
