// Loads the main scene, the level list and every level it names, and reports by file and field
// whatever cannot be loaded or is missing. Exit status 1 when anything is wrong.
#include <cstdio>
#include <string>
#include <vector>

#include "LevelRules.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "flow/GameTypes.h"
#include "level/Level.h"
#include "state/LevelList.h"

namespace {

struct Report {
    std::vector<std::string> problems;
    void Add(const std::string& problem) { problems.push_back(problem); }
};

std::shared_ptr<engine::Prefab> LoadPrefab(const std::string& path, Report& report) {
    try {
        auto prefab = engine::Resources::Load<engine::Prefab>(path);
        if (!prefab)
            report.Add(path + ": no such prefab");
        return prefab;
    } catch (const std::exception& error) {
        report.Add(error.what());
        return nullptr;
    }
}

void CheckLevel(const std::string& name, Report& report) {
    std::string path = "Levels/" + name + "/Level";
    auto prefab = LoadPrefab(path, report);
    if (!prefab)
        return;
    if (!prefab->root()->GetComponent<Level>())
        report.Add(path + ": the root object \"" + prefab->root()->GetName() + "\" has no Level component");
    CheckLevelRules(path, *prefab->root(), report.problems);
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetEcho(false);
    engine::Resources::SetContentRoot(argc > 1 ? argv[1] : SLOWSTRIKE_CONTENT_DIR);
    RegisterGameTypes();
    Report report;
    LoadPrefab("Scenes/Main", report);
    std::shared_ptr<LevelList> list;
    try {
        list = engine::Resources::Load<LevelList>("Levels/LevelList");
    } catch (const std::exception& error) {
        report.Add(error.what());
    }
    if (!list) {
        report.Add("Levels/LevelList: missing or not a LevelList");
    } else {
        if (list->names.empty())
            report.Add("Levels/LevelList: field \"names\": the list is empty");
        for (size_t i = 0; i < list->names.size(); ++i) {
            std::printf("[%zu/%zu] %s\n", i + 1, list->names.size(), list->names[i].c_str());
            CheckLevel(list->names[i], report);
        }
    }
    for (const std::string& problem : report.problems)
        std::fprintf(stderr, "%s\n", problem.c_str());
    std::printf("%zu problem(s)\n", report.problems.size());
    return report.problems.empty() ? 0 : 1;
}
