/*
 * Registers the loader for each content file extension and builds data assets from JSON. A data
 * asset's "type" picks a registered type, whose fields are then filled by name; fields the file
 * leaves out keep the values the new object came with.
 */
#include "engine/assets/ContentFile.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/runtime/Files.h"

namespace engine {
namespace {

std::shared_ptr<Asset> LoadDataAsset(const std::filesystem::path& file, const std::string&) {
    Json json = ReadContentJson(file);
    LoadContext context = ContentContext(ContentName(file));
    if (!json.is_object() || !json.contains("type") || !json["type"].is_string())
        context.Fail("a data asset needs a \"type\"");
    std::string typeName = json["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::instance().Find(typeName);
    if (!type || !type->create)
        context.Fail("unknown data asset type \"" + typeName + "\"");
    // Owned as an Object until the cast succeeds, so a type that is not an Asset is freed when
    // Fail throws.
    std::unique_ptr<Object> made = type->create();
    auto* asset = dynamic_cast<Asset*>(made.get());
    if (!asset)
        context.Fail("type \"" + typeName + "\" is not a data asset");
    // Ownership moves from the unique_ptr to the shared_ptr; without the release both would delete
    // the object.
    made.release();
    std::shared_ptr<Asset> shared(asset);
    if (json.contains("fields")) {
        if (!json["fields"].is_object())
            context.Fail("\"fields\" must be an object");
        for (auto& [fieldName, value] : json["fields"].items()) {
            // Set before the lookup, so that an unknown name is reported under its own field.
            context.field = fieldName;
            const FieldInfo* field = type->FindField(fieldName);
            if (!field)
                context.Fail("unknown field of " + typeName);
            field->read(*shared, value, context);
        }
    }
    return shared;
}

}  // namespace

void RegisterAssetLoaders() {
    RegisterCoreTypes();
    // Prefab and data asset loaders use the content root and may load further resources, so they
    // must stay off the loader thread: Resources::Load throws there.
    Resources::RegisterLoader(".prefab.json", [](const std::filesystem::path& file, const std::string&) {
        return std::static_pointer_cast<Asset>(LoadPrefabText(ReadContentText(file), ContentName(file)));
    });
    Resources::RegisterLoader(".asset.json", LoadDataAsset);
    auto text = [](const std::filesystem::path& file, const std::string&) {
        auto asset = std::make_shared<TextAsset>();
        asset->text = ReadContentText(file);
        return std::static_pointer_cast<Asset>(asset);
    };
    // Text is read and kept as it is: safe on the resource loader thread.
    Resources::RegisterLoader(".txt", text, LoaderThread::Any);
    Resources::RegisterLoader(".bytes", text, LoaderThread::Any);
}

}  // namespace engine
