/*
 * Turns content files into materials, meshes and textures, and registers a loader for each file
 * suffix. Text forms pass through ParseObject, which guarantees a JSON object, and ReadKeys then
 * hands each value to a reader that writes straight into its target. A LoadContext goes along with
 * the name of the current field, so that a failure can point at it. Skinning data comes last,
 * since it is checked against the vertex count and the bind poses. Meshes and materials are also
 * added to LoadedRenderAssets, from which RenderSystem::Prepare takes them to upload.
 */
#include <cmath>
#include <functional>
#include <map>
#include "engine/runtime/JsonLimits.h"

#include "LoadedRenderAssets.h"
#include "engine/assets/BinaryContent.h"
#include "engine/assets/ContentFile.h"
#include "engine/assets/Resources.h"
#include "engine/core/Serialization.h"
#include "engine/render/MeshBinary.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderTypes.h"
#include "engine/runtime/Files.h"

namespace engine {
namespace {

// Syntax errors and a wrong top-level type both become a ContentError that starts with the file's
// name. Text such as [1, 2] parses but is refused by the object check, so callers can look up keys
// without testing the type again.
Json ParseObject(const std::string& text, const std::string& file) {
    Json json;
    try {
        json = ParseJson(text);
    } catch (const Json::exception& error) {  // a syntax error, or a number beyond a double
        throw ContentError(file + ": not valid JSON: " + error.what());
    }
    if (!json.is_object())
        throw ContentError(file + ": expected a JSON object");
    return json;
}

// Reads each key of `json` with the reader named for it; an unknown key is an error.
void ReadKeys(const Json& json, LoadContext& context,
              const std::map<std::string, std::function<void(const Json&, LoadContext&)>>& readers) {
    for (auto& [key, value] : json.items()) {
        // Set before the lookup, so that an unknown key is itself the field the error names.
        context.field = key;
        auto reader = readers.find(key);
        if (reader == readers.end())
            context.Fail("unknown key");
        // Relies on Fail not returning: for an unknown key `reader` is the end iterator.
        reader->second(value, context);
    }
}

// The returned reader holds a reference, so `target` must outlive it; the parsers below keep both
// within one function. A key missing from the file never calls its reader, and the target keeps
// the value it started with.
template <typename T>
std::function<void(const Json&, LoadContext&)> Into(T& target) {
    return
        [&target](const Json& value, LoadContext& context) { FieldTraits<T>::Read(value, target, context); };
}

// A missing file ends the load here with an exception, so the parsers never have to deal with
// absent text.
std::string ReadText(const std::filesystem::path& file) {
    auto text = files::ReadText(file);
    if (!text)
        throw ResourceError("missing file " + file.string());
    return *text;
}

// One vertex's influences as content writes them: 1 to 4 pairs [bone, weight] whose weights sum to 1.
BoneWeight ReadBoneWeight(const Json& json, size_t boneCount, LoadContext& context) {
    // The upper limit keeps k inside the four weight slots filled below.
    if (!json.is_array() || json.empty() || json.size() > 4)
        context.Fail("needs 1 to 4 pairs [bone, weight]");
    BoneWeight result;
    // Slots without a pair must weigh nothing: the single pair [2, 1.0] gives the weights 1, 0, 0,
    // 0.
    result.weight = {0.0f, 0.0f, 0.0f, 0.0f};
    float sum = 0.0f;
    for (size_t k = 0; k < json.size(); ++k) {
        const Json& pair = json[k];
        // A bone index has to be written as an integer, so 2.0 is refused, while a weight may be 1
        // or 1.0.
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer() || !pair[1].is_number())
            context.Fail("pair " + std::to_string(k) + " is not [bone index, weight]");
        int bone = pair[0].get<int>();
        float weight = pair[1].get<float>();
        // Without bind poses boneCount is 0 and every index fails here, so weights can't be given
        // alone.
        if (bone < 0 || static_cast<size_t>(bone) >= boneCount)
            context.Fail("bone " + std::to_string(bone) + " has no bind pose (" + std::to_string(boneCount) +
                         " given)");
        if (!std::isfinite(weight) || weight < 0.0f)
            context.Fail("weight " + std::to_string(k) + " is negative or not a number");
        result.boneIndex[k] = bone;
        result.weight[k] = weight;
        sum += weight;
    }
    // The tolerance allows for rounded decimals: three weights of 0.3333 sum to 0.9999 and pass,
    // three of 0.33 sum to 0.99 and fail. The weights are stored as written, not rescaled.
    if (std::abs(sum - 1.0f) > 1e-3f)
        context.Fail("the weights sum to " + std::to_string(sum) + ", not 1");
    return result;
}

// A bind pose is 16 numbers, column by column, as Matrix4x4 stores them.
Matrix4x4 ReadBindpose(const Json& json, LoadContext& context) {
    if (!json.is_array() || json.size() != 16)
        context.Fail("needs 16 numbers (a 4x4 matrix, column by column)");
    Matrix4x4 matrix;
    // Element i is column i / 4, row i % 4, so "element 6" in an error means column 1, row 2.
    for (size_t i = 0; i < 16; ++i) {
        if (!json[i].is_number())
            context.Fail("element " + std::to_string(i) + " is not a number");
        matrix.m[i] = json[i].get<float>();
    }
    return matrix;
}

// Skinning data is read after the other keys, since weights are checked against the bind poses.
void ReadSkin(const Json& json, size_t vertexCount, Mesh& mesh, LoadContext& context) {
    // Both keys are optional; a missing one leaves its list empty, and the empty list is still
    // passed to the mesh.
    std::vector<Matrix4x4> bindposes;
    if (json.contains("bindposes")) {
        context.field = "bindposes";
        if (!json["bindposes"].is_array())
            context.Fail("needs an array of matrices");
        for (size_t i = 0; i < json["bindposes"].size(); ++i) {
            // The index goes into the field name, so an error points at the one matrix that is
            // wrong.
            context.field = "bindposes[" + std::to_string(i) + "]";
            bindposes.push_back(ReadBindpose(json["bindposes"][i], context));
        }
    }
    std::vector<BoneWeight> weights;
    if (json.contains("boneWeights")) {
        context.field = "boneWeights";
        const Json& list = json["boneWeights"];
        // Entry v belongs to vertex v, so a list of any other length can't be matched up.
        if (!list.is_array() || list.size() != vertexCount)
            context.Fail("needs one entry per vertex (" + std::to_string(vertexCount) + ")");
        for (size_t v = 0; v < list.size(); ++v) {
            context.field = "boneWeights[" + std::to_string(v) + "]";
            weights.push_back(ReadBoneWeight(list[v], bindposes.size(), context));
        }
    }
    // The mesh is touched only after both lists have been read in full; a failure above leaves its
    // skin as it was.
    mesh.SetBindposes(std::move(bindposes));
    mesh.SetBoneWeights(std::move(weights));
}

// The cache hands the one loaded mesh to every user; the renderer uploads it before it is drawn.
std::shared_ptr<Asset> SharedContent(std::shared_ptr<Mesh> mesh) {
    // Marked before the pointer is handed on, because the list and the caller share this same
    // object.
    mesh->MarkReadOnly();
    LoadedRenderAssets::Add(mesh);
    return mesh;
}

}  // namespace

