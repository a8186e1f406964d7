/*
 * Generates cube, plane, quad and sphere meshes centred on the origin, with normals, UVs and
 * triangles that wind clockwise seen from the front. The flat shapes are put together from square
 * faces by AddFace, while the sphere is a grid of rings and segments whose triangles are turned
 * outwards one by one. Both routes fill a MeshData and end in Build, which moves it into a shared
 * Mesh.
 */
#include "engine/render/PrimitiveMeshes.h"

#include <cmath>

namespace engine {
namespace {

// The first three arrays run in parallel, one entry per vertex; triangles holds three indices into
// them per triangle.
struct MeshData {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
};

// One square face seen from outside: "up" on the face is `up`, right follows from the
// left-handed cross product, corners go bottom-left, top-left, top-right, bottom-right so the
// two triangles wind clockwise from the front.
void AddFace(MeshData& data, Vector3 center, Vector3 normal, Vector3 up, float halfSize) {
    // normal and up must be perpendicular unit vectors, since right is not normalised. For the
    // face with normal (0, 0, -1) and up (0, 1, 0) this gives (1, 0, 0).
    Vector3 right = Vector3::Cross(up, -normal);
    int first = static_cast<int>(data.vertices.size());
    const Vector3 corners[4] = {
        center - right * halfSize - up * halfSize, center - right * halfSize + up * halfSize,
        center + right * halfSize + up * halfSize, center + right * halfSize - up * halfSize};
    const Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        // Faces share no vertices, so each keeps its own flat normal and the edges stay hard. A
        // cube therefore has 24 vertices, not 8.
        data.vertices.push_back(corners[i]);
        data.normals.push_back(normal);
        data.uv.push_back(uvs[i]);
    }
    for (int i : {0, 1, 2, 0, 2, 3})
        data.triangles.push_back(first + i);
}

std::shared_ptr<Mesh> Build(MeshData data, std::string name) {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName(std::move(name));
    // Vertices go in before the triangles that index them.
    mesh->SetVertices(std::move(data.vertices));
    mesh->SetNormals(std::move(data.normals));
    mesh->SetUVs(0, std::move(data.uv));
    mesh->SetTriangles(std::move(data.triangles));
    return mesh;
}

}  // namespace

std::shared_ptr<Mesh> CreateCubeMesh(float size) {
    MeshData data;
    float h = size * 0.5f;
    AddFace(data, {0, 0, -h}, Vector3::back(), Vector3::up(), h);
    AddFace(data, {0, 0, h}, Vector3::forward(), Vector3::up(), h);
    AddFace(data, {-h, 0, 0}, Vector3::left(), Vector3::up(), h);
    AddFace(data, {h, 0, 0}, Vector3::right(), Vector3::up(), h);
    // World up is parallel to the normal on the top and bottom faces and would give a zero right
    // vector, so these two use forward and back.
    AddFace(data, {0, h, 0}, Vector3::up(), Vector3::forward(), h);
    AddFace(data, {0, -h, 0}, Vector3::down(), Vector3::back(), h);
    return Build(std::move(data), "Cube");
}

std::shared_ptr<Mesh> CreatePlaneMesh(float size) {
    MeshData data;
    AddFace(data, Vector3::zero(), Vector3::up(), Vector3::forward(), size * 0.5f);
    return Build(std::move(data), "Plane");
}

std::shared_ptr<Mesh> CreateQuadMesh(float size) {
    MeshData data;
    // Faces -Z, so a camera looking along +Z sees its front.
    AddFace(data, Vector3::zero(), Vector3::back(), Vector3::up(), size * 0.5f);
    return Build(std::move(data), "Quad");
}

std::shared_ptr<Mesh> CreateSphereMesh(float radius, int segments) {
    MeshData data;
    // For 16 segments this gives 8 rings, hence 9 rows of 17 vertices, 153 in all. The minimums of
    // 2 rings and 3 segments keep the shape a closed solid.
    int rings = std::max(segments / 2, 2);
    segments = std::max(segments, 3);
    for (int ring = 0; ring <= rings; ++ring) {
        float polar = Mathf::PI * static_cast<float>(ring) / static_cast<float>(rings);
        // The last column repeats the position of the first but has u = 1 instead of 0; without it
        // the final strip would run the whole texture backwards.
        for (int s = 0; s <= segments; ++s) {
            float azimuth = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            // Ring 0 is the bottom pole at -Y with v = 0, and the last ring is the top pole with v
            // = 1.
            Vector3 n(std::sin(polar) * std::cos(azimuth), -std::cos(polar),
                      std::sin(polar) * std::sin(azimuth));
            data.vertices.push_back(n * radius);
            data.normals.push_back(n);
            data.uv.push_back({static_cast<float>(s) / segments, static_cast<float>(ring) / rings});
        }
    }
    int stride = segments + 1;
    auto addTriangle = [&](int a, int b, int c) {
        // Keep the front (clockwise) side outwards whatever the parametrisation's orientation.
        Vector3 face =
            Vector3::Cross(data.vertices[b] - data.vertices[a], data.vertices[c] - data.vertices[a]);
        Vector3 centre = (data.vertices[a] + data.vertices[b] + data.vertices[c]) / 3.0f;
        // At the poles a whole row falls on one point, so one triangle of each cell there has no
        // area. The test uses a small limit because the float sine of pi is not exactly zero.
        if (face.sqrMagnitude() < 1e-12f)
            return;
        if (Vector3::Dot(face, centre) < 0.0f)
            std::swap(b, c);
        data.triangles.insert(data.triangles.end(), {a, b, c});
    };
    for (int ring = 0; ring < rings; ++ring)
        for (int s = 0; s < segments; ++s) {
            // a and b are neighbours on this ring, c and d the ones above them. With 4 segments
            // the stride is 5, so ring 1, s 2 gives 7, 8, 12 and 13.
            int a = ring * stride + s, b = a + 1, c = a + stride, d = c + 1;
            addTriangle(a, c, d);
            addTriangle(a, d, b);
        }
    return Build(std::move(data), "Sphere");
}

std::shared_ptr<Mesh> CreatePrimitiveMesh(const std::string& name) {
    if (name == "Cube")
        return CreateCubeMesh();
    if (name == "Plane")
        return CreatePlaneMesh();
    if (name == "Quad")
        return CreateQuadMesh();
    if (name == "Sphere")
        return CreateSphereMesh();
    // Names match exactly, case included; ParseMesh turns this null into a content error.
    return nullptr;
}

}  // namespace engine
