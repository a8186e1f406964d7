// Reads the levels' design files, loads the main scene, the level list and every level it names,
// and reports by file and field whatever is refused, cannot be loaded or is missing. Exit status 1
// when anything is wrong.
// Usage: levelcheck [content folder] [--levels design folder]; without them, the source tree's.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "LevelRules.h"
#include "contentgen/LevelLayout.h"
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

// Turns both ways a load can fail, a null result or an exception, into a report entry and a null
// return. Callers need only test for null, and one bad file doesn't stop the run.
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

// A level named "A" is looked up at "Levels/A/Level". A root without a Level component is
// reported, but the remaining rules are still checked, so one run lists as many problems as it
// can.
void CheckLevel(const std::string& name, Report& report) {
    std::string path = "Levels/" + name + "/Level";
    auto prefab = LoadPrefab(path, report);
    if (!prefab)
        return;
    if (!prefab->root()->GetComponent<Level>())
        report.Add(path + ": the root object \"" + prefab->root()->GetName() + "\" has no Level component");
    CheckLevelRules(path, *prefab->root(), report.problems);
}

// The design files must all be accepted, and the content's list must be the one they make: a design
// added without a run of the generator is not in the game yet.
void CheckDesigns(const std::string& folder, const LevelList* list, Report& report) {
    size_t before = report.problems.size();
    std::vector<contentgen::LevelDesign> designs = contentgen::ReadLevelDesigns(folder, report.problems);
    // A refused design is the problem to fix; the list it would make is not known yet.
    if (report.problems.size() > before)
        return;
    std::vector<std::string> names;
    std::string named;
    for (const auto& design : designs) {
        names.push_back(design.name);
        named += (named.empty() ? "" : ", ") + design.name;
    }
    if (list && list->names != names)
        report.Add("Levels/LevelList: field \"names\": the design files in " + folder + " make the list " +
                   named + "; run contentgen");
}

}  // namespace

int main(int argc, char** argv) {
    std::string content = SLOWSTRIKE_CONTENT_DIR, designs = SLOWSTRIKE_LEVEL_DESIGN_DIR;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--levels") == 0 && i + 1 < argc)
            designs = argv[++i];
        else if (argv[i][0] != '-')
            content = argv[i];
        else {
            std::fprintf(stderr, "usage: levelcheck [content folder] [--levels design folder]\n");
            return 2;
        }
    }
    engine::Log::SetEcho(false);
    engine::Resources::SetContentRoot(content);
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
    CheckDesigns(designs, list.get(), report);
    for (const std::string& problem : report.problems)
        std::fprintf(stderr, "%s\n", problem.c_str());
    std::printf("%zu problem(s)\n", report.problems.size());
    return report.problems.empty() ? 0 : 1;
}