// The readers write directly into the new material, except for the shader, which is read as a name
// and turned into a ShaderKind afterwards. Keys left out keep the material's defaults, so an empty
// object gives a Lit material.
std::shared_ptr<Material> ParseMaterial(const std::string& text, const std::string& file) {
    Json json = ParseObject(text, file);
    auto material = std::make_shared<Material>();
    LoadContext context = ContentContext(file);
    std::string shader = "Lit";
    ReadKeys(json, context,
             {{"color", Into(material->color)},
              {"mainTexture", Into(material->mainTexture)},
              {"mainTextureOffset", Into(material->mainTextureOffset)},
              {"mainTextureScale", Into(material->mainTextureScale)},
              {"shader", Into(shader)},
              {"transparent", Into(material->transparent)}});
    // ReadKeys leaves the field at the last key it read, so it is set again for the error below.
    context.field = "shader";
    if (shader == "Lit")
        material->shader = ShaderKind::Lit;
    else if (shader == "Unlit")
        material->shader = ShaderKind::Unlit;
    else
        context.Fail("unknown shader \"" + shader + "\" (Lit or Unlit)");
    return material;
}

// A file with "primitive" is answered by CreatePrimitiveMesh, and its other keys are not read.
// Otherwise the arrays are gathered in locals first, because their lengths have to be compared
// before the mesh takes them.
std::shared_ptr<Mesh> ParseMesh(const std::string& text, const std::string& file) {
    Json json = ParseObject(text, file);
    LoadContext context = ContentContext(file);
    if (json.contains("primitive")) {
        context.field = "primitive";
        std::string name;
        FieldTraits<std::string>::Read(json["primitive"], name, context);
        auto mesh = CreatePrimitiveMesh(name);
        if (!mesh)
            context.Fail("unknown primitive \"" + name + "\" (Cube, Plane, Quad or Sphere)");
        return mesh;
    }
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    // The two skinning keys have empty readers only so that they count as known; ReadSkin reads
    // them at the end.
    ReadKeys(json, context,
             {{"vertices", Into(vertices)},
              {"normals", Into(normals)},
              {"uv", Into(uv)},
              {"triangles", Into(triangles)},
              {"boneWeights", [](const Json&, LoadContext&) {}},
              {"bindposes", [](const Json&, LoadContext&) {}}});
    auto mesh = std::make_shared<Mesh>();
    // Taken before the move below, after which the vector's size can't be relied on.
    size_t count = vertices.size();
    mesh->SetVertices(std::move(vertices));
    try {
        mesh->SetTriangles(std::move(triangles));
    } catch (const std::invalid_argument& error) {
        // The exception from SetTriangles doesn't know the file or the field, so it is raised
        // again through the context.
        context.field = "triangles";
        context.Fail(error.what());
    }
    context.field = "normals";
    if (!normals.empty() && normals.size() != count)
        context.Fail("needs one normal per vertex");
    context.field = "uv";
    if (!uv.empty() && uv.size() != count)
        context.Fail("needs one uv per vertex");
    // Normals may be left out and are then computed from the mesh, which needs its vertices and
    // triangles in place by now.
    if (normals.empty())
        mesh->RecalculateNormals();
    else
        mesh->SetNormals(std::move(normals));
    if (!uv.empty())
        mesh->SetUVs(0, std::move(uv));
    ReadSkin(json, count, *mesh, context);
    return mesh;
}

