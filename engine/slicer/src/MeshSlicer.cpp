/*
 * Cuts a triangle mesh by a plane into a positive and a negative piece and closes both with caps.
 * The source vertices are classified against the plane, then the triangles go whole or split to
 * two builders, which copy the vertices they use and share new ones along cut edges. When all
 * triangles are in, each builder welds its on-plane vertices, traces the open rims and fills them
 * in the cap sub-mesh. Both builders read one setup that refers to the source mesh, so mesh and
 * setup must outlive them.
 */
#include "engine/slicer/MeshSlicer.h"

#include <array>
#include <cmath>
#include <map>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "CutLoops.h"
#include "PositionWelder.h"
#include "engine/slicer/PolygonTriangulator.h"

namespace engine {

namespace {

// A corner of an output triangle: a vertex of the source mesh (a == b) or the point where the
// plane crosses the source edge a-b.
struct Corner {
    int a;
    int b;
};

bool PositionLess(Vector3 p, Vector3 q) {
    if (p.x != q.x)
        return p.x < q.x;
    if (p.y != q.y)
        return p.y < q.y;
    return p.z < q.z;
}

// What the cut needs to know of the source mesh and the plane.
struct CutSetup {
    const MeshGeometry& mesh;
    Plane plane;
    std::vector<double> distance;  // signed, per source vertex
    std::vector<int> side;         // +1, -1, or 0 within the tolerance
    float tolerance = 0.0f;
    float orientation = 1.0f;  // +1 when the cross product of a triangle's edges points outwards
    int capSubMesh = 0;
};

// Takes the largest absolute coordinate, not the mesh's size: float error grows with distance from
// the origin, so a small mesh far out needs the larger tolerance.
float ScaleOf(const std::vector<Vector3>& vertices) {
    float scale = 0.0f;
    for (Vector3 v : vertices)
        scale = std::max({scale, std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
    return scale;
}

// Adds up six times the signed volume of the tetrahedra between the origin and the triangles. For
// a closed mesh the sign tells whether the winding gives outward or inward normals; a zero sum, as
// for an empty mesh, counts as outward.
float OrientationOf(const MeshGeometry& mesh) {
    double volume = 0.0;
    for (const auto& indices : mesh.subMeshes) {
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            Vector3 a = mesh.vertices[static_cast<size_t>(indices[i])];
            Vector3 b = mesh.vertices[static_cast<size_t>(indices[i + 1])];
            Vector3 c = mesh.vertices[static_cast<size_t>(indices[i + 2])];
            volume += static_cast<double>(Vector3::Dot(a, Vector3::Cross(b, c)));
        }
    }
    return volume < 0.0 ? -1.0f : 1.0f;
}

CutSetup MakeSetup(const MeshGeometry& mesh, const Plane& plane, const SliceOptions& options) {
    CutSetup setup{mesh, plane, {}, {}, 0.0f, OrientationOf(mesh), 0};
    // The plane distance counts too, as it enters the same sum as the coordinates. A scale of 200
    // gives a tolerance of 0.002; a scale of zero gets 1e-6 so that the tolerance stays above
    // zero.
    float scale = std::max(ScaleOf(mesh.vertices), std::fabs(plane.distance));
    setup.tolerance = scale > 0.0f ? 1e-5f * scale : 1e-6f;
    for (Vector3 v : mesh.vertices) {
        double d = static_cast<double>(plane.normal.x) * v.x + static_cast<double>(plane.normal.y) * v.y +
                   static_cast<double>(plane.normal.z) * v.z + plane.distance;
        setup.distance.push_back(d);
        // Vertices inside the tolerance band count as lying on the plane, so no sliver is cut next
        // to them: with tolerance 0.002, a distance of 0.001 gives 0 and -0.01 gives -1.
        setup.side.push_back(d > setup.tolerance ? 1 : (d < -setup.tolerance ? -1 : 0));
    }
    int count = static_cast<int>(mesh.subMeshes.size());
    // A cap index outside the existing sub-meshes means a new one after the last: with 2
    // sub-meshes, both -1 and 5 give 2.
    setup.capSubMesh = options.capSubMesh >= 0 && options.capSubMesh < count ? options.capSubMesh : count;
    return setup;
}

// One side of the cut as it is being built.
class PieceBuilder {
public:
    PieceBuilder(const CutSetup& setup, Vector3 capNormal) : setup_(setup), capNormal_(capNormal) {
        // Both pieces keep the source's sub-mesh numbering, even where a sub-mesh stays empty,
        // plus room for the cap: 2 sub-meshes and cap index 2 make 3.
        piece_.subMeshes.resize(
            std::max(setup.mesh.subMeshes.size(), static_cast<size_t>(setup.capSubMesh) + 1));
    }

    void AddTriangle(size_t subMesh, Corner a, Corner b, Corner c) {
        auto& indices = piece_.subMeshes[subMesh];
        indices.push_back(Resolve(a));
        indices.push_back(Resolve(b));
        indices.push_back(Resolve(c));
        ++triangles_;
    }

    // Call once, after the last AddTriangle: the cap is found from the finished triangle list and
    // the piece is moved out. A side that received no triangle yields nullopt rather than an empty
    // mesh.
    std::optional<MeshGeometry> Finish() {
        if (triangles_ == 0)
            return std::nullopt;
        AddCap();
        return std::move(piece_);
    }

private:
    int Resolve(Corner corner) {
        if (corner.a == corner.b)
            return SourceVertex(corner.a);
        // Sorting the ends makes both triangles along an edge find the same entry, though they run
        // through it in opposite directions: 7-3 and 3-7 both become 3-7. The pair holds
        // references to the parameter, valid until this method returns.
        auto key = std::minmax(corner.a, corner.b);
        auto found = fromEdge_.find(key);
        if (found != fromEdge_.end())
            return found->second;
        int index = AddCutPoint(key.first, key.second);
        fromEdge_.emplace(key, index);
        return index;
    }

    int SourceVertex(int source) {
        auto found = fromSource_.find(source);
        if (found != fromSource_.end())
            return found->second;
        const MeshGeometry& mesh = setup_.mesh;
        auto s = static_cast<size_t>(source);
        int index = AddVertex(mesh.vertices[s], mesh.normals.empty() ? Vector3() : mesh.normals[s],
                              mesh.uv.empty() ? Vector2() : mesh.uv[s], setup_.side[s] == 0);
        fromSource_.emplace(source, index);
        return index;
    }

    // Interpolated from the end that sorts first by position, so that split copies of one edge
    // (across a seam) give bit-identical points.
    int AddCutPoint(int i, int j) {
        const MeshGeometry& mesh = setup_.mesh;
        if (PositionLess(mesh.vertices[static_cast<size_t>(j)], mesh.vertices[static_cast<size_t>(i)]))
            std::swap(i, j);
        auto a = static_cast<size_t>(i), b = static_cast<size_t>(j);
        // Both ends lie beyond the tolerance on opposite sides, so the divisor is not zero and t
        // falls between 0 and 1: distances 1 and -3 give 1 / 4 = 0.25.
        double t = setup_.distance[a] / (setup_.distance[a] - setup_.distance[b]);
        auto lerp = [t](float p, float q) {
            return static_cast<float>(p + (static_cast<double>(q) - p) * t);
        };
        Vector3 pa = mesh.vertices[a], pb = mesh.vertices[b];
        Vector3 position{lerp(pa.x, pb.x), lerp(pa.y, pb.y), lerp(pa.z, pb.z)};
        Vector3 normal;
        if (!mesh.normals.empty()) {
            Vector3 na = mesh.normals[a], nb = mesh.normals[b];
            normal = Vector3(lerp(na.x, nb.x), lerp(na.y, nb.y), lerp(na.z, nb.z)).normalized();
        }
        Vector2 uv;
        if (!mesh.uv.empty())
            uv = {lerp(mesh.uv[a].x, mesh.uv[b].x), lerp(mesh.uv[a].y, mesh.uv[b].y)};
        return AddVertex(position, normal, uv, true);
    }

    // Keeps the parallel arrays in step: normals and uv grow with the vertices if the source has
    // them, while onPlane_ grows in any case, since AddCap looks it up by vertex index.
    int AddVertex(Vector3 position, Vector3 normal, Vector2 uv, bool onPlane) {
        piece_.vertices.push_back(position);
        if (!setup_.mesh.normals.empty())
            piece_.normals.push_back(normal);
        if (!setup_.mesh.uv.empty())
            piece_.uv.push_back(uv);
        onPlane_.push_back(onPlane);
        return static_cast<int>(piece_.vertices.size()) - 1;
    }

    void AddCap();

    const CutSetup& setup_;
    Vector3 capNormal_;
    MeshGeometry piece_;
    std::vector<bool> onPlane_;
    std::unordered_map<int, int> fromSource_;
    std::map<std::pair<int, int>, int> fromEdge_;
    int triangles_ = 0;
};

// Gives axes with u x v = normal, so counter-clockwise in (u, v) means counter-clockwise around
// the normal. The helper switches to the right axis when the normal is close to vertical, where
// the cross product with up would shrink towards zero.
void PlaneAxes(Vector3 normal, Vector3& u, Vector3& v) {
    Vector3 helper = std::fabs(normal.y) < 0.9f ? Vector3::up() : Vector3::right();
    u = Vector3::Cross(helper, normal).normalized();
    v = Vector3::Cross(normal, u);
}

// Only vertices on the plane can bound a cap, so only they are welded and only edges between
// them are followed.
void PieceBuilder::AddCap() {
    PositionWelder welder(setup_.tolerance);
    std::vector<int> welded(piece_.vertices.size(), -1);
    for (size_t i = 0; i < welded.size(); ++i) {
        if (onPlane_[i])
            welded[i] = welder.Weld(piece_.vertices[i]);
    }
    std::vector<std::pair<int, int>> planeEdges;
    for (const auto& indices : piece_.subMeshes) {
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            for (size_t k = 0; k < 3; ++k) {
                int a = welded[static_cast<size_t>(indices[i + k])];
                int b = welded[static_cast<size_t>(indices[i + (k + 1) % 3])];
                if (a >= 0 && b >= 0)
                    planeEdges.emplace_back(a, b);
            }
        }
    }
    std::vector<std::vector<int>> loops = FindCutLoops(planeEdges);
    if (loops.empty())
        return;

    Vector3 u, v;
    PlaneAxes(setup_.plane.normal, u, v);
    std::vector<std::vector<PolygonPoint>> points;
    std::vector<int> loopVertex;  // welded id per polygon vertex, in the triangulator's numbering
    for (const auto& loop : loops) {
        points.emplace_back();
        for (int id : loop) {
            Vector3 p = welder.position(id);
            points.back().push_back({Vector3::Dot(p, u), Vector3::Dot(p, v)});
            loopVertex.push_back(id);
        }
    }

    // The cap gets its own vertices, one per welded id, instead of reusing those of the rim,
    // because the rim's vertices carry the normals and uv of the surface around them. The plane
    // coordinates of a point, in mesh units, serve as its uv.
    std::unordered_map<int, int> capVertex;
    auto capIndex = [&](int polygonVertex) {
        int id = loopVertex[static_cast<size_t>(polygonVertex)];
        auto found = capVertex.find(id);
        if (found != capVertex.end())
            return found->second;
        Vector3 p = welder.position(id);
        int index = AddVertex(p, capNormal_, {Vector3::Dot(p, u), Vector3::Dot(p, v)}, true);
        capVertex.emplace(id, index);
        return index;
    };
    // The reference stays valid while capIndex adds vertices, since that grows the vertex arrays
    // and not the sub-mesh list.
    auto& cap = piece_.subMeshes[static_cast<size_t>(setup_.capSubMesh)];
    for (const auto& t : TriangulatePolygon(points)) {
        cap.push_back(capIndex(t[0]));
        cap.push_back(capIndex(t[1]));
        cap.push_back(capIndex(t[2]));
    }
}

// A face lying in the plane closes the side its outward normal points away from.
bool InPlaneFaceIsPositive(const CutSetup& setup, const std::array<int, 3>& t) {
    Vector3 a = setup.mesh.vertices[static_cast<size_t>(t[0])];
    Vector3 b = setup.mesh.vertices[static_cast<size_t>(t[1])];
    Vector3 c = setup.mesh.vertices[static_cast<size_t>(t[2])];
    Vector3 outward = Vector3::Cross(b - a, c - a) * setup.orientation;
    return Vector3::Dot(outward, setup.plane.normal) < 0.0f;
}

Corner At(int i) {
    return {i, i};
}
Corner Across(int i, int j) {
    return {i, j};
}

void CutTriangle(const CutSetup& setup, size_t subMesh, const std::array<int, 3>& t, PieceBuilder& positive,
                 PieceBuilder& negative) {
    std::array<int, 3> s{setup.side[static_cast<size_t>(t[0])], setup.side[static_cast<size_t>(t[1])],
                         setup.side[static_cast<size_t>(t[2])]};
    bool anyPositive = s[0] > 0 || s[1] > 0 || s[2] > 0;
    bool anyNegative = s[0] < 0 || s[1] < 0 || s[2] < 0;
    auto pieceOf = [&](int side) -> PieceBuilder& { return side > 0 ? positive : negative; };
    // A triangle that touches the plane without crossing it goes over whole: sides (+, 0, 0)
    // belong to the positive piece, and (0, 0, 0) is settled by which way the face looks.
    if (!anyPositive || !anyNegative) {
        bool toPositive = anyPositive || (!anyNegative && InPlaneFaceIsPositive(setup, t));
        pieceOf(toPositive ? 1 : -1).AddTriangle(subMesh, At(t[0]), At(t[1]), At(t[2]));
        return;
    }
    // Rotating the corners keeps the winding and reduces the work to two cases. Sides (+, +, -)
    // match at k = 2, where the lone negative corner comes first; a mixed triangle matches within
    // three turns.
    for (int k = 0; k < 3; ++k) {
        int i0 = t[static_cast<size_t>(k)], i1 = t[static_cast<size_t>((k + 1) % 3)],
            i2 = t[static_cast<size_t>((k + 2) % 3)];
        int s0 = s[static_cast<size_t>(k)], s1 = s[static_cast<size_t>((k + 1) % 3)],
            s2 = s[static_cast<size_t>((k + 2) % 3)];
        if (s0 == 0) {  // the plane runs through one corner and the opposite edge
            pieceOf(s1).AddTriangle(subMesh, At(i0), At(i1), Across(i1, i2));
            pieceOf(s2).AddTriangle(subMesh, At(i0), Across(i1, i2), At(i2));
            return;
        }
        if (s1 != 0 && s2 != 0 && s1 == s2 && s0 != s1) {  // one corner alone on its side
            pieceOf(s0).AddTriangle(subMesh, At(i0), Across(i0, i1), Across(i0, i2));
            // The remaining quad is split along the diagonal from the cut on i0-i1 to i2; both
            // halves keep the source winding.
            pieceOf(s1).AddTriangle(subMesh, Across(i0, i1), At(i1), At(i2));
            pieceOf(s1).AddTriangle(subMesh, Across(i0, i1), At(i2), Across(i0, i2));
            return;
        }
    }
}

}  // namespace

SliceResult MeshSlicer::Slice(const MeshGeometry& mesh, const Plane& plane, const SliceOptions& options) {
    // Must come first: the code below indexes vertices and steps through indices in threes without
    // checks of its own.
    mesh.Validate();
    // Written as a negated comparison so that a NaN normal is rejected as well.
    if (!(plane.normal.sqrMagnitude() > 0.5f) || !std::isfinite(plane.distance))
        throw std::invalid_argument(
            "MeshSlicer: the cutting plane needs a unit normal and a finite distance");
    CutSetup setup = MakeSetup(mesh, plane, options);
    // A cap faces away from its own piece's material, so the positive side's cap looks along
    // -normal.
    PieceBuilder positive(setup, -plane.normal);
    PieceBuilder negative(setup, plane.normal);
    for (size_t s = 0; s < mesh.subMeshes.size(); ++s) {
        const auto& indices = mesh.subMeshes[s];
        for (size_t i = 0; i < indices.size(); i += 3)
            CutTriangle(setup, s, {indices[i], indices[i + 1], indices[i + 2]}, positive, negative);
    }
    return {positive.Finish(), negative.Finish(), setup.capSubMesh};
}

Plane MeshSlicer::LocalPlane(const Matrix4x4& localToWorld, Vector3 worldPoint, Vector3 worldNormal) {
    // Normals go through the inverse transpose: n_local = Mᵀ n_world for the linear part.
    Vector3 normal{localToWorld(0, 0) * worldNormal.x + localToWorld(1, 0) * worldNormal.y +
                       localToWorld(2, 0) * worldNormal.z,
                   localToWorld(0, 1) * worldNormal.x + localToWorld(1, 1) * worldNormal.y +
                       localToWorld(2, 1) * worldNormal.z,
                   localToWorld(0, 2) * worldNormal.x + localToWorld(1, 2) * worldNormal.y +
                       localToWorld(2, 2) * worldNormal.z};
    // The normal still carries the matrix's scale here: with a scale of 2 along x, (1, 0, 0) has
    // become (2, 0, 0).
    return Plane(normal, localToWorld.inverse().MultiplyPoint3x4(worldPoint));
}

}  // namespace engine
