#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Serialization.h"

namespace engine {

// One serialized field of a registered type, reached through the type-erased object.
struct FieldInfo {
    std::string name;
    std::function<void(Object&, const Json&, LoadContext&)> read;
    std::function<Json(const Object&)> write;
    std::function<void(const Object&, Object&, const CopyContext&)> copy;
};

// A registered component or data-asset type: its name, how to make one, and its serialized
// fields (its bases' fields first). Loading, Instantiate and diagnostics all read this list.
struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Object>()> create;
    std::vector<FieldInfo> fields;

    const FieldInfo* FindField(const std::string& fieldName) const;
};

template <typename C>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <typename F, typename Owner>
    TypeBuilder& Field(std::string name, F Owner::*member) {
        static_assert(std::is_base_of_v<Owner, C>);
        info_.fields.push_back({std::move(name),
                                [member](Object& object, const Json& json, LoadContext& ctx) {
                                    FieldTraits<F>::Read(json, static_cast<C&>(object).*member, ctx);
                                },
                                [member](const Object& object) {
                                    return FieldTraits<F>::Write(static_cast<const C&>(object).*member);
                                },
                                [member](const Object& from, Object& to, const CopyContext& ctx) {
                                    FieldTraits<F>::Copy(static_cast<const C&>(from).*member,
                                                         static_cast<C&>(to).*member, ctx);
                                }});
        return *this;
    }

    // The field just described must lie in [low, high] (each number of it, for a vector): content
    // numbers beyond what the game can step through (a speed of -2^31, a position of 2^32) would
    // freeze a level or overflow, so they are refused at load, naming file, object and field.
    TypeBuilder& Within(double low, double high) {
        FieldInfo& field = info_.fields.back();
        field.read = [read = std::move(field.read), low, high](Object& object, const Json& json,
                                                               LoadContext& ctx) {
            detail::CheckWithin(json, low, high, ctx);
            read(object, json, ctx);
        };
        return *this;
    }

private:
    TypeInfo& info_;
};

template <typename C>
concept DescribedType = requires(TypeBuilder<C>& builder) {
    C::DescribeType(builder);
};

class TypeRegistry {
public:
    static TypeRegistry& instance();

    // Registers C under its name. C::DescribeType(TypeBuilder<C>&), when present, lists its
    // own fields; Base's fields (already registered) come first.
    template <typename C, typename Base = void>
    const TypeInfo& Register(const std::string& name) {
        TypeInfo info;
        info.name = name;
        info.type = typeid(C);
        if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>)
            info.create = [] { return std::make_unique<C>(); };
        if constexpr (!std::is_void_v<Base>) {
            if (const TypeInfo* base = Find(typeid(Base)))
                info.fields = base->fields;
        }
        if constexpr (DescribedType<C>) {
            TypeBuilder<C> builder(info);
            C::DescribeType(builder);
        }
        return Add(std::move(info));
    }

    const TypeInfo* Find(const std::string& name) const;
    const TypeInfo* Find(std::type_index type) const;
    const TypeInfo* FindFor(const Object& object) const { return Find(typeid(object)); }
    std::vector<std::string> names() const;

    // All serialized fields of the object as JSON (diagnostics).
    Json Describe(const Object& object) const;

private:
    const TypeInfo& Add(TypeInfo info);
    std::unordered_map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

// The engine's own types (Transform aside, which is built in).
void RegisterCoreTypes();

}  // namespace engine
