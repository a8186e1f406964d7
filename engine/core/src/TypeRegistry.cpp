/*
 * Holds the descriptions by which types are created, copied and written, and finds them by name or
 * by C++ type. The name map owns each description and the type map only points to it. A failed
 * lookup gives null, and callers decide whether that is an error.
 */
#include "engine/core/TypeRegistry.h"

#include <algorithm>

#include "engine/core/Behaviour.h"

namespace engine {

const FieldInfo* TypeInfo::FindField(const std::string& fieldName) const {
    for (const FieldInfo& field : fields)
        if (field.name == fieldName)
            return &field;
    return nullptr;
}

TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo& TypeRegistry::Add(TypeInfo info) {
    auto owned = std::make_unique<TypeInfo>(std::move(info));
    TypeInfo* raw = owned.get();
    // The description sits in its own allocation, so this pointer stays good when ownership moves
    // into byName_.
    byType_[raw->type] = raw;
    byName_[raw->name] = std::move(owned);
    return *raw;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::names() const {
    std::vector<std::string> result;
    for (auto& [name, info] : byName_)
        result.push_back(name);
    std::sort(result.begin(), result.end());
    return result;
}

Json TypeRegistry::Describe(const Object& object) const {
    const TypeInfo* info = FindFor(object);
    Json fields = Json::object();
    if (info)
        for (const FieldInfo& field : info->fields)
            fields[field.name] = field.write(object);
    // An unregistered object still gives a complete result, with a marker as its type and no
    // fields.
    return Json{{"type", info ? info->name : std::string("<unregistered>")}, {"fields", fields}};
}

void RegisterCoreTypes() {
    TypeRegistry& registry = TypeRegistry::instance();
    // Repeated calls do nothing: Behaviour is registered last, so finding it means Component is
    // there too.
    if (registry.Find("Behaviour"))
        return;
    registry.Register<Component>("Component");
    registry.Register<Behaviour, Component>("Behaviour");
}

}  // namespace engine
