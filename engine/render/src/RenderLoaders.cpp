#include <functional>
#include <map>

#include "engine/assets/ContentFile.h"
#include "engine/assets/Resources.h"
#include "engine/core/Serialization.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderTypes.h"
#include "engine/runtime/Files.h"

namespace engine {
namespace {

Json ParseObject(const std::string& text, const std::string& file) {
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::parse_error& error) {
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
        context.field = key;
        auto reader = readers.find(key);
        if (reader == readers.end())
            context.Fail("unknown key");
        reader->second(value, context);
    }
}

template <typename T>
std::function<void(const Json&, LoadContext&)> Into(T& target) {
    return
        [&target](const Json& value, LoadContext& context) { FieldTraits<T>::Read(value, target, context); };
}

std::string ReadText(const std::filesystem::path& file) {
    auto text = files::ReadText(file);
    if (!text)
        throw ResourceError("missing file " + file.string());
    return *text;
}

}  // namespace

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
    context.field = "shader";
    if (shader == "Lit")
        material->shader = ShaderKind::Lit;
    else if (shader == "Unlit")
        material->shader = ShaderKind::Unlit;
    else
        context.Fail("unknown shader \"" + shader + "\" (Lit or Unlit)");
    return material;
}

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
    ReadKeys(json, context,
             {{"vertices", Into(vertices)},
              {"normals", Into(normals)},
              {"uv", Into(uv)},
              {"triangles", Into(triangles)}});
    auto mesh = std::make_shared<Mesh>();
    size_t count = vertices.size();
    mesh->SetVertices(std::move(vertices));
    try {
        mesh->SetTriangles(std::move(triangles));
    } catch (const std::invalid_argument& error) {
        context.field = "triangles";
        context.Fail(error.what());
    }
    context.field = "normals";
    if (!normals.empty() && normals.size() != count)
        context.Fail("needs one normal per vertex");
    context.field = "uv";
    if (!uv.empty() && uv.size() != count)
        context.Fail("needs one uv per vertex");
    if (normals.empty())
        mesh->RecalculateNormals();
    else
        mesh->SetNormals(std::move(normals));
    if (!uv.empty())
        mesh->SetUVs(0, std::move(uv));
    return mesh;
}

void RegisterRenderLoaders() {
    RegisterRenderTypes();
    Resources::RegisterLoader(".mat.json", [](const std::filesystem::path& file, const std::string& path) {
        return std::static_pointer_cast<Asset>(ParseMaterial(ReadText(file), path));
    });
    Resources::RegisterLoader(".mesh.json", [](const std::filesystem::path& file, const std::string& path) {
        return std::static_pointer_cast<Asset>(ParseMesh(ReadText(file), path));
    });
    Resources::RegisterLoader(".png", [](const std::filesystem::path& file, const std::string&) {
        return std::static_pointer_cast<Asset>(Texture2D::LoadImageFile(file));
    });
}

}  // namespace engine
