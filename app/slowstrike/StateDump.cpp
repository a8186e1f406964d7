/*
 * Writes a header line and then one line per object by recursing through the transforms from each
 * root. Every line carries the full path of names, so it can be read without its neighbours.
 */
#include "StateDump.h"

#include <fmt/format.h>

#include <fstream>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Time.h"

namespace {

// Siblings of the same name get the same path, and only their order tells them apart. The 1 or 0
// is the object's own flag, not its parents', and children of inactive objects are written too.
void DumpObject(const engine::GameObject& object, const std::string& parentPath, std::ofstream& out) {
    std::string path = parentPath.empty() ? object.GetName() : parentPath + "/" + object.GetName();
    const engine::Transform& t = *object.transform();
    engine::Vector3 p = t.position();
    engine::Quaternion q = t.rotation();
    out << fmt::format("{} {} p {:a} {:a} {:a} q {:a} {:a} {:a} {:a}\n", path, object.activeSelf() ? 1 : 0,
                       p.x, p.y, p.z, q.x, q.y, q.z, q.w);
    for (int i = 0; i < t.childCount(); ++i)
        DumpObject(*t.GetChild(i)->gameObject(), path, out);
}

}  // namespace

void DumpSceneState(const engine::Scene& scene, const std::string& path) {
    std::ofstream out(path);
    if (!out)
        throw std::runtime_error("cannot write the state dump " + path);
    out << fmt::format("frame {} time {:a}\n", engine::Time::frameCount, engine::Time::time);
    for (engine::GameObject* root : scene.GetRootGameObjects())
        DumpObject(*root, "", out);
    if (!out)
        throw std::runtime_error("cannot write the state dump " + path);
}
