#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

using Json = nlohmann::json;

// What content numbers may be (TypeBuilder::Within): no level lasts an hour, spans 100 km or moves
// anything at 1 km/s, and a float still steps through every one of these ranges.
constexpr double kMaxContentSeconds = 3600.0;
constexpr double kMaxContentDistance = 100000.0;
constexpr double kMaxContentSpeed = 1000.0;

// A content file that does not say what the loader needs. The message names the file, the
// object path and the field.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What reading a serialized field needs besides the JSON: where we are (for messages), how to
// load an asset by path, and how to resolve a reference inside the file being loaded.
// References are resolved after the whole tree exists, through `deferred`.
struct LoadContext {
    std::string file;
    std::string objectPath;
    std::string field;
    std::function<std::shared_ptr<Object>(const std::string& path)> loadAsset;
    // Resolves {"ref": path, "type": name}; returns none when there is no such object.
    std::function<Object*(const std::string& path, const std::string& type)> resolveRef;
    // The functions queued by reference fields hold the address of the field they fill, so
    // whatever was read must stay alive and in place until they have run.
    std::vector<std::function<void()>> deferred;

    // Callers rely on this not returning: they go on to use the value right after the check, with
    // no return of their own.
    [[noreturn]] void Fail(const std::string& what) const;
};

// During Instantiate: original object -> its copy, for every object of the copied tree.
struct CopyContext {
    std::unordered_map<const Object*, Object*> copies;
    // An object outside the copied tree has no entry and comes back unchanged, so the copy keeps
    // pointing at the same outside object as the original does.
    Object* Remap(Object* original) const {
        auto it = copies.find(original);
        return it == copies.end() ? original : it->second;
    }
};

// Left undefined on purpose: registering a member whose type matches no specialization below stops
// the build instead of failing at load time.
template <typename T>
struct FieldTraits;

template <typename T>
struct RecordFields {
    struct Entry {
        std::string name;
        std::function<void(T&, const Json&, LoadContext&)> read;
        std::function<Json(const T&)> write;
        std::function<void(const T&, T&, const CopyContext&)> copy;
    };
    std::vector<Entry> entries;

    // Captures just the member pointer, so one entry serves every T. Entries keep the order of the
    // calls, and returning *this lets calls be chained.
    template <typename F>
    RecordFields& Field(std::string name, F T::*member) {
        entries.push_back({name,
                           [member](T& record, const Json& json, LoadContext& ctx) {
                               FieldTraits<F>::Read(json, record.*member, ctx);
                           },
                           [member](const T& record) { return FieldTraits<F>::Write(record.*member); },
                           [member](const T& from, T& to, const CopyContext& ctx) {
                               FieldTraits<F>::Copy(from.*member, to.*member, ctx);
                           }});
        return *this;
    }

    // The field just described must lie in [low, high] (see TypeBuilder::Within).
    RecordFields& Within(double low, double high);
};

namespace detail {
// Fails unless `json` (a number, or each number of an array) lies in [low, high].
void CheckWithin(const Json& json, double low, double high, LoadContext& ctx);
}  // namespace detail

template <typename T>
RecordFields<T>& RecordFields<T>::Within(double low, double high) {
    Entry& entry = entries.back();
    entry.read = [read = std::move(entry.read), low, high](T& record, const Json& json, LoadContext& ctx) {
        detail::CheckWithin(json, low, high, ctx);
        read(record, json, ctx);
    };
    return *this;
}

// A record with its own field list (a serializable struct inside a component).
template <typename T>
concept DescribedRecord = requires(RecordFields<T>& fields) {
    T::DescribeFields(fields);
};

namespace detail {
std::string JsonTypeName(const Json& json);
// Must not return, since the Read functions convert the JSON straight after calling it.
[[noreturn]] void WrongType(const Json& json, const char* expected, LoadContext& ctx);
float ReadFloat(const Json& json, LoadContext& ctx);
void ReadFloats(const Json& json, float* out, size_t count, LoadContext& ctx);
}  // namespace detail

