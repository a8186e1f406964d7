/*
 * Builds a mesh out of capsules and boxes, with every vertex tied to a single bone. The shape
 * methods place their corners through AddVertex, which returns an index, and join those indices
 * through AddTriangle, which settles the winding. Positions, normals and bones sit in parallel
 * lists that grow together, so an index means the same vertex in all three. Corners must be added
 * before a triangle names them, since the winding is worked out from their stored positions.
 */
#include "contentgen/MeshBuilder.h"

#include <cmath>

namespace contentgen {
namespace {

using engine::Vector3;

// With three rings per cap, a capsule has 6 * 10 + 2 = 62 vertices and 10 * (2 + 5 * 2) = 120
// triangles.
constexpr int kSides = 10;
// Latitudes of each cap's rings, pole excluded, equator last (degrees from the equator).
constexpr float kCapLatitudes[] = {60.0f, 30.0f, 0.0f};

Vector3 ClosestOnSegment(Vector3 p, Vector3 a, Vector3 b) {
    Vector3 ab = b - a;
    // This is the squared length, which turns the dot product into a fraction: halfway along a
    // segment 2 long, t = 2 / 4 = 0.5. A segment of no length gives t = 0, so the result is a.
    float length = Vector3::Dot(ab, ab);
    float t = length > 0.0f ? Vector3::Dot(p - a, ab) / length : 0.0f;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return a + ab * t;
}

// Two directions across the axis; across a vertical axis they are x (side) and z (depth).
void CrossAxes(Vector3 axis, Vector3& side, Vector3& depth) {
    // The cross product of nearly parallel vectors almost vanishes, so an axis close to z is
    // crossed with up instead.
    Vector3 reference = std::abs(axis.z) > 0.9f ? Vector3::up() : Vector3::forward();
    side = Vector3::Cross(reference, axis).normalized();
    depth = Vector3::Cross(axis, side).normalized();
    // The cross product would give -x as the side of an upward axis and +x for a downward one;
    // fixing both directions keeps the side radius on x and the depth radius on z.
    if (std::abs(axis.y) > 0.9f) {
        side = Vector3::right();
        depth = Vector3::forward();
    }
}

}  // namespace

// The normal may come in at any length above zero; AddCapsule passes unnormalized ones.
int MeshBuilder::AddVertex(int bone, Vector3 position, Vector3 normal) {
    vertices_.push_back(position);
    normals_.push_back(normal.normalized());
    bones_.push_back(bone);
    return static_cast<int>(vertices_.size()) - 1;
}

// Callers may give the corners in either order: b and c are swapped when the face would point
// against outward. Only the direction of outward counts, not its length.
void MeshBuilder::AddTriangle(int a, int b, int c, Vector3 outward) {
    Vector3 pa = vertices_[static_cast<size_t>(a)];
    Vector3 front =
        Vector3::Cross(vertices_[static_cast<size_t>(b)] - pa, vertices_[static_cast<size_t>(c)] - pa);
    if (Vector3::Dot(front, outward) < 0.0f)
        std::swap(b, c);
    triangles_.insert(triangles_.end(), {a, b, c});
}

// a and b are the centres of the end caps, so the shape reaches past them: with b 1 away from a
// and radii 0.2 and 0.1, the cap radius is 0.1 and the whole is 1.2 long. Both radii must be above
// zero, as the normals divide by them.
void MeshBuilder::AddCapsule(int bone, Vector3 a, Vector3 b, float sideRadius, float depthRadius) {
    Vector3 axis = (b - a).normalized();
    Vector3 side, depth;
    CrossAxes(axis, side, depth);
    float capRadius = std::min(sideRadius, depthRadius);
    auto point = [&](Vector3 centre, float latitude, float longitude) {
        float lat = latitude * engine::Mathf::Deg2Rad, lon = longitude * engine::Mathf::Deg2Rad;
        Vector3 across = side * (std::cos(lon) * sideRadius) + depth * (std::sin(lon) * depthRadius);
        // Dividing by the radii gives the true normal of a flattened surface. On the equator at
        // longitude 45 with radii 0.2 and 0.1, the side and depth parts are 1 to 2, leaning toward
        // the flatter face.
        Vector3 normal =
            axis * (std::sin(lat) / capRadius) +
            (side * (std::cos(lon) / sideRadius) + depth * (std::sin(lon) / depthRadius)) * std::cos(lat);
        return AddVertex(bone, centre + axis * (std::sin(lat) * capRadius) + across * std::cos(lat), normal);
    };
    // Rings from the pole at a to the pole at b.
    std::vector<std::vector<int>> rings;
    for (float latitude : kCapLatitudes) {
        rings.emplace_back();
        for (int s = 0; s < kSides; ++s)
            rings.back().push_back(point(a, -latitude, 360.0f * s / kSides));
    }
    // Walked backwards, so the latitudes run -60, -30, 0 at a and then 0, 30, 60 at b. The loop
    // below joins consecutive rings, and the two equators form the straight wall.
    for (auto it = std::rbegin(kCapLatitudes); it != std::rend(kCapLatitudes); ++it) {
        rings.emplace_back();
        for (int s = 0; s < kSides; ++s)
            rings.back().push_back(point(b, *it, 360.0f * s / kSides));
    }
    int southPole = AddVertex(bone, a - axis * capRadius, -axis);
    int northPole = AddVertex(bone, b + axis * capRadius, axis);
    auto outward = [&](int i, int j, int k) {
        Vector3 centroid = (vertices_[static_cast<size_t>(i)] + vertices_[static_cast<size_t>(j)] +
                            vertices_[static_cast<size_t>(k)]) /
                           3.0f;
        // Measured from the nearest point of the axis, which suits the wall and both caps alike.
        return centroid - ClosestOnSegment(centroid, a, b);
    };
    auto triangle = [&](int i, int j, int k) { AddTriangle(i, j, k, outward(i, j, k)); };
    for (int s = 0; s < kSides; ++s) {
        // The last side wraps round to vertex 0, so the seam needs no duplicate vertices.
        int next = (s + 1) % kSides;
        triangle(southPole, rings.front()[static_cast<size_t>(s)], rings.front()[static_cast<size_t>(next)]);
        triangle(northPole, rings.back()[static_cast<size_t>(s)], rings.back()[static_cast<size_t>(next)]);
        for (size_t r = 0; r + 1 < rings.size(); ++r) {
            const auto& low = rings[r];
            const auto& high = rings[r + 1];
            triangle(low[static_cast<size_t>(s)], high[static_cast<size_t>(s)],
                     high[static_cast<size_t>(next)]);
            triangle(low[static_cast<size_t>(s)], high[static_cast<size_t>(next)],
                     low[static_cast<size_t>(next)]);
        }
    }
}

// Each face gets four corners of its own, 24 in all, because a shared corner could hold only one
// normal and the edges would shade as if rounded.
void MeshBuilder::AddBox(int bone, Vector3 center, Vector3 size) {
    Vector3 half = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            Vector3 normal;
            normal[axis] = sign;
            // The other two axes follow cyclically: for axis 1, u is 2 and v is 0.
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            int corners[4];
            const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (int c = 0; c < 4; ++c) {
                Vector3 p = center;
                p[axis] += sign * half[axis];
                p[u] += signs[c][0] * half[u];
                p[v] += signs[c][1] * half[v];
                corners[c] = AddVertex(bone, p, normal);
            }
            // The corners go round the face, so both triangles share the diagonal from 0 to 2. The
            // order suits the positive side; AddTriangle turns it for the negative one.
            AddTriangle(corners[0], corners[1], corners[2], normal);
            AddTriangle(corners[0], corners[2], corners[3], normal);
        }
}

}  // namespace contentgen
