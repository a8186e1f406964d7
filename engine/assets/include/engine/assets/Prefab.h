#pragma once

#include <memory>

#include "engine/assets/Asset.h"
#include "engine/core/Scene.h"

namespace engine {

// A loaded object tree that never runs: the template Instantiate copies from.
class Prefab : public Asset {
public:
    Prefab() : templates_(std::make_unique<Scene>("prefab", false)) {}
    GameObject* root() const { return root_; }
    Scene& templates() { return *templates_; }
    void SetRoot(GameObject* root) { root_ = root; }

private:
    std::unique_ptr<Scene> templates_;
    GameObject* root_ = nullptr;
};

// Reads a prefab file. Format (JSON):
//   { "name": "Level", "active": true, "tag": "Untagged", "layer": 0,
//     "position": [x,y,z], "rotation": [x,y,z,w] or "euler": [x,y,z], "scale": [x,y,z],
//     "components": [ { "type": "Level", "enabled": true, "fields": { "field": value } } ],
//     "children": [ { ...same... }, { "prefab": "Players/Player", "name": "...", "position": ...,
//                     "overrides": [ { "type": "Player", "fields": { "field": value } } ] } ] }
// Overrides change fields of the first component of their type on the nested prefab's root.
// Field values: numbers, strings, booleans, arrays for vectors; {"ref": "child/path", "type": "T"}
// for an object or component of this file ("" is the root); an asset path string or
// {"asset": "path"} for assets. Errors name the file, the object path and the field.
std::shared_ptr<Prefab> LoadPrefabText(const std::string& text, const std::string& file);

}  // namespace engine