template <typename T>
requires std::is_arithmetic_v<T> || std::is_enum_v<T>
struct FieldTraits<T> {
    static void Read(const Json& json, T& value, LoadContext& ctx) {
        // bool is tested first because it also counts as an integral type, and the integer branch
        // would refuse a JSON true.
        if constexpr (std::is_same_v<T, bool>) {
            if (!json.is_boolean())
                detail::WrongType(json, "true or false", ctx);
            value = json.get<bool>();
        } else if constexpr (std::is_enum_v<T>) {
            // An enum is stored as its number, so renumbering its enumerators changes the meaning
            // of existing files.
            if (!json.is_number_integer())
                detail::WrongType(json, "an integer", ctx);
            value = static_cast<T>(json.get<long long>());
        } else if constexpr (std::is_integral_v<T>) {
            // 3 is accepted but 3.0 is refused, because the JSON library keeps a number with a
            // decimal point as floating point.
            if (!json.is_number_integer())
                detail::WrongType(json, "an integer", ctx);
            value = json.get<T>();
        } else {
            value = static_cast<T>(detail::ReadFloat(json, ctx));
        }
    }
    static Json Write(const T& value) {
        if constexpr (std::is_enum_v<T>)
            return static_cast<long long>(value);
        else
            return value;
    }
    static void Copy(const T& from, T& to, const CopyContext&) { to = from; }
};

template <>
struct FieldTraits<std::string> {
    static void Read(const Json& json, std::string& value, LoadContext& ctx) {
        if (!json.is_string())
            detail::WrongType(json, "a string", ctx);
        value = json.get<std::string>();
    }
    static Json Write(const std::string& value) { return value; }
    static void Copy(const std::string& from, std::string& to, const CopyContext&) { to = from; }
};

// Vectors, quaternions and colours are arrays of numbers.
template <typename T>
requires std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4> ||
    std::is_same_v<T, Quaternion> || std::is_same_v<T, Color>
struct FieldTraits<T> {
    // The value is treated as a plain run of floats: a type of three floats gives 12 / 4 = 3. This
    // holds only while these types contain nothing but floats.
    static constexpr size_t count = sizeof(T) / sizeof(float);
    static void Read(const Json& json, T& value, LoadContext& ctx) {
        detail::ReadFloats(json, reinterpret_cast<float*>(&value), count, ctx);
    }
    static Json Write(const T& value) {
        const float* f = reinterpret_cast<const float*>(&value);
        return Json(std::vector<float>(f, f + count));
    }
    static void Copy(const T& from, T& to, const CopyContext&) { to = from; }
};

template <typename T>
struct FieldTraits<std::vector<T>> {
    static void Read(const Json& json, std::vector<T>& value, LoadContext& ctx) {
        if (!json.is_array())
            detail::WrongType(json, "an array", ctx);
        value.clear();
        // Sized once before any element is read. A reference element queues the address of its
        // slot, and growing the vector during the loop could move the slots and leave that address
        // dangling. The clear before it makes every element start from its default.
        value.resize(json.size());
        std::string field = ctx.field;
        for (size_t i = 0; i < json.size(); ++i) {
            // For a field "points", the second element is reported as "points[1]". The saved name
            // is put back after the loop so that the caller's messages stay right.
            ctx.field = field + "[" + std::to_string(i) + "]";
            FieldTraits<T>::Read(json[i], value[i], ctx);
        }
        ctx.field = field;
    }
    static Json Write(const std::vector<T>& value) {
        Json array = Json::array();
        for (const T& item : value)
            array.push_back(FieldTraits<T>::Write(item));
        return array;
    }
    static void Copy(const std::vector<T>& from, std::vector<T>& to, const CopyContext& ctx) {
        to.clear();
        to.resize(from.size());
        for (size_t i = 0; i < from.size(); ++i)
            FieldTraits<T>::Copy(from[i], to[i], ctx);
    }
};

