/*
 * Builds a prefab's template tree from JSON text. LoadPrefabText parses the text and hands it to a
 * PrefabReader, which walks the objects depth first: it creates an object or copies a nested
 * prefab, then applies placement, overrides and components, and then reads the children. Work that
 * fields put off in the shared LoadContext runs once the root is set, because Resolve searches
 * from there, and the content check comes last. The same context carries the current object path
 * and field, so Enter has to run before a read for an error to name the right place.
 */
#include <nlohmann/json.hpp>
#include "engine/runtime/JsonLimits.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Instantiate.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

// ReadObject refuses any key not listed here, so a new key has to be added to this list as well as
// to the code that reads it.
const std::vector<std::string> kObjectKeys = {"name",       "active",   "tag",    "layer",
                                              "position",   "rotation", "euler",  "scale",
                                              "components", "children", "prefab", "overrides"};

// Far deeper than any character or level; a deeper tree is a broken file, and reading it (or any
// walk up its parents) would run out of stack.
constexpr int kMaxDepth = 256;

// Serves a single file. The callbacks in context_ capture this, so a reader must not be copied or
// moved: the copy's callbacks would still point at the old one.
class PrefabReader {
public:
    PrefabReader(Prefab& prefab, const std::string& file) : prefab_(prefab) {
        context_.file = file;
        // A refused path names the file, object and field like any other content error.
        context_.loadAsset = [this](const std::string& path) {
            try {
                return std::static_pointer_cast<Object>(Resources::Load(path));
            } catch (const ResourceError& error) {
                context_.Fail(error.what());
            }
        };
        context_.resolveRef = [this](const std::string& path, const std::string& type) {
            return Resolve(path, type);
        };
    }

