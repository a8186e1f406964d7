#include <fstream>
#include <sstream>

#include "engine/assets/DataAsset.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/runtime/Files.h"

namespace engine {
namespace {

std::string ReadFile(const std::filesystem::path& file) {
    auto text = files::ReadText(file);
    if (!text) throw ResourceError("missing file " + file.string());
    return *text;
}

std::string ContentName(const std::filesystem::path& file) {
    std::error_code ec;
    auto relative = std::filesystem::relative(file, std::filesystem::weakly_canonical(Resources::contentRoot(), ec), ec);
    return relative.empty() ? file.string() : relative.string();
}

std::shared_ptr<Asset> LoadDataAsset(const std::filesystem::path& file, const std::string&) {
    std::string name = ContentName(file);
    Json json;
    try {
        json = Json::parse(ReadFile(file));
    } catch (const Json::parse_error& error) {
        throw ContentError(name + ": not valid JSON: " + error.what());
    }
    LoadContext context;
    context.file = name;
    context.loadAsset = [](const std::string& path) { return std::static_pointer_cast<Object>(Resources::Load(path)); };
    if (!json.is_object() || !json.contains("type") || !json["type"].is_string())
        context.Fail("a data asset needs a \"type\"");
    std::string typeName = json["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::instance().Find(typeName);
    if (!type || !type->create) context.Fail("unknown data asset type \"" + typeName + "\"");
    std::unique_ptr<Object> made = type->create();
    auto* asset = dynamic_cast<Asset*>(made.get());
    if (!asset) context.Fail("type \"" + typeName + "\" is not a data asset");
    made.release();
    std::shared_ptr<Asset> shared(asset);
    if (json.contains("fields")) {
        if (!json["fields"].is_object()) context.Fail("\"fields\" must be an object");
        for (auto& [fieldName, value] : json["fields"].items()) {
            context.field = fieldName;
            const FieldInfo* field = type->FindField(fieldName);
            if (!field) context.Fail("unknown field of " + typeName);
            field->read(*shared, value, context);
        }
    }
    return shared;
}

}  // namespace

void RegisterAssetLoaders() {
    RegisterCoreTypes();
    Resources::RegisterLoader(".prefab.json", [](const std::filesystem::path& file, const std::string&) {
        return std::static_pointer_cast<Asset>(LoadPrefabText(ReadFile(file), ContentName(file)));
    });
    Resources::RegisterLoader(".asset.json", LoadDataAsset);
    auto text = [](const std::filesystem::path& file, const std::string&) {
        auto asset = std::make_shared<TextAsset>();
        asset->text = ReadFile(file);
        return std::static_pointer_cast<Asset>(asset);
    };
    Resources::RegisterLoader(".txt", text);
    Resources::RegisterLoader(".bytes", text);
}

}  // namespace engine