// A reference to an object or component of the same file: {"ref": "child/path", "type": "Name"}
// ("" is the file's root; "type" picks a component of that object; without it, the object).
template <typename T>
struct FieldTraits<Ref<T>> {
    static void Read(const Json& json, Ref<T>& value, LoadContext& ctx) {
        if (json.is_null()) {
            // A null is a valid empty reference and is settled at once; a path that resolves to
            // nothing is an error instead.
            value = nullptr;
            return;
        }
        if (!json.is_object() || !json.contains("ref") || !json["ref"].is_string())
            detail::WrongType(json, "a reference {\"ref\": path}", ctx);
        std::string path = json["ref"].get<std::string>();
        std::string type = json.value("type", std::string());
        // Copies the three strings that locate the field, because ctx will have moved on to other
        // fields by the time the queued function runs. The callbacks and the queue stay empty, as
        // only Fail is used on it.
        LoadContext where{ctx.file, ctx.objectPath, ctx.field, {}, {}, {}};
        ctx.deferred.push_back([&value, path, type, where, resolve = ctx.resolveRef]() {
            Object* object = resolve ? resolve(path, type) : nullptr;
            // Gives null both for a missing object and for one of another type, so the two cases
            // end in the same message below.
            T* typed = dynamic_cast<T*>(object);
            // A reference to an object stands for its component when a component is wanted.
            if constexpr (std::is_base_of_v<Component, T>)
                if (auto* gameObject = dynamic_cast<GameObject*>(object); !typed && gameObject)
                    typed = gameObject->GetComponent<T>();
            if (!typed)
                where.Fail("reference to \"" + path + "\"" + (type.empty() ? "" : " of type " + type) +
                           " does not name an object of the right type in this file");
            value = typed;
        });
    }
    static Json Write(const Ref<T>& value) { return value ? Json{{"ref", value->GetName()}} : Json(nullptr); }
    static void Copy(const Ref<T>& from, Ref<T>& to, const CopyContext& ctx) {
        // The unchecked cast relies on each entry in copies pairing an object with a copy of the
        // same type. A null reference stays null unless null itself was entered in the map.
        to = static_cast<T*>(ctx.Remap(from.get()));
    }
};

// An asset loaded by path: "Materials/EnemyKilled" or {"asset": "..."}.
template <typename T>
requires std::is_base_of_v<Object, T>
struct FieldTraits<std::shared_ptr<T>> {
    static void Read(const Json& json, std::shared_ptr<T>& value, LoadContext& ctx) {
        if (json.is_null()) {
            value = nullptr;
            return;
        }
        std::string path;
        if (json.is_string())
            path = json.get<std::string>();
        else if (json.is_object() && json.contains("asset") && json["asset"].is_string())
            path = json["asset"].get<std::string>();
        else
            detail::WrongType(json, "an asset path", ctx);
        // Loaded during the read, not deferred, since an asset does not depend on the tree being
        // built. Without a loader the asset is reported as not found.
        std::shared_ptr<Object> asset = ctx.loadAsset ? ctx.loadAsset(path) : nullptr;
        if (!asset)
            ctx.Fail("asset \"" + path + "\" not found");
        // Shares ownership with the loaded asset, and gives null when the asset is not a T.
        value = std::dynamic_pointer_cast<T>(asset);
        if (!value)
            ctx.Fail("asset \"" + path + "\" has the wrong type");
    }
    static Json Write(const std::shared_ptr<T>& value) {
        return value ? Json(value->GetName()) : Json(nullptr);
    }
    // The copy shares the asset with the original; the asset itself is not duplicated.
    static void Copy(const std::shared_ptr<T>& from, std::shared_ptr<T>& to, const CopyContext&) {
        to = from;
    }
};

template <DescribedRecord T>
struct FieldTraits<T> {
    // The list is built on first use and then shared by all values of T, so DescribeFields runs
    // once per type.
    static const RecordFields<T>& Fields() {
        static const RecordFields<T> fields = [] {
            RecordFields<T> f;
            T::DescribeFields(f);
            return f;
        }();
        return fields;
    }
    static void Read(const Json& json, T& value, LoadContext& ctx) {
        if (!json.is_object())
            detail::WrongType(json, "an object", ctx);
        std::string field = ctx.field;
        // Walks the keys of the JSON, not the field list: a field the file leaves out keeps the
        // value it already had, while a misspelled key is an error.
        for (auto& [key, item] : json.items()) {
            const auto* entry = Find(key);
            // Set before the check so that the message names the offending key, such as
            // "stats.sped" inside a field "stats".
            ctx.field = field + "." + key;
            if (!entry)
                ctx.Fail("unknown field");
            entry->read(value, item, ctx);
        }
        ctx.field = field;
    }
    static Json Write(const T& value) {
        Json object = Json::object();
        for (const auto& entry : Fields().entries)
            object[entry.name] = entry.write(value);
        return object;
    }
    // Copies listed fields only; a member missing from DescribeFields keeps whatever the target
    // already holds.
    static void Copy(const T& from, T& to, const CopyContext& ctx) {
        for (const auto& entry : Fields().entries)
            entry.copy(from, to, ctx);
    }

private:
    // Scans in order, so if a name was registered twice the first entry wins when reading.
    static const typename RecordFields<T>::Entry* Find(const std::string& name) {
        for (const auto& entry : Fields().entries)
            if (entry.name == name)
                return &entry;
        return nullptr;
    }
};

}  // namespace engine