    void Read(const Json& json) {
        GameObject* root = ReadObject(json, nullptr, "", 0);
        // Set before the fixups run, because Resolve starts at prefab_.root().
        prefab_.SetRoot(root);
        for (auto& fixup : context_.deferred)
            fixup();
        context_.deferred.clear();
        // Runs after the fixups so that components are judged with their deferred values in place.
        CheckContent(root);
    }

private:
    GameObject* ReadObject(const Json& json, Transform* parent, const std::string& parentPath, int depth) {
        // The root has depth 0, so an object at depth 256 is still read and one at 257 is refused.
        // A nested prefab's own objects do not count here; its own load checks them.
        if (depth > kMaxDepth) {
            // A path this deep can be very long, so the message keeps only its first 200 bytes.
            context_.objectPath = parentPath.substr(0, 200) + "/...";
            context_.field = "children";
            context_.Fail("objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
        }
        // Has to come before json.value, which throws a JSON type error on anything but an object.
        if (!json.is_object()) {
            context_.objectPath = parentPath;
            context_.field = "children";
            context_.Fail("expected an object, found " + std::string(json.type_name()));
        }
        std::string name = json.value("name", std::string());
        // The root's name is left out: a child "Arm" of the root has the path "Arm", and its child
        // "Hand" has "Arm/Hand". Refs use the same form.
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        if (!parent)
            path = "";  // paths are relative to the root
        Enter(path, "");
        for (auto& [key, value] : json.items())
            if (std::find(kObjectKeys.begin(), kObjectKeys.end(), key) == kObjectKeys.end()) {
                Enter(path, key);
                context_.Fail("unknown key");
            }

        GameObject* object = json.contains("prefab") ? ReadNested(json, path) : Create(name);
        if (parent)
            object->transform()->SetParent(parent, false);
        // Follows the copy of a nested prefab, so values in this file replace the copied ones and
        // absent keys leave them as they were.
        ReadPlacement(json, object, path);
        // Comes before ReadComponents, so overrides see only what the nested prefab brought and
        // not the components this entry adds.
        ReadOverrides(json, object, path);
        ReadComponents(json, object, path);
        if (json.contains("children")) {
            const Json& children = json["children"];
            if (!children.is_array()) {
                Enter(path, "children");
                context_.Fail("expected an array");
            }
            // Added below whatever children a nested prefab's copy already has.
            for (const Json& child : children)
                ReadObject(child, object->transform(), path, depth + 1);
        }
        return object;
    }

    GameObject* Create(const std::string& name) {
        if (name.empty())
            context_.Fail("an object needs a \"name\"");
        return GameObject::Create(name, &prefab_.templates());
    }

    GameObject* ReadNested(const Json& json, const std::string& path) {
        Enter(path, "prefab");
        if (!json["prefab"].is_string())
            context_.Fail("expected a prefab path");
        std::string nestedPath = json["prefab"].get<std::string>();
        // Also none when the path names an asset that is not a prefab, since the typed Load casts
        // the result; that is reported as not found too.
        auto nested = Resources::Load<Prefab>(nestedPath);
        if (!nested)
            context_.Fail("prefab \"" + nestedPath + "\" not found");
        // Keeps the nested prefab alive until this reader is gone, even if the cache forgets it
        // meanwhile.
        nestedPrefabs_.push_back(nested);
        // The cached prefab is shared, so this file's changes go to a copy inside its own template
        // scene.
        GameObject* copy = InstantiateInto(nested->root(), prefab_.templates());
        copy->SetName(json.value("name", nested->root()->GetName()));
        return copy;
    }

    void ReadPlacement(const Json& json, GameObject* object, const std::string& path) {
        Transform* t = object->transform();
        // Reads the key into out, with the field reader chosen by out's type. False when the key
        // is absent, so the setter is skipped and the object keeps its present value.
        auto vector = [&](const char* key, auto& out) {
            if (!json.contains(key))
                return false;
            Enter(path, key);
            FieldTraits<std::decay_t<decltype(out)>>::Read(json[key], out, context_);
            return true;
        };
        Vector3 v;
        if (vector("position", v))
            t->SetLocalPosition(v);
        if (vector("euler", v))
            t->SetLocalEulerAngles(v);
        // Read after "euler", so "rotation" wins when an object has both.
        Quaternion q;
        if (vector("rotation", q))
            t->SetLocalRotation(q);
        if (vector("scale", v))
            t->SetLocalScale(v);
        Enter(path, "tag");
        if (json.contains("tag")) {
            std::string tag;
            FieldTraits<std::string>::Read(json["tag"], tag, context_);
            object->SetTag(tag);
        }
        Enter(path, "layer");
        if (json.contains("layer")) {
            int layer = 0;
            FieldTraits<int>::Read(json["layer"], layer, context_);
            // Checked before SetLayer: 31 is accepted, while 32 and -1 are errors.
            if (layer < 0 || layer > 31)
                context_.Fail("a layer is 0 to 31");
            object->SetLayer(layer);
        }
        Enter(path, "active");
        if (json.contains("active")) {
            bool active = true;
            FieldTraits<bool>::Read(json["active"], active, context_);
            object->SetActive(active);
        }
    }

    void ReadComponents(const Json& json, GameObject* object, const std::string& path) {
        if (!json.contains("components"))
            return;
        Enter(path, "components");
        const Json& components = json["components"];
        if (!components.is_array())
            context_.Fail("expected an array");
        for (size_t i = 0; i < components.size(); ++i) {
            const Json& entry = components[i];
            // The type is not known yet, so errors name the entry by its index: the third one is
            // "components[2]". Later errors use the type name instead.
            Enter(path, "components[" + std::to_string(i) + "]");
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
                context_.Fail("a component needs a \"type\"");
            std::string typeName = entry["type"].get<std::string>();
            const TypeInfo* type = TypeRegistry::instance().Find(typeName);
            if (!type)
                context_.Fail("unknown component type \"" + typeName + "\"");
            // An object already has its Transform, so an entry of that type fills in the existing
            // one rather than adding a second.
            Component* component =
                typeName == "Transform" ? object->transform() : object->AddComponent(*type);
            if (entry.contains("enabled")) {
                Enter(path, typeName + ".enabled");
                bool enabled = true;
                FieldTraits<bool>::Read(entry["enabled"], enabled, context_);
                component->SetEnabled(enabled);
            }
            if (entry.contains("fields"))
                ReadFields(entry["fields"], *type, typeName, *component, path);
        }
    }

    // A nested prefab's own components take other values for some fields:
    //   "overrides": [{"type": "Enemy", "fields": {"_slow": 0.05}}]
    // Each entry changes the first component of that type on the nested prefab's root.
    void ReadOverrides(const Json& json, GameObject* object, const std::string& path) {
        if (!json.contains("overrides"))
            return;
        Enter(path, "overrides");
        // Without a nested prefab there are no copied components to change, so the key is refused
        // rather than ignored.
        if (!json.contains("prefab"))
            context_.Fail("only a nested prefab takes overrides");
        const Json& overrides = json["overrides"];
        if (!overrides.is_array())
            context_.Fail("expected an array");
        for (size_t i = 0; i < overrides.size(); ++i) {
            const Json& entry = overrides[i];
            Enter(path, "overrides[" + std::to_string(i) + "]");
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
                context_.Fail("an override needs a \"type\"");
            std::string typeName = entry["type"].get<std::string>();
            const TypeInfo* type = TypeRegistry::instance().Find(typeName);
            // Tells a type that is not registered at all from a registered one that the nested
            // root lacks, which gets its own message below.
            if (!type)
                context_.Fail("unknown component type \"" + typeName + "\"");
            Component* component = nullptr;
            for (auto& candidate : object->components()) {
                // A component with no registered type cannot be named in a file, so it is passed
                // over.
                const TypeInfo* info = TypeRegistry::instance().FindFor(*candidate);
                if (info && info->name == typeName) {
                    component = candidate.get();
                    break;
                }
            }
            if (!component)
                context_.Fail("the nested prefab has no " + typeName + " on its root");
            if (entry.contains("fields"))
                ReadFields(entry["fields"], *type, typeName, *component, path);
        }
    }

    void ReadFields(const Json& fields, const TypeInfo& type, const std::string& typeName,
                    Component& component, const std::string& path) {
        if (!fields.is_object())
            context_.Fail("\"fields\" must be an object");
        for (auto& [fieldName, value] : fields.items()) {
            // Set for each field, so a failure inside its reader is reported as, for example,
            // "Enemy._slow". Fields the file leaves out keep the value the component already has.
            Enter(path, typeName + "." + fieldName);
            const FieldInfo* field = type.FindField(fieldName);
            if (!field)
                context_.Fail("unknown field of " + typeName);
            field->read(component, value, context_);
        }
    }

    // Settings that parse but cannot work (a negative size, a joint without a body) are refused here,
    // while the file and object can still be named.
    void CheckContent(GameObject* object) {
        // An empty problem means the component is fine. The walk covers the whole finished tree,
        // nested prefabs' objects included, and stops at the first problem because Fail does not
        // return.
        for (auto& component : object->components()) {
            std::string problem = component->ContentProblem();
            if (problem.empty())
                continue;
            const TypeInfo* info = TypeRegistry::instance().FindFor(*component);
            // The path is worked out from the tree, since objects copied from a nested prefab have
            // no entry of their own in this file.
            Enter(object->transform()->PathFrom(prefab_.root()->transform()), info ? info->name : "");
            context_.Fail(problem);
        }
        Transform* t = object->transform();
        for (int i = 0; i < t->childCount(); ++i)
            CheckContent(t->GetChild(i)->gameObject());
    }

    // Finds what a ref names, and works only once the root is set. An empty path means the root
    // and an empty type the object itself; with a type, the first component of that name is
    // returned. "Arm/Hand" with "Transform" gives Hand's transform. A missing object or component
    // gives null instead of failing here.
    Object* Resolve(const std::string& path, const std::string& type) const {
        Transform* rootTransform = prefab_.root()->transform();
        Transform* target = path.empty() ? rootTransform : rootTransform->Find(path);
        if (!target)
            return nullptr;
        if (type.empty())
            return target->gameObject();
        if (type == "Transform")
            return target;
        for (auto& component : target->gameObject()->components()) {
            const TypeInfo* info = TypeRegistry::instance().FindFor(*component);
            if (info && info->name == type)
                return component.get();
        }
        return nullptr;
    }

    // Sets the place that Fail reports. It stays in force until the next call, so a check without
    // its own Enter is reported under the previous place.
    void Enter(const std::string& path, const std::string& field) {
        context_.objectPath = path;
        context_.field = field;
    }

    Prefab& prefab_;
    LoadContext context_;
    std::vector<std::shared_ptr<Prefab>> nestedPrefabs_;
};

}  // namespace

std::shared_ptr<Prefab> LoadPrefabText(const std::string& text, const std::string& file) {
    Json json;
    try {
        json = ParseJson(text);
    } catch (const Json::exception& error) {  // a syntax error, or a number beyond a double
        throw ContentError(file + ": not valid JSON: " + error.what());
    }
    auto prefab = std::make_shared<Prefab>();
    // If Read throws, the half-built prefab is released with its pointer, so a caller gets a
    // complete tree or an exception.
    PrefabReader(*prefab, file).Read(json);
    return prefab;
}

}  // namespace engine