void RegisterRenderLoaders() {
    RegisterRenderTypes();
    Resources::RegisterLoader(".mat.json", [](const std::filesystem::path& file, const std::string& path) {
        std::shared_ptr<Material> material = ParseMaterial(ReadText(file), path);
        LoadedRenderAssets::Add(material);
        return std::static_pointer_cast<Asset>(material);
    });
    // Before the text form, so a mesh with both is read from its binary.
    Resources::RegisterLoader(".meshbin", [](const std::filesystem::path& file, const std::string& path) {
        // Both readers end in SharedContent, so the mesh is marked and listed alike whichever form
        // it came from.
        return binary_content::LoadBinaryElseText(
            file, path, ".mesh.json",
            [](std::string_view bytes, const std::string& name) {
                return SharedContent(ReadMeshBinary(bytes, name));
            },
            [&path](const std::filesystem::path& text) {
                // Errors in the content name the path that was asked for, not that of the text
                // file read in its place.
                return SharedContent(ParseMesh(ReadText(text), path));
            });
    });
    Resources::RegisterLoader(".mesh.json", [](const std::filesystem::path& file, const std::string& path) {
        return SharedContent(ParseMesh(ReadText(file), path));
    });
    // Textures are not listed on their own; Prepare reaches them through the materials that use
    // them.
    Resources::RegisterLoader(".png", [](const std::filesystem::path& file, const std::string&) {
        return std::static_pointer_cast<Asset>(Texture2D::LoadImageFile(file));
    });
}

}  // namespace engine
