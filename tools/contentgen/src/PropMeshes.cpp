// Scenery for the levels, built from boxes and capsules: a wooden post with a cap, a crate with
// boards along its edges, and a low wall of staggered stone blocks. Each stands on the ground at
// its origin, in metres.
#include "contentgen/PropMeshes.h"

#include "contentgen/MeshBuilder.h"

namespace contentgen {
namespace {

using engine::Vector3;

Json VectorList(const std::vector<Vector3>& vectors) {
    Json list = Json::array();
    for (const Vector3& v : vectors)
        list.push_back(Json::array({Round(v.x), Round(v.y), Round(v.z)}));
    return list;
}

Json StaticMeshJson(const MeshBuilder& mesh) {
    Json json;
    json["vertices"] = VectorList(mesh.vertices());
    json["normals"] = VectorList(mesh.normals());
    json["triangles"] = mesh.triangles();
    return json;
}

// The base box is centred at half its 0.08 m height, so its underside lies on the ground. The
// shaft's axis ends at 1.15 m and the cap begins at 1.21 m; the 0.09 m radius of the shaft's round
// end bridges that gap.
MeshBuilder Post() {
    MeshBuilder mesh;
    mesh.AddCapsule(0, {0, 0.05f, 0}, {0, 1.15f, 0}, 0.09f, 0.09f);
    mesh.AddBox(0, {0, 1.25f, 0}, {0.26f, 0.08f, 0.26f});
    mesh.AddBox(0, {0, 0.04f, 0}, {0.3f, 0.08f, 0.3f});
    return mesh;
}

MeshBuilder Crate() {
    MeshBuilder mesh;
    const float size = 0.8f, board = 0.07f, half = size / 2.0f;
    // The core is 0.73 m wide, so its sides lie 0.365 m from the middle; the boards, centred 0.4 m
    // out, begin just there and reach 0.435 m.
    mesh.AddBox(0, {0, half, 0}, {size - board, size - board, size - board});
    // The twelve edge boards stand a little proud of the sides.
    for (float a : {-half, half})
        for (float b : {-half, half}) {
            // Each of the four sign pairs places one board along each axis, which makes the
            // twelve.
            mesh.AddBox(0, {a, half, b}, {board, size, board});
            mesh.AddBox(0, {a, half + b, 0}, {board, board, size});
            mesh.AddBox(0, {0, half + a, b}, {size, board, board});
        }
    return mesh;
}

MeshBuilder Wall() {
    MeshBuilder mesh;
    const float length = 0.5f, height = 0.24f, depth = 0.32f, gap = 0.02f;
    for (int course = 0; course < 4; ++course) {
        // Odd courses shift by half a block, 0.25 m, so that upright joints do not line up.
        float offset = course % 2 == 0 ? 0.0f : length / 2.0f;
        for (int block = 0; block < 6; ++block) {
            float x = -1.5f + offset + block * length + length / 2.0f;
            // In an odd course the sixth block would end at 1.75, past the wall's end at 1.5, so
            // it is left out and the course runs from -1.25 to 1.25. The 1e-3 keeps rounding from
            // dropping the last block of an even course, which ends at 1.5.
            if (x + length / 2.0f > 1.5f + 1e-3f)
                continue;
            // The gap comes off the length and height only, which leaves 0.02 m joints between
            // neighbouring blocks.
            mesh.AddBox(0, {x, course * height + height / 2.0f, 0}, {length - gap, height - gap, depth});
        }
    }
    return mesh;
}

Json MaterialJson(Vector3 colour) {
    return {{"color", {Round(colour.x), Round(colour.y), Round(colour.z), 1.0}}, {"shader", "Lit"}};
}

}  // namespace

// PropFiles has its own list of the same names, so a new kind has to be entered in both.
const std::vector<std::pair<std::string, std::string>>& PropKinds() {
    static const std::vector<std::pair<std::string, std::string>> kinds = {
        {"post", "post"}, {"crate", "crate"}, {"wall", "wall"}};
    return kinds;
}

// The path carries no file ending; PropFiles adds ".mesh.json" when it writes the file.
std::string PropMeshPath(const std::string& kind) {
    return "Meshes/Prop_" + kind;
}

std::string PropMaterialPath(const std::string& kind) {
    return "Materials/Prop_" + kind;
}

std::vector<GeneratedFile> PropFiles() {
    struct Kind {
        const char* name;
        MeshBuilder mesh;
        Vector3 colour;
    };
    const Kind kinds[] = {{"post", Post(), {0.42f, 0.3f, 0.2f}},
                          {"crate", Crate(), {0.66f, 0.48f, 0.28f}},
                          {"wall", Wall(), {0.6f, 0.58f, 0.54f}}};
    std::vector<GeneratedFile> files;
    for (const Kind& kind : kinds) {
        files.push_back({PropMeshPath(kind.name) + ".mesh.json", JsonText(StaticMeshJson(kind.mesh))});
        files.push_back({PropMaterialPath(kind.name) + ".mat.json", JsonText(MaterialJson(kind.colour))});
    }
    return files;
}

}  // namespace contentgen
