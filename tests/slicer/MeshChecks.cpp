/*
 * Measures a triangle mesh directly from its vertex and index lists, so that tests can judge a cut
 * piece. The closedness check first welds nearby vertices into shared ids and then matches
 * directed edges between those ids; volume, finiteness and cap measurements read the raw vertices
 * instead. The functions keep no state between calls. They take indices as given, so each sub-mesh
 * must hold whole triangles with indices inside the vertex list.
 */
#include "MeshChecks.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace meshcheck {

using engine::MeshGeometry;
using engine::Vector3;

namespace {

// Gives each vertex the id of the first kept point within tolerance, comparing with kept points
// only, so closeness does not chain. With tolerance 1e-5, points at x = 0, 0.8e-5 and 1.6e-5 get
// ids 0, 0 and 1. The search is quadratic, which suits small test meshes.
std::vector<int> WeldAll(const MeshGeometry& m, float tolerance) {
    std::vector<Vector3> kept;
    std::vector<int> id;
    for (Vector3 p : m.vertices) {
        int found = -1;
        for (size_t k = 0; k < kept.size() && found < 0; ++k)
            if ((kept[k] - p).magnitude() <= tolerance)
                found = static_cast<int>(k);
        if (found < 0) {
            found = static_cast<int>(kept.size());
            kept.push_back(p);
        }
        id.push_back(found);
    }
    return id;
}

std::string Describe(const MeshGeometry& m, const std::vector<int>& id, std::pair<int, int> e,
                     const char* what) {
    // Turns a welded id back into the position of the first vertex that carries it.
    auto at = [&](int w) {
        for (size_t i = 0; i < id.size(); ++i)
            if (id[i] == w) {
                Vector3 p = m.vertices[i];
                return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) +
                       ")";
            }
        return std::string("?");
    };
    return std::string(what) + " edge " + at(e.first) + " -> " + at(e.second);
}

}  // namespace

std::string ClosedProblem(const MeshGeometry& m, float tolerance) {
    std::vector<int> id = WeldAll(m, tolerance);
    std::map<std::pair<int, int>, int> directed;
    for (const auto& s : m.subMeshes)
        for (size_t i = 0; i < s.size(); i += 3)
            for (int k = 0; k < 3; ++k) {
                int a = id[s[i + k]], b = id[s[i + (k + 1) % 3]];
                if (a != b)
                    ++directed[{a, b}];
            }
    for (const auto& [e, n] : directed) {
        // Two triangles running the same way along an edge mean flipped winding or an extra face,
        // even if the reverse edge exists.
        if (n > 1)
            return Describe(m, id, e, "repeated");
        if (!directed.count({e.second, e.first}))
            return Describe(m, id, e, "unmatched");
    }
    return "";
}

// Sums a . (b x c) over the triangles, each six times the signed volume of a tetrahedron with its
// tip at the origin, hence the final division by 6. On a closed mesh the parts outside cancel, and
// inward winding makes the total negative.
double SignedVolume(const MeshGeometry& m) {
    double v = 0.0;
    for (const auto& s : m.subMeshes)
        for (size_t i = 0; i < s.size(); i += 3) {
            Vector3 a = m.vertices[s[i]], b = m.vertices[s[i + 1]], c = m.vertices[s[i + 2]];
            v += (double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) +
                  double(a.y) * (double(b.z) * c.x - double(b.x) * c.z) +
                  double(a.z) * (double(b.x) * c.y - double(b.y) * c.x));
        }
    return v / 6.0;
}

bool AllFinite(const MeshGeometry& m) {
    auto finite = [](Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    for (Vector3 v : m.vertices)
        if (!finite(v))
            return false;
    for (Vector3 v : m.normals)
        if (!finite(v))
            return false;
    for (auto uv : m.uv)
        if (!std::isfinite(uv.x) || !std::isfinite(uv.y))
            return false;
    return true;
}

CapFacts Cap(const MeshGeometry& m, int capSubMesh, Vector3 expected, Vector3 planeNormal,
             float planeDistance) {
    CapFacts facts;
    // An index outside the sub-mesh list, including -1 after the cast, throws std::out_of_range
    // here.
    const auto& s = m.subMeshes.at(static_cast<size_t>(capSubMesh));
    for (size_t i = 0; i < s.size(); i += 3) {
        Vector3 a = m.vertices[s[i]], b = m.vertices[s[i + 1]], c = m.vertices[s[i + 2]];
        Vector3 n = Vector3::Cross(b - a, c - a);
        float length = n.magnitude();
        ++facts.triangles;
        facts.area += 0.5 * length;
        // The cross product's length is twice the area; a sliver near zero has no reliable
        // direction, so it counts towards the area but not the facing.
        if (length > 1e-6f)
            facts.worstFacing = std::min(facts.worstFacing, double(Vector3::Dot(n, expected) / length));
        for (int k = 0; k < 3; ++k) {
            size_t v = static_cast<size_t>(s[i + k]);
            if (!m.normals.empty())
                facts.worstNormalError =
                    std::max(facts.worstNormalError, (m.normals[v] - expected).magnitude());
            // This is a true distance only for a unit planeNormal; points on the plane satisfy dot
            // + planeDistance = 0.
            float off = std::fabs(Vector3::Dot(planeNormal, m.vertices[v]) + planeDistance);
            facts.worstOffPlane = std::max(facts.worstOffPlane, off);
        }
    }
    return facts;
}

}  // namespace meshcheck
